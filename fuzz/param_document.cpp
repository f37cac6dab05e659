// The JSON parameter document (read --json, sets, history entries, update
// backups) on arbitrary text: parsed and checked, either refused with a
// reason or resolved against each kind's defaults by the rule of every
// write, and what is written reads back as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "files/document_write.h"
#include "files/param_document.h"
#include "i18n/language_file.h"
#include "params/param_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvex;
    const std::string text(reinterpret_cast<const char*>(data), size);
    ParamDocument document;
    std::string error;
    if (!ParseParamDocument(text, document, error)) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    // Written and read again, a document says the same.
    ParamDocument again;
    if (!ParseParamDocument(DocumentText(document), again, error)) std::abort();
    if (DocumentText(again) != DocumentText(document)) std::abort();

    static const LanguageFile language = [] {
        LanguageFile file;
        file.SetBaseFolder(QUORVEX_SOURCE_DIR);
        return file;
    }();
    std::vector<std::uint8_t> reply;
    if (ParamFrameLengthFor(document.kind) != 0) {
        FrameBuffer frame;
        LoadDefaultBlock(document.kind, frame);
        reply.assign(frame.bytes.begin() + 1, frame.bytes.begin() + frame.length - 1);
    }
    const ParamSet held = DecodeParamSet(language, document.kind, reply, 4160);
    std::vector<DocumentValue> values;
    if (!ResolveParamDocument(document, held, values, error) && error.empty()) std::abort();
    ParamSet whole;
    if (!WholeDocumentSet(document, held, whole, error) && error.empty()) std::abort();
    return 0;
}
