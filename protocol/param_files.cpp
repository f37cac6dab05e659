/*
 * Moves list positions between the panel and a parameter file, with the path chosen in a dialog.
 * Both dialog commands need a yes from BeginCommand before they ask for a path, then rely on
 * ExportTo or ImportFrom for the file work. Imported positions are not returned to the caller but
 * leave as an event, paired with the shape of the engine's current state.
 */
#include "protocol/param_files.h"

#include <optional>

#include "protocol/outcomes.h"

namespace quorvex {
namespace {

// Fixed text, not looked up through language_, so it reads the same in every language.
constexpr const char* kFileErrorText = "File Error!";

FileDialogRequest ExportDialog(const SessionLanguage& language) {
    FileDialogRequest request;
    request.save = true;
    request.filters = {{language.MessageText("cfgFiles") + " (*.cfg)", "*.cfg"}};
    return request;
}

FileDialogRequest ImportDialog(const SessionLanguage& language) {
    FileDialogRequest request;
    request.save = false;
    request.filters = {{language.MessageText("cfgFiles") + " (*.cfg)", "*.cfg"},
                       {language.MessageText("allFiles") + " (*.*)", "*.*"}};
    request.initialName = "*.cfg";
    return request;
}

}  // namespace

void ParamFiles::ExportData(const ParamFile& shown) {
    if (!engine_.BeginCommand()) return;
    const std::optional<std::string> chosen = ctx_.host.AskFilePath(ExportDialog(language_));
    if (!chosen) return;
    // From here on path, not the raw choice, is what gets written and reported.
    const std::string path = ExportFileName(*chosen);
    if (path.empty()) return;  // a folder without a file name: nothing to write
    std::string error;
    if (!ExportTo(path, shown, error)) {
        // Unlike a silent failure, the user learns the file was not saved.
        ctx_.ShowMessage(language_.MessageText("exportFail") + "\n" + error, MessageIcon::Exclamation);
        return;
    }
    ctx_.Events().ParamFileSaved(path);
}

void ParamFiles::ImportData() {
    if (!engine_.BeginCommand()) return;
    const std::optional<std::string> chosen = ctx_.host.AskFilePath(ImportDialog(language_));
    if (!chosen) return;
    const ParamFileRead read = ImportFrom(*chosen);
    if (read == ParamFileRead::WrongSize) {
        ctx_.ShowMessage(kFileErrorText, MessageIcon::None);
    } else if (read == ParamFileRead::Ok) {
        // ImportFrom has already sent ParamFileImported, so observers receive the positions before
        // the path.
        ctx_.Events().ParamFileLoaded(*chosen);
    } else {
        // Any other result lands here; a text without "%1" gets the path appended after a space.
        ctx_.Status(WithNumber(language_.MessageText("importUnreadable"), *chosen));
    }
}

bool ParamFiles::ExportTo(const std::string& path, const ParamFile& shown, std::string& error) {
    return WriteParamFile(path, shown, error);
}

ParamFileRead ParamFiles::ImportFrom(const std::string& path) {
    ParamFile file{};
    const ParamFileRead result = ReadParamFile(path, file);
    if (result == ParamFileRead::Ok) {
        // Sent on Ok alone, so a failed read leaves the shown positions as they were.
        ctx_.Events().ParamFileImported(file, ShapeOf(engine_.State()));
    }
    return result;
}

}  // namespace quorvex
