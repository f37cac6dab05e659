/*
 * Turns requests for messages, yes/no questions and file paths into modal Qt boxes over the
 * window, blocking until the user has answered. Each such request is recorded first, then settled
 * by a prepared answer if one waits, else by the answer-all setting, and shown only when neither
 * applies. Questions share the messages' record but take their answers from a queue of their own.
 * Text crosses as UTF-8 both ways.
 */
#include "app/qt_dialog_host.h"

#include <QFileDialog>
#include <QMessageBox>

namespace quorvex::app {
namespace {

QString Q(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// "Parameter files (*.cfg)" already names its pattern; otherwise add it.
QString NameFilter(const std::pair<std::string, std::string>& filter) {
    const QString name = Q(filter.first);
    // Qt separates the patterns of a filter by spaces, so "Data" with "*.cfg;*.txt" becomes "Data
    // (*.cfg *.txt)".
    const QString pattern = Q(filter.second).replace(';', ' ');
    if (pattern.isEmpty() || name.contains('(')) return name;
    return name + " (" + pattern + ")";
}

}  // namespace

QtDialogHost::QtDialogHost(QWidget* window, std::function<void()> repaintLamps)
    : window_(window), repaintLamps_(std::move(repaintLamps)) {}

void QtDialogHost::ShowMessage(const std::string& text, MessageIcon icon) {
    const QString title = window_->windowTitle();
    messages_.push_back({text, title.toUtf8().toStdString(), icon});
    // A prepared answer is used up even while answerAll_ is on, so the count doesn't linger once
    // that is turned off.
    if (pendingMessageAnswers_ > 0 || answerAll_) {
        if (pendingMessageAnswers_ > 0) --pendingMessageAnswers_;
        return;
    }
    QMessageBox box(icon == MessageIcon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon,
                    title, Q(text), QMessageBox::Ok, window_);
    box.exec();
}

bool QtDialogHost::AskYesNo(Question /*question*/, const std::string& text) {
    const QString title = window_->windowTitle();
    messages_.push_back({text, title.toUtf8().toStdString(), MessageIcon::None});
    // Prepared answers go first, in the order they were queued, so a queued yes wins over the No
    // of answerAll_.
    if (!pendingAnswers_.empty()) {
        const bool yes = pendingAnswers_.front();
        pendingAnswers_.pop_front();
        return yes;
    }
    if (answerAll_) return false;
    QMessageBox box(QMessageBox::Question, title, Q(text), QMessageBox::Yes | QMessageBox::No, window_);
    // Enter picks No unless the user moves to Yes; closing the box counts as No too.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void QtDialogHost::RepaintLamps() {
    if (repaintLamps_) repaintLamps_();
}

std::optional<std::string> QtDialogHost::AskFilePath(const FileDialogRequest& request) {
    fileRequests_.push_back(request);
    if (!pendingFiles_.empty()) {
        std::optional<std::string> answer = std::move(pendingFiles_.front());
        pendingFiles_.pop_front();
        return answer;
    }
    if (answerAll_) return std::nullopt;
    QFileDialog dialog(window_, Q(request.title));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A save may name a file that doesn't exist yet; an open may not.
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    QStringList filters;
    for (const auto& filter : request.filters) filters << NameFilter(filter);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    if (!request.defaultExtension.empty()) dialog.setDefaultSuffix(Q(request.defaultExtension));
    if (!request.initialFolder.empty()) dialog.setDirectory(Q(request.initialFolder));
    if (!request.initialName.empty()) dialog.selectFile(Q(request.initialName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toUtf8().toStdString();
}

}  // namespace quorvex::app
