// Shared set-up of the window tests: a working folder of its own, the main
// dialog against a simulated link box on a manual clock, with timers that
// only tick when a test says so.
#pragma once

#include <QDir>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <utility>

#include "app/qt_control_view.h"
#include "app/qt_dialog_host.h"
#include "app/quorvex_dlg.h"
#include "files/data_location.h"
#include "link/clock.h"
#include "panel/panel_layout.h"
#include "sim/sim_link_box.h"

namespace quorvex::test {

// Makes a fresh temporary folder the working directory for its lifetime.
class WorkFolder {
public:
    WorkFolder();
    ~WorkFolder();
    QString Path() const { return dir_.path(); }
    // Copies the repository's language.ini, res/ pictures and logo into it.
    void CopyRepositoryData(bool pictures = true, bool logo = true);
    // Writes a 32 x 32 picture of one colour as res/<name>.
    void WritePicture(const QString& name, QColor colour);

private:
    QTemporaryDir dir_;
    QString previous_;
};

// The main dialog over a simulated link box with an ESC of the given kind.
struct DialogRig {
    // location: the folders an installed tool is given; none: the working directory.
    explicit DialogRig(sim::EscConfig esc = {}, const QString& instanceName = {},
                       std::optional<DataLocation> location = {});
    ManualClock clock;
    sim::SimLinkBox box;
    std::unique_ptr<app::CQuorvexDlg> dialog;

    // One TIMER_LINK tick (opens the box) or n TIMER_EXCHANGE ticks.
    void LinkTick();
    void ExchangeTicks(int n);
    // Opens the box and ticks until the ESC is connected, its parameters read
    // and the engine polls; false when that takes more than maxTicks.
    bool ConnectEsc(int maxTicks = 60);
    // The client area as drawn now.
    QImage GrabClient() const;
    // Repaints the logo and waits for that paint: the window paints every
    // update asked for before in the same pass.  False when it never came.
    bool FlushPaints();
};

// The work folder of a window test with the repository's data in it, made
// before the window that reads it.
struct RepositoryFolder {
    RepositoryFolder() { folder.CopyRepositoryData(); }
    WorkFolder folder;
};

// Most window tests start the same way: their own work folder with the
// repository's data, the window over a simulated box with an ESC, shown and
// connected.  Written as
//     test::ConnectedWindow rig(esc);   // the rig's arguments
//     QVERIFY(rig.Open());              // or rig.ConnectEsc() without showing
// after which rig is the DialogRig and rig.folder the work folder.
struct ConnectedWindow : RepositoryFolder, DialogRig {
    explicit ConnectedWindow(sim::EscConfig esc = {}, const QString& instanceName = {},
                             std::optional<DataLocation> location = {})
        : DialogRig(std::move(esc), instanceName, std::move(location)) {}
    // Shows the window, waits until it is exposed and connects the ESC
    // (ConnectEsc); false, with a warning saying which, when one failed.
    bool Open(int maxTicks = 60);
};

// The outer size the layout gives the window with the view's base units:
// the template's width, and down to a little below the panel's shape.
QSize LayoutOuterSize(const app::QtControlView& view, PanelRows rows);

// Colour at the centre of rect in image.
QColor CentreColour(const QImage& image, const QRect& rect);

// Whether the small status field shows text whole: its width in the field's
// font within the field's inner room (frame and cursor margins taken off).
bool StatusFieldHolds(DialogRig& rig, const QString& text);
// What the field is to show of the status line's text: the text whole where
// it holds it, else brief where it holds that, else nothing.
QString StatusFieldFor(DialogRig& rig, const QString& line, const QString& brief);
// The window's short word of the key ("okey", "fieldProblem") in its language.
QString BriefWord(DialogRig& rig, const char* key);

}  // namespace quorvex::test
