/*
 * Creates the toolbar window, fills its image list from bitmap files and answers its tool tips
 * when they ask for text. Buttons are addressed by command id, not by position. Tip texts are
 * looked up at the moment a tip is shown, so SetTip needs no message to the window.
 */
#include "winapp/toolbar_windows.h"

#include <commctrl.h>

#include <vector>

#include "app/presenter/toolbar_buttons.h"
#include "winapp/wide_text_windows.h"

namespace quorvex::win {
namespace {

constexpr int kPictureSide = 32;
constexpr int kButtonWidth = 39, kButtonHeight = 38;
constexpr COLORREF kMaskGrey = RGB(192, 192, 192);

}  // namespace

Toolbar::Toolbar(HWND parent, const std::wstring& pictureFolder) {
    window_ = CreateWindowExW(0, TOOLBARCLASSNAMEW, L"",
                              WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS |
                                  CCS_NORESIZE | CCS_NODIVIDER | CCS_NOPARENTALIGN,
                              0, 0, 1, 1, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Must come before the buttons are added: it tells the control which layout of TBBUTTON it
    // will be given.
    SendMessageW(window_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    images_ = ImageList_Create(kPictureSide, kPictureSide, ILC_COLOR24 | ILC_MASK, 6, 0);
    std::vector<TBBUTTON> buttons;
    for (const ToolbarButton& button : ToolbarButtons()) {
        auto* picture = static_cast<HBITMAP>(LoadImageW(nullptr, (pictureFolder + Widen(button.pictureFile)).c_str(),
                                                        IMAGE_BITMAP, kPictureSide, kPictureSide, LR_LOADFROMFILE));
        if (picture != nullptr) {
            // The image list takes a copy with the grey pixels masked out, so the bitmap is
            // deleted whether or not it was added.
            if (ImageList_AddMasked(images_, picture, kMaskGrey) >= 0) ++pictures_;
            DeleteObject(picture);
        }
        TBBUTTON entry{};
        entry.idCommand = button.command;
        entry.fsState = TBSTATE_ENABLED;
        entry.fsStyle = BTNS_BUTTON;
        buttons.push_back(entry);
    }
    // Image indices can be given only now that the number of loaded pictures is known. With six
    // buttons and five pictures, the first five take 0 to 4 and the last takes I_IMAGENONE.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        buttons[i].iBitmap = int(i) < pictures_ ? int(i) : I_IMAGENONE;
    SendMessageW(window_, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_));
    SendMessageW(window_, TB_SETBITMAPSIZE, 0, MAKELPARAM(kPictureSide, kPictureSide));
    SendMessageW(window_, TB_ADDBUTTONSW, WPARAM(buttons.size()), reinterpret_cast<LPARAM>(buttons.data()));
    SendMessageW(window_, TB_SETBUTTONSIZE, 0, MAKELPARAM(kButtonWidth, kButtonHeight));
    SendMessageW(window_, TB_AUTOSIZE, 0, 0);
    // CCS_NORESIZE stops the control from sizing itself, so the size is set here: six buttons give
    // 39 * 6 + 4 = 238 pixels by 42.
    const int width = kButtonWidth * int(buttons.size()) + 4;
    SetWindowPos(window_, HWND_TOP, 0, 0, width, kButtonHeight + 4, SWP_NOACTIVATE);
}

Toolbar::~Toolbar() {
    // A toolbar does not destroy the image list it was given, so this object has to.
    if (images_) ImageList_Destroy(images_);
}

HWND Toolbar::Tips() const { return reinterpret_cast<HWND>(SendMessageW(window_, TB_GETTOOLTIPS, 0, 0)); }

void Toolbar::SetTip(int command, const std::string& tip) {
    // An erased entry, unlike a stored empty one, lets Tip() fall through to the built-in text.
    if (tip.empty()) {
        tips_.erase(command);
    } else {
        tips_[command] = tip;
    }
}

std::string Toolbar::Tip(int command) const {
    const auto it = tips_.find(command);
    return it != tips_.end() ? it->second : BuiltInToolTip(command);
}

void Toolbar::SetEnabled(int command, bool enabled) {
    // Sent only on a change, so a refresh that alters nothing does not touch the control.
    if (IsEnabled(command) != enabled) SendMessageW(window_, TB_ENABLEBUTTON, WPARAM(command), MAKELPARAM(enabled, 0));
}

bool Toolbar::IsEnabled(int command) const {
    return SendMessageW(window_, TB_ISBUTTONENABLED, WPARAM(command), 0) != 0;
}

bool Toolbar::OnNotify(NMHDR* header) {
    if (header->code != TTN_GETDISPINFOW) return false;
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
    // The tip window reads the text through the pointer after this returns, so the string is kept
    // in a member and not in a local.
    shownTip_ = Widen(Tip(int(header->idFrom)));
    info->lpszText = shownTip_.data();
    info->hinst = nullptr;
    return true;
}

}  // namespace quorvex::win
