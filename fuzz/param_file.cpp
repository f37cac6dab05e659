// The .cfg import on arbitrary files: read from disk by its path, then its
// positions applied to a panel whose lists hold the texts of the kind and
// reply length the input chooses (its last two bytes).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "files/param_file.h"
#include "i18n/language_file.h"
#include "panel/language_file_panel.h"
#include "panel/param_controls.h"
#include "panel/param_file_panel.h"
#include "params/panel_model.h"
#include "temp_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static quorvex::fuzz::TempFile file("esc.cfg");
    static quorvex::PanelModel panel;
    static quorvex::LanguageFile language = [] {
        quorvex::LanguageFile l;
        l.SetBaseFolder(QUORVEX_SOURCE_DIR);  // read only: no language is chosen here
        l.Reload();
        return l;
    }();

    FuzzedDataProvider in(data, size);
    const auto kind = in.ConsumeIntegral<std::uint8_t>();
    const auto replyLength = in.ConsumeIntegral<std::uint8_t>();
    language.SetLangFlag(replyLength & 1);
    const std::vector<std::uint8_t> bytes = in.ConsumeRemainingBytes<std::uint8_t>();

    quorvex::FillParamTexts(language, panel, kind, replyLength);
    quorvex::ParamFile params{};
    const std::string& path = file.Write(bytes.data(), bytes.size());
    const quorvex::ParamFileRead read = quorvex::ReadParamFile(path, params);
    if ((read == quorvex::ParamFileRead::Ok) != (bytes.size() == params.size())) std::abort();
    if (read != quorvex::ParamFileRead::Ok) return 0;
    quorvex::ApplyParamFile(params, panel, kind, replyLength);
    // Every position applied is selected when its list has it, else none is;
    // an export right after gives back exactly that.
    const quorvex::ParamFile collected = quorvex::CollectParamFile(panel);
    const bool turbo = quorvex::IsTurboReply(replyLength);
    for (std::size_t i = 0; i < params.size(); ++i) {
        const bool applied = i < 11 || (turbo && i < 14) || (!turbo && i == 14 && kind == 4);
        if (!applied) continue;
        const int count = panel.ListCount(quorvex::ControlOf(quorvex::ParamFileLists()[i]));
        const std::uint8_t expected = params[i] < count ? params[i] : 0xFF;
        if (collected[i] != expected) std::abort();
    }
    return 0;
}
