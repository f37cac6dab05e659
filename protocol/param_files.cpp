#include "protocol/param_files.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "base/file_path.h"
#include "protocol/outcomes.h"

namespace quorvex {
namespace {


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
    // The panel as it was when the user asked is what is saved.
    ctx_.requests.File(ExportDialog(language_), [this, shown](const HostAnswer& answer) {
        if (answer.path) SaveChosen(*answer.path, shown);
        return CommandResult::Started;
    });
}

void ParamFiles::SaveChosen(const std::string& chosen, const ParamFile& shown) {
    const std::string path = ExportFileName(chosen);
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
    ctx_.requests.File(ImportDialog(language_), [this](const HostAnswer& answer) {
        if (answer.path) LoadChosen(*answer.path);
        return CommandResult::Started;
    });
}

void ParamFiles::LoadChosen(const std::string& chosen) {
    const ParamFileRead read = ImportFrom(chosen);
    if (read == ParamFileRead::WrongSize) {
        // "File Error!" first, then what is wrong with which file.
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(PathFromUtf8(chosen), error);
        std::string cause = language_.MessageText("importWrongSize");
        const std::size_t at = cause.find("%2");
        if (at != std::string::npos) cause.replace(at, 2, error ? std::string("?") : std::to_string(size));
        ctx_.ShowMessage(language_.MessageText("fileError") + "\n" + WithNumber(cause, chosen), MessageIcon::None);
    } else if (read == ParamFileRead::Ok) {
        ctx_.Events().ParamFileLoaded(chosen);
    } else {
        ctx_.Status(WithNumber(language_.MessageText("importUnreadable"), chosen));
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
