// The toolbar of the Win32 window: the six pictures of res/ (light grey
// 192,192,192 shows as transparent) on buttons of 39 x 38 pixels, each
// sending its command as WM_COMMAND, with its tip from the language file or
// the built-in table.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <map>
#include <string>

namespace quorvex::win {

class Toolbar {
public:
    // pictureFolder ends in a separator ("...\\res\\").  A picture that
    // cannot be loaded adds nothing, so the later ones move up one place.
    Toolbar(HWND parent, const std::wstring& pictureFolder);
    ~Toolbar();
    Toolbar(const Toolbar&) = delete;
    Toolbar& operator=(const Toolbar&) = delete;

    HWND Handle() const { return window_; }
    // The tool tip window of the buttons (it draws in a font of its own).
    HWND Tips() const;
    int PictureCount() const { return pictures_; }
    // "" gives the command its built-in tip back.
    void SetTip(int command, const std::string& tip);
    std::string Tip(int command) const;
    void SetEnabled(int command, bool enabled);
    bool IsEnabled(int command) const;
    // WM_NOTIFY from the toolbar's tips: true when answered.
    bool OnNotify(NMHDR* header);

private:
    HWND window_ = nullptr;
    HIMAGELIST images_ = nullptr;
    int pictures_ = 0;
    std::map<int, std::string> tips_;
    std::wstring shownTip_;
};

}  // namespace quorvex::win
