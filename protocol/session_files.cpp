// Export Data and Import Data: the panel's list positions to and from a
// 15-byte parameter file.  Neither touches the exchange or sends anything.
#include "files/param_file.h"
#include "protocol/session.h"

namespace quorvex {
namespace {

constexpr const char* kFileErrorText = "File Error!";

FileDialogRequest ExportDialog() {
    FileDialogRequest request;
    request.save = true;
    request.filters = {{"config Files (*.cfg)", "*.cfg"}};
    return request;
}

FileDialogRequest ImportDialog() {
    FileDialogRequest request;
    request.save = false;
    request.filters = {{"config Files (*.cfg)", "*.cfg"}, {"all file  (*.*)", "*.*"}};
    request.initialName = "*.cfg";
    return request;
}

}  // namespace

void Session::ExportData() {
    if (!BeginCommand()) return;
    const std::optional<std::string> chosen = host_.AskFilePath(ExportDialog());
    if (!chosen) return;
    const std::string path = ExportFileName(*chosen);
    if (path.empty()) return;  // a folder without a file name: nothing to write
    std::string error;
    if (!ExportParamsTo(path, error)) {
        // Unlike a silent failure, the user learns the file was not saved.
        ShowMessage(MessageText("exportFail") + "\n" + error, MessageIcon::Exclamation);
    }
}

void Session::ImportData() {
    if (!BeginCommand()) return;
    const std::optional<std::string> chosen = host_.AskFilePath(ImportDialog());
    if (!chosen) return;
    if (ImportParamsFrom(*chosen) == ParamFileRead::WrongSize) {
        ShowMessage(kFileErrorText, MessageIcon::None);
    }
}

bool Session::ExportParamsTo(const std::string& path, std::string& error) {
    return WriteParamFile(path, CollectParamFile(view_), error);
}

ParamFileRead Session::ImportParamsFrom(const std::string& path) {
    ParamFile file{};
    const ParamFileRead result = ReadParamFile(path, file);
    if (result == ParamFileRead::Ok) {
        ApplyParamFile(file, view_, state_.escType, state_.paramReplyLength);
    }
    return result;
}

}  // namespace quorvex
