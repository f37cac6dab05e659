// The window's host shows the core's messages, questions and file dialogs
// without waiting for them: each request returns with its dialog up and the
// window's event loop free, and the answer goes to the session when the
// user closes the dialog, with the request's id.
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/qt_dialog_host.h"

using namespace quorvex;

namespace {

// Exercises the dialog host without a session: this recorder takes the session's place and keeps
// each answer in order of arrival. Each test registers it with AnswerTo before making a request,
// checks that the request came back with nothing recorded, finds the open dialog among the
// application's top-level widgets, and closes it as a user would. The recorded id and answer are
// then compared with the request. The answers are checked right after the closing call, so the
// host has to deliver them during it and not on a later pass of the event loop.
struct Answers final : HostAnswers {
    bool MessageClosed(RequestId id) override {
        closed.push_back(id);
        return true;
    }
    bool Answer(RequestId id, bool yes) override {
        answered.emplace_back(id, yes);
        return true;
    }
    bool FileChosen(RequestId id, std::optional<std::string> path) override {
        chosen.emplace_back(id, std::move(path));
        return true;
    }
    std::vector<RequestId> closed;
    std::vector<std::pair<RequestId, bool>> answered;
    // An empty optional records a cancelled dialog, which keeps it distinct from a chosen path.
    std::vector<std::pair<RequestId, std::optional<std::string>>> chosen;
};

// Finds the first visible top-level widget of the given dialog type, or null. The visibility test
// matters because a closed dialog can still exist as a hidden widget, and a later request would
// otherwise pick up the old one.
template <typename Dialog>
Dialog* OpenDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<Dialog*>(w); d != nullptr && d->isVisible()) return d;
    return nullptr;
}

}  // namespace

class DialogHostTest : public QObject {
    Q_OBJECT
private slots:
    void questionReturnsAtOnceAndAnswersWhenClosed();
    void messageClosedGoesOutWithItsId();
    void fileDialogAnswersThePathOrCancel();
    void windowTimersRunWhileADialogIsOpen();
};

void DialogHostTest::questionReturnsAtOnceAndAnswersWhenClosed() {
    QWidget window;
    window.show();
    app::QtDialogHost host(&window, {});
    Answers answers;
    host.AnswerTo(&answers);
    // Both answers go through one host, so the second pass also shows that a closed question does
    // not block or answer the next one.
    for (const bool yes : {true, false}) {
        // The count is 0 on the first pass and 1 on the second, so the checks below hold for both.
        const std::size_t before = answers.answered.size();
        host.QuestionAsked({yes ? 11u : 12u, Question::RestoreSettings, "Write them back?"});
        QCOMPARE(answers.answered.size(), before);  // returned with the box up, unanswered
        QMessageBox* box = OpenDialog<QMessageBox>();
        QVERIFY(box != nullptr);
        QCOMPARE(box->text(), QString("Write them back?"));
        // No must be the default, so that pressing Enter without reading does not agree to the
        // restore.
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
        box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
        QCOMPARE(answers.answered.size(), before + 1);
        QCOMPARE(answers.answered.back(), std::make_pair(RequestId{yes ? 11u : 12u}, yes));
    }
}

void DialogHostTest::messageClosedGoesOutWithItsId() {
    QWidget window;
    window.setWindowTitle("Quorvex");
    window.show();
    app::QtDialogHost host(&window, {});
    Answers answers;
    host.AnswerTo(&answers);
    host.MessageRequested({5, "The ESC stopped answering.", MessageIcon::Exclamation});
    QVERIFY(answers.closed.empty());
    QMessageBox* box = OpenDialog<QMessageBox>();
    QVERIFY(box != nullptr);
    // The box takes its title from the parent window, which is why the test sets one above.
    QCOMPARE(box->windowTitle(), QString("Quorvex"));
    QCOMPARE(box->icon(), QMessageBox::Warning);
    // The host also keeps a record of what it showed, which other tests read through Messages().
    QCOMPARE(host.Messages().size(), std::size_t{1});
    box->button(QMessageBox::Ok)->click();
    QCOMPARE(answers.closed, std::vector<RequestId>{5});
    // Retried while events are processed, because the box need not be gone the moment its button
    // is clicked.
    QTRY_VERIFY(OpenDialog<QMessageBox>() == nullptr);
}

void DialogHostTest::fileDialogAnswersThePathOrCancel() {
    // A real file in a temporary folder gives the dialog something it can select and accept.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath("image.hgm");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();

    QWidget window;
    window.show();
    app::QtDialogHost host(&window, {});
    Answers answers;
    host.AnswerTo(&answers);
    FileDialogRequest request;
    request.filters = {{"Firmware images (*.hgm *.bin)", "*.hgm *.bin"}};
    request.initialFolder = folder.path().toStdString();

    host.FileRequested({21, request});
    QVERIFY(answers.chosen.empty());
    QFileDialog* dialog = OpenDialog<QFileDialog>();
    QVERIFY(dialog != nullptr);
    dialog->selectFile(path);
    // QFileDialog declares accept() protected while QDialog has it public; the call through the
    // base is virtual and still runs the file dialog's own version.
    static_cast<QDialog*>(dialog)->accept();
    QCOMPARE(answers.chosen.size(), std::size_t{1});
    QCOMPARE(answers.chosen[0].first, RequestId{21});
    QVERIFY(answers.chosen[0].second.has_value());
    QCOMPARE(QString::fromStdString(*answers.chosen[0].second), path);

    host.FileRequested({22, request});
    // A second request on the same host, to be cancelled; the check is retried so that the dialog
    // has time to appear.
    QTRY_VERIFY(OpenDialog<QFileDialog>() != nullptr);
    OpenDialog<QFileDialog>()->reject();
    QCOMPARE(answers.chosen.size(), std::size_t{2});
    // Cancelling is still answered, with the request's id and no path, so whoever asked is not
    // left waiting.
    QCOMPARE(answers.chosen[1], std::make_pair(RequestId{22}, std::optional<std::string>()));
}

void DialogHostTest::windowTimersRunWhileADialogIsOpen() {
    QWidget window;
    window.show();
    app::QtDialogHost host(&window, {});
    Answers answers;
    host.AnswerTo(&answers);
    host.QuestionAsked({31, Question::UpdateWithoutBackup, "Update anyway?"});
    // Reaching this line already shows that QuestionAsked did not run a nested loop until the box
    // closed.
    int fired = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++fired; });
    timer.start(1);
    // The event loop the window runs goes on: its timers fire with the box up.
    QTRY_VERIFY(fired >= 3);
    // The timer's ticks must not have closed or answered the box by themselves.
    QVERIFY(answers.answered.empty());
    QMessageBox* box = OpenDialog<QMessageBox>();
    QVERIFY(box != nullptr);
    box->button(QMessageBox::No)->click();
    QCOMPARE(answers.answered, (std::vector<std::pair<RequestId, bool>>{{31, false}}));
}

QTEST_MAIN(DialogHostTest)
#include "dialog_host_test.moc"
