/*
 * Puts messages, questions and file choices to the user as Qt dialogs over one window and carries
 * the results back. A request that comes with an id is first offered to a prepared answer; failing
 * that, a dialog is shown without waiting, and its finished signal later passes the result with
 * the same id to Answers(), if there is one. TellNow and AskNow try a prepared answer too, but
 * otherwise block until the box is closed.
 */
#include "app/qt_dialog_host.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>

namespace quorvex::app {
namespace {

QString Q(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// "Parameter files (*.cfg)" already names its pattern; otherwise add it.
QString NameFilter(const std::pair<std::string, std::string>& filter) {
    const QString name = Q(filter.first);
    // Qt separates the patterns inside the brackets by spaces, so "Data" with "*.cfg;*.bak"
    // becomes "Data (*.cfg *.bak)".
    const QString pattern = Q(filter.second).replace(';', ' ');
    if (pattern.isEmpty() || name.contains('(')) return name;
    return name + " (" + pattern + ")";
}

QMessageBox* MessageBox(QWidget* window, const std::string& text, MessageIcon icon) {
    auto* box = new QMessageBox(icon == MessageIcon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon,
                                window->windowTitle(), Q(text), QMessageBox::Ok, window);
    return box;
}

QMessageBox* QuestionBox(QWidget* window, const std::string& text) {
    auto* box = new QMessageBox(QMessageBox::Question, window->windowTitle(), Q(text),
                                QMessageBox::Yes | QMessageBox::No, window);
    // Enter pressed without choosing a button declines.
    box->setDefaultButton(QMessageBox::No);
    return box;
}

QFileDialog* FileDialog(QWidget* window, const FileDialogRequest& request) {
    auto* dialog = new QFileDialog(window, Q(request.title));
    dialog->setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    QStringList filters;
    for (const auto& filter : request.filters) filters << NameFilter(filter);
    if (!filters.isEmpty()) dialog->setNameFilters(filters);
    if (!request.defaultExtension.empty()) dialog->setDefaultSuffix(Q(request.defaultExtension));
    if (!request.initialFolder.empty()) dialog->setDirectory(Q(request.initialFolder));
    // Comes after the folder is set, so that a bare name is selected within that folder.
    if (!request.initialName.empty()) dialog->selectFile(Q(request.initialName));
    return dialog;
}

// Shows dialog modal to the whole application, as a blocking box would be,
// without waiting for it; it deletes itself once closed.
void ShowAndForget(QDialog* dialog) {
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Has to precede show(): a change of modality does not take effect on a window already
    // visible.
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
}

}  // namespace

QtDialogHost::QtDialogHost(QWidget* window, std::function<void()> repaintLamps)
    : window_(window), repaintLamps_(std::move(repaintLamps)) {}

void QtDialogHost::MessageRequested(const MessageRequest& request) {
    if (MessagePrepared(request.text, window_->windowTitle().toUtf8().toStdString(), request.icon)) {
        // With a prepared answer the reply goes out before this method returns, not from a later
        // event.
        if (Answers() != nullptr) Answers()->MessageClosed(request.id);
        return;
    }
    QMessageBox* box = MessageBox(window_, request.text, request.icon);
    // Copied because the slot runs after this call has returned, when the request may no longer
    // exist.
    const RequestId id = request.id;
    // With window_ as context the slot is dropped once the window is destroyed; the captured host
    // must still exist whenever a box finishes.
    QObject::connect(box, &QDialog::finished, window_, [this, id](int) {
        if (Answers() != nullptr) Answers()->MessageClosed(id);
    });
    ShowAndForget(box);
}

void QtDialogHost::QuestionAsked(const QuestionRequest& request) {
    bool yes = false;
    if (QuestionPrepared(request.text, window_->windowTitle().toUtf8().toStdString(), yes)) {
        if (Answers() != nullptr) Answers()->Answer(request.id, yes);
        return;
    }
    QMessageBox* box = QuestionBox(window_, request.text);
    const RequestId id = request.id;
    QPointer<QMessageBox> guarded(box);
    QObject::connect(box, &QDialog::finished, window_, [this, id, guarded](int) {
        // Only a click on Yes counts; any other way of closing the box answers no.
        const bool chosenYes = guarded && guarded->clickedButton() == guarded->button(QMessageBox::Yes);
        if (Answers() != nullptr) Answers()->Answer(id, chosenYes);
    });
    ShowAndForget(box);
}

void QtDialogHost::FileRequested(const FileRequest& request) {
    std::optional<std::string> path;
    if (FilePrepared(request.dialog, path)) {
        if (Answers() != nullptr) Answers()->FileChosen(request.id, std::move(path));
        return;
    }
    QFileDialog* dialog = FileDialog(window_, request.dialog);
    const RequestId id = request.id;
    QPointer<QFileDialog> guarded(dialog);
    QObject::connect(dialog, &QDialog::finished, window_, [this, id, guarded](int result) {
        // Stays empty when the dialog is cancelled, so a reply is sent either way; of several
        // selected files the first is taken.
        std::optional<std::string> chosen;
        if (guarded && result == QDialog::Accepted && !guarded->selectedFiles().isEmpty())
            chosen = guarded->selectedFiles().front().toUtf8().toStdString();
        if (Answers() != nullptr) Answers()->FileChosen(id, std::move(chosen));
    });
    ShowAndForget(dialog);
}

void QtDialogHost::TellNow(const std::string& text, MessageIcon icon) {
    if (MessagePrepared(text, window_->windowTitle().toUtf8().toStdString(), icon)) return;
    QMessageBox* box = MessageBox(window_, text, icon);
    box->exec();
    // exec() leaves the box alive and it does not delete itself here, unlike those given to
    // ShowAndForget.
    delete box;
}

bool QtDialogHost::AskNow(Question /*question*/, const std::string& text) {
    bool yes = false;
    if (QuestionPrepared(text, window_->windowTitle().toUtf8().toStdString(), yes)) return yes;
    QMessageBox* box = QuestionBox(window_, text);
    // exec() returns the standard button pressed, and Escape counts as No.
    yes = box->exec() == QMessageBox::Yes;
    delete box;
    return yes;
}

void QtDialogHost::RepaintLamps() {
    // An empty callback is allowed and makes this a no-op.
    if (repaintLamps_) repaintLamps_();
}

}  // namespace quorvex::app
