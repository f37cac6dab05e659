// CPU share of the quorvex executable left idle in a private Xvfb server,
// read from /proc as a user's process monitor would see it.
#pragma once

#include <QString>
#include <optional>

namespace quorvex::bench {

struct XvfbIdleFigures {
    double windowPercent = 0;   // the window's process, all its threads
    double serverPercent = 0;   // the X server drawing what the window sends
    double seconds = 0;         // wall time measured over
    QString error;              // set when nothing was measured
};

// Starts Xvfb and `app --simulate kind` in workFolder, lets the ESC connect
// for settleSeconds, then measures over idleSeconds.  nullopt: no Xvfb on PATH.
std::optional<XvfbIdleFigures> MeasureIdleUnderXvfb(const QString& app, int kind, const QString& workFolder,
                                                    double settleSeconds, double idleSeconds);

}  // namespace quorvex::bench
