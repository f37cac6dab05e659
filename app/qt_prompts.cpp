/*
 * Each question first looks for a queued answer and opens a modal dialog, which blocks until
 * closed, only when the queue is empty. Name, list and yes/no prompts draw on one queue, so
 * answers must be queued in the order the prompts will come. Messages and the save dialog bypass
 * it.
 */
#include "app/qt_prompts.h"

#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QStringList>
#include <QWidget>

#include "app/qt_dialog_host.h"

namespace quorvex::app {

// True means an entry was taken, even a nullopt one; callers must test the return value, not the
// answer, to tell a queued cancel from an empty queue.
bool QtPrompts::TakeAnswer(std::optional<QString>& answer) {
    if (answers_.empty()) return false;
    answer = answers_.front();
    answers_.pop_front();
    return true;
}

std::optional<std::string> QtPrompts::AskName(const std::string& prompt) {
    std::optional<QString> answer;
    if (!TakeAnswer(answer)) {
        bool ok = false;
        const QString text = QInputDialog::getText(window_, window_->windowTitle(), QString::fromStdString(prompt),
                                                   QLineEdit::Normal, {}, &ok);
        // Going by ok keeps an accepted empty name ("") apart from a cancel (nullopt).
        if (ok) answer = text;
    }
    if (!answer) return std::nullopt;
    return answer->toStdString();
}

std::optional<std::string> QtPrompts::ChooseOne(const std::string& prompt, const std::vector<std::string>& choices) {
    std::optional<QString> answer;
    if (!TakeAnswer(answer)) {
        QStringList items;
        for (const std::string& choice : choices) items << QString::fromStdString(choice);
        bool ok = false;
        // The first entry is preselected and the false bars typing, so the dialog returns one of
        // the choices; a queued answer is not checked against them.
        const QString text = QInputDialog::getItem(window_, window_->windowTitle(), QString::fromStdString(prompt),
                                                   items, 0, false, &ok);
        if (ok) answer = text;
    }
    if (!answer) return std::nullopt;
    return answer->toStdString();
}

bool QtPrompts::AskYesNo(Question question, const std::string& text) {
    std::optional<QString> answer;
    // Even a queued empty string counts as yes.
    if (TakeAnswer(answer)) return answer.has_value();
    return host_.AskNow(question, text);
}

void QtPrompts::Tell(const std::string& text, MessageIcon icon) { host_.TellNow(text, icon); }

std::optional<std::string> QtPrompts::ChooseSaveFile(const FileDialogRequest& request) {
    QStringList filters;
    for (const auto& filter : request.filters) filters << QString::fromStdString(filter.first);
    // An absolute initialName would override the folder here.
    const QString start = QDir(QString::fromStdString(request.initialFolder))
                              .filePath(QString::fromStdString(request.initialName));
    // Qt splits filters at ";;": "A (*.a);;B (*.b)" offers two.
    const QString path = QFileDialog::getSaveFileName(window_, QString::fromStdString(request.title), start,
                                                      filters.join(";;"));
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

}  // namespace quorvex::app
