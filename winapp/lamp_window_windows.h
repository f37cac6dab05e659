// The two connection lamps: a child window over the area of both, above the
// group box around them, painting each lamp green when its flag is set and
// red otherwise, outlined in black.  It remembers what it painted, so that a
// colour already on screen needs no repaint.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>

#include "panel/lamp_layout.h"

namespace quorvex::win {

struct LampFlags {
    bool linkReady = false;     // upper lamp
    bool escConnected = false;  // lower lamp
    bool operator==(const LampFlags&) const = default;
};

class LampWindow {
public:
    // state: the colours the lamps should show now.
    LampWindow(HWND parent, std::function<LampFlags()> state);
    LampWindow(const LampWindow&) = delete;
    LampWindow& operator=(const LampWindow&) = delete;

    void Place(const LampPlaces& places);
    // Repaints when the state differs from what the screen shows.
    void Refresh();
    HWND Handle() const { return window_; }
    // The colours last painted over both lamps; none before the first paint.
    std::optional<LampFlags> Painted() const { return painted_; }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Paint();

    HWND window_ = nullptr;
    std::function<LampFlags()> state_;
    LampPlaces places_;
    std::optional<LampFlags> painted_;
};

}  // namespace quorvex::win
