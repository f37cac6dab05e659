/*
 * Builds the surroundings a window test runs in and drives them step by step. A WorkFolder moves
 * the process into a temporary directory, which has to happen before the dialog is made, as the
 * dialog reads its files from there. DialogRig then joins the dialog to a simulated box and a
 * manual clock; its tick functions move both the protocol and the time, so a test decides how far
 * an exchange gets. Only exposure and painting wait on the real event loop. The functions at the
 * end work out the sizes and texts that tests compare the window with.
 */
#include "support/gui_rig.h"

#include <QFile>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include "app/qt_control_view.h"
#include "panel/control_ids.h"
#include "panel/dialog_template.h"
#include "protocol/session.h"
#include "protocol/timers.h"

namespace quorvex::test {

// The old directory is noted in the initialiser, before the body changes it.
WorkFolder::WorkFolder() : previous_(QDir::currentPath()) {
    QDir::setCurrent(dir_.path());
}

// Runs before dir_ is destroyed, so the temporary directory is no longer the working one when it
// is removed. Nested folders unwind in reverse order.
WorkFolder::~WorkFolder() { QDir::setCurrent(previous_); }

// QFile::copy does not overwrite: a picture written with WritePicture before this call stays,
// while one written after it replaces the copy. The help pages come along whatever the two flags
// say.
void WorkFolder::CopyRepositoryData(bool pictures, bool logo) {
    const QDir source(QUORVEX_SOURCE_DIR);
    QFile::copy(source.filePath("language.ini"), QDir(Path()).filePath("language.ini"));
    if (logo) QFile::copy(source.filePath("Halviklogo.png"), QDir(Path()).filePath("Halviklogo.png"));
    // The directory has to exist first, because QFile::copy does not create one.
    QDir(Path()).mkpath("help");
    for (const QString& name : QDir(source.filePath("help")).entryList({"*.html"}, QDir::Files))
        QFile::copy(source.filePath("help/" + name), QDir(Path()).filePath("help/" + name));
    if (pictures) {
        QDir(Path()).mkpath("res");
        for (const QString& name : QDir(source.filePath("res")).entryList({"*.bmp"}, QDir::Files))
            QFile::copy(source.filePath("res/" + name), QDir(Path()).filePath("res/" + name));
    }
}

void WorkFolder::WritePicture(const QString& name, QColor colour) {
    QDir(Path()).mkpath("res");
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(colour);
    // The format is named outright, so the content is BMP whatever extension name has.
    image.save(QDir(Path()).filePath("res/" + name), "BMP");
}

// The box is built on the clock, and the dialog keeps pointers to both. The members are declared
// clock, box, dialog, so the dialog is destroyed first, while what it points to still exists.
DialogRig::DialogRig(sim::EscConfig esc, const QString& instanceName,
                     std::optional<DataLocation> location)
    : box(clock, esc) {
    app::DialogBackend backend;
    backend.hid = &box;
    backend.clock = &clock;
    backend.notifier = &box.Notifier();
    backend.manualTimers = true;
    backend.backupOnCallerThread = true;
    backend.instanceName = instanceName;
    backend.location = std::move(location);
    dialog = std::make_unique<app::CQuorvexDlg>(backend);
    dialog->Host().SetAnswerAll(true);  // a box that a test did not expect must not block it
}

void DialogRig::LinkTick() { dialog->OnTimer(TIMER_LINK); }

void DialogRig::ExchangeTicks(int n) {
    for (int i = 0; i < n; ++i) {
        // Time moves before the timer fires, so the handler sees a full period gone by: three
        // ticks are three periods.
        clock.Advance(kExchangePeriodMs);
        dialog->OnTimer(TIMER_EXCHANGE);
    }
}

// One link tick opens the box and the rest are exchange ticks. Polling alone is not enough: link,
// ESC and parameters must all be there on the same tick.
bool DialogRig::ConnectEsc(int maxTicks) {
    LinkTick();
    for (int i = 0; i < maxTicks; ++i) {
        ExchangeTicks(1);
        const EngineState& state = dialog->GetSession().State();
        if (state.linkReady && state.escConnected && state.paramsLoaded &&
            state.exchangeStep == ExchangeStep::Polling)
            return true;
    }
    return false;
}

bool ConnectedWindow::Open(int maxTicks) {
    dialog->show();
    // This wait takes real time, while maxTicks below counts simulated periods.
    if (!QTest::qWaitForWindowExposed(dialog.get())) {
        qWarning("the window was never exposed");
        return false;
    }
    if (!ConnectEsc(maxTicks)) {
        qWarning("the ESC was not connected within %d ticks", maxTicks);
        return false;
    }
    return true;
}

QImage DialogRig::GrabClient() const {
    QImage image(dialog->Client()->size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels; white gives a known ground wherever the widgets paint
    // nothing.
    image.fill(Qt::white);
    dialog->Client()->render(&image);
    return image;
}

bool DialogRig::FlushPaints() {
    QWidget* logo = dialog->View().Widget(ids::kLogo);
    if (!logo) return false;
    struct PaintSeen : QObject {
        bool seen = false;
        bool eventFilter(QObject*, QEvent* event) override {
            seen = seen || event->type() == QEvent::Paint;
            // False passes the event on, so the logo still paints.
            return false;
        }
    } watch;
    // Installed before the update is asked for, so that its paint cannot be missed.
    logo->installEventFilter(&watch);
    logo->update();
    const bool painted = QTest::qWaitFor([&] { return watch.seen; });
    logo->removeEventFilter(&watch);
    return painted;
}

// Dialog units are quarters of the base width and eighths of the base height: with base units of 8
// by 16, 100 units are 200 pixels either way. Multiplying before dividing keeps the fraction: 101
// units at width 7 give 707 / 4 = 176, where 7 / 4 first would give 101.
QSize LayoutOuterSize(const app::QtControlView& view, PanelRows rows) {
    const Size units = view.DialogBaseUnits();
    const Size frame = view.NonClientSize();
    const int width = kTemplateWidthUnits * units.width / 4;
    const int height = (BottomUnits(rows) + kBottomMarginUnits) * units.height / 8;
    return QSize(width + frame.width, height + frame.height);
}

QColor CentreColour(const QImage& image, const QRect& rect) { return image.pixelColor(rect.center()); }

bool StatusFieldHolds(DialogRig& rig, const QString& text) {
    const QWidget* field = rig.dialog->View().Widget(ids::kStatusField);
    // Four pixels go off each side: contents 100 wide leave 92, and a text of exactly 92 still
    // counts as whole.
    const QRect inner = field->contentsRect().adjusted(4, 0, -4, 0);
    return field->fontMetrics().horizontalAdvance(text) <= inner.width();
}

QString StatusFieldFor(DialogRig& rig, const QString& line, const QString& brief) {
    if (StatusFieldHolds(rig, line)) return line;
    if (!brief.isEmpty() && StatusFieldHolds(rig, brief)) return brief;
    return {};
}

QString BriefWord(DialogRig& rig, const char* key) {
    const std::string word = rig.dialog->GetSession().LanguageText(key);
    return QString::fromStdString(word);
}

}  // namespace quorvex::test
