// The INI reader on arbitrary bytes: the snapshot's parse, every kind of
// lookup with the names the tool asks for, and the split of each items value
// into a panel list, as the parameter texts are filled.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "i18n/ini_snapshot.h"
#include "i18n/language_file.h"
#include "files/param_file.h"
#include "panel/language_file_panel.h"
#include "panel/param_controls.h"
#include "params/panel_model.h"

namespace {

using quorvex::ParamListTexts;

constexpr const char* kFixedSections[] = {"set", "english", "chinese", "air_field_E", "muti_field_E"};

void LookUpEverything(const quorvex::ini::Snapshot& snapshot, quorvex::PanelModel& panel,
                      std::size_t room) {
    snapshot.Int("set", "lang_sel", 0);
    for (const char* section : kFixedSections) {
        for (const quorvex::ParamId id : quorvex::ParamFileLists()) {
            ParamListTexts texts{};
            if (!quorvex::FindParamListTexts(id, texts)) continue;
            const int listId = quorvex::ControlOf(id);
            snapshot.Find(section, texts.itemsKey);
            snapshot.String(section, texts.itemsKey, "fallback", room);
            quorvex::SplitItems(snapshot.String(section, texts.itemsKey), panel, listId);
            if (texts.turboItemsKey != nullptr) {
                quorvex::SplitItems(snapshot.String(section, texts.turboItemsKey), panel, listId);
            }
            panel.ListSelect(listId, panel.ListCount(listId) - 1);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static quorvex::PanelModel panel;  // lists are refilled, so one panel serves every input
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const quorvex::ini::Snapshot snapshot = quorvex::ini::Snapshot::Parse(bytes);
    // Rooms around and below the usual one cut values at every length.
    LookUpEverything(snapshot, panel, size % (quorvex::ini::kValueRoom + 8));

    // Names taken from the input itself: its first line as a section, its last as a key.
    const std::size_t firstEnd = bytes.find('\n');
    const std::string_view first = bytes.substr(0, firstEnd);
    const std::string_view last = bytes.substr(bytes.rfind('\n') == std::string_view::npos
                                                   ? 0
                                                   : bytes.rfind('\n') + 1);
    snapshot.Find(first, last);
    snapshot.String(first, last, last, first.size());
    snapshot.Int(first, last, -1);
    return 0;
}
