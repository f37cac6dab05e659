// The Win32 window's controls as Windows sees them: one of each of the
// template's controls, of its kind; each caption right before the control
// it names in the order Windows reads names in; the keyboard walking the
// grid's order; and, for every kind in both languages, no caption cut and
// a window that fits a laptop's screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "backend/sim_faults.h"
#include "panel/control_captions.h"
#include "panel/control_ids.h"
#include "panel/dialog_template.h"
#include "panel/panel_layout.h"
#include "panel/tab_order.h"
#include "protocol/session.h"
#include "win_rig_windows.h"
#include "winapp/outcome_strip_windows.h"
#include "winapp/wide_text_windows.h"
#include "winapp/win32_control_view_windows.h"
#include "winapp/win32_dialog_host_windows.h"

using namespace quorvex;

namespace {

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, int(std::size(name)));
    std::wstring lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::towlower);
    return lower;
}

const wchar_t* ClassOfKind(ControlKind kind) {
    switch (kind) {
    case ControlKind::Picture:
    case ControlKind::Label:
    case ControlKind::Frame: return L"static";
    case ControlKind::GroupBox:
    case ControlKind::PushButton: return L"button";
    case ControlKind::Edit: return L"edit";
    case ControlKind::DropList:
    case ControlKind::DropCombo: return L"combobox";
    case ControlKind::SpinButton: return L"msctls_updown32";
    case ControlKind::ProgressBar: return L"msctls_progress32";
    }
    return L"";
}

// The previous control in z-order that is one of the template's.
HWND Before(HWND control) { return GetWindow(control, GW_HWNDPREV); }

// Where a caption is cut: "" when every shown caption fits its control.
std::string CutCaptions(test::WinRig& rig) {
    std::string cut;
    for (const ControlSpec& spec : DialogTemplate()) {
        if (spec.kind != ControlKind::Label && spec.kind != ControlKind::GroupBox &&
            spec.kind != ControlKind::PushButton)
            continue;
        HWND control = rig.Control(spec.id);
        if (!control || !IsWindowVisible(control)) continue;
        const std::wstring text = win::Widen(test::WindowTextOf(control));
        if (text.empty()) continue;
        HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
        HDC dc = GetDC(control);
        HGDIOBJ old = SelectObject(dc, font);
        SIZE extent{};
        GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &extent);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, old);
        ReleaseDC(control, dc);
        RECT client{};
        GetClientRect(control, &client);
        // A button's caption stands inside its edges and focus frame; a
        // group box's between the frame's corners, a character's width in.
        int room = client.right;
        if (spec.kind == ControlKind::PushButton) room -= 8;
        if (spec.kind == ControlKind::GroupBox) room -= 2 * int(metrics.tmAveCharWidth);
        const bool tooWide = extent.cx > room;
        const bool tooHigh = spec.kind == ControlKind::Label && metrics.tmHeight > client.bottom;
        if (tooWide || tooHigh)
            cut += std::to_string(spec.id) + " \"" + win::Narrow(text) + "\" " + std::to_string(extent.cx) + "x" +
                   std::to_string(metrics.tmHeight) + " in " + std::to_string(room) + "x" +
                   std::to_string(client.bottom) + "; ";
    }
    return cut;
}

}  // namespace

TEST(WindowPanel, EveryTemplateControlIsThereOfItsKind) {
    test::WinRig rig;
    for (const ControlSpec& spec : DialogTemplate()) {
        HWND control = rig.Control(spec.id);
        ASSERT_NE(control, nullptr) << spec.id;
        EXPECT_EQ(GetDlgCtrlID(control), spec.id);
        EXPECT_EQ(GetParent(control), rig.window->Handle());
        EXPECT_EQ(ClassOf(control), ClassOfKind(spec.kind)) << spec.id;
    }
}

TEST(WindowPanel, EachCaptionStandsRightBeforeTheControlItNames) {
    test::WinRig rig;
    ASSERT_TRUE(rig.ConnectEsc());
    for (int id : TabOrder()) {
        const int label = NamingLabelOf(id);
        if (label == 0) continue;
        // Controls that share a place share the caption: the first of them follows it.
        HWND previous = Before(rig.Control(id));
        while (previous && NamingLabelOf(GetDlgCtrlID(previous)) == label) previous = Before(previous);
        EXPECT_EQ(previous, rig.Control(label)) << "control " << id << " follows " << GetDlgCtrlID(previous)
                                                << ", not its caption " << label;
    }
}

TEST(WindowPanel, ListsAndFieldsAreNamedForScreenReaders) {
    test::WinRig rig;
    ASSERT_TRUE(rig.ConnectEsc());
    for (int id : {ids::kMotorTimingList, ids::kBrakeList, ids::kEscVersionField, ids::kStatusField})
        EXPECT_FALSE(rig.window->View().AccessibleName(id).empty()) << id;
    EXPECT_NE(rig.window->View().AccessibleName(ids::kBrakeList).find(test::WindowTextOf(rig.Control(ids::kBrakeLabel)).substr(2)),
              std::string::npos);
}

class WindowKinds : public ::testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(WindowKinds, TabWalksTheGridInItsOrder) {
    const auto [kind, chinese] = GetParam();
    sim::EscConfig esc;
    esc.kind = std::uint8_t(kind == 0 ? 2 : kind);
    test::WinRig rig(esc);
    if (chinese) rig.Command(ids::kCmdChinese);
    if (kind != 0) {
        ASSERT_TRUE(rig.ConnectEsc());
    }
    std::vector<int> expected;
    for (int id : TabOrder())
        if (rig.window->View().IsVisible(id) && rig.window->View().IsEnabled(id)) expected.push_back(id);
    ASSERT_FALSE(expected.empty());
    std::vector<int> walked;
    HWND at = rig.Control(expected.front());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        walked.push_back(GetDlgCtrlID(at));
        at = GetNextDlgTabItem(rig.window->Handle(), at, FALSE);
    }
    EXPECT_EQ(walked, expected);
    EXPECT_EQ(GetFocus(), rig.Control(FirstInputControl(rig.window->View())));
}

TEST_P(WindowKinds, NoCaptionIsCutAndTheWindowFitsTheScreen) {
    const auto [kind, chinese] = GetParam();
    sim::EscConfig esc;
    esc.kind = std::uint8_t(kind == 0 ? 2 : kind);
    test::WinRig rig(esc);
    if (chinese) rig.Command(ids::kCmdChinese);
    if (kind != 0) {
        ASSERT_TRUE(rig.ConnectEsc());
    }
    EXPECT_EQ(rig.window->View().ChineseFont(), chinese);
    EXPECT_EQ(CutCaptions(rig), "");

    // The laptop screen of the Qt window's check at 96 dpi: 1280 x 720 less
    // a 48-pixel task bar; the outer size is the frame, title and menu bar
    // Windows adds, the panel and the outcome strip.
    RECT outer{};
    GetWindowRect(rig.window->Handle(), &outer);
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    EXPECT_LE(width, 1280);
    EXPECT_LE(height, 720 - 48);
    // The client area is the template's width and the panel's height in
    // the template font's units, as the Qt window's is, and the strip.
    const Size units = rig.window->View().DialogBaseUnits();
    RECT client{};
    GetClientRect(rig.window->Handle(), &client);
    EXPECT_EQ(client.right, kTemplateWidthUnits * units.width / 4);
    const EngineState& state = rig.window->GetSession().State();
    const PanelRows rows = state.escConnected && state.kind == 3 ? PanelRows::Turbo
                           : rig.window->View().IsVisible(ids::kCellsField) ? PanelRows::Calculator
                                                                            : PanelRows::Grid;
    EXPECT_EQ(client.bottom,
              (BottomUnits(rows) + kBottomMarginUnits) * units.height / 8 + rig.window->Strip().StripHeight());
    // The strip shows the whole outcome.
    EXPECT_LE(rig.window->Strip().TextHeight(), rig.window->Strip().TextRect().bottom - rig.window->Strip().TextRect().top);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, WindowKinds,
                         ::testing::Combine(::testing::Values(0, 1, 2, 3, 4, 5, 9), ::testing::Bool()),
                         [](const auto& row) {
                             const int kind = std::get<0>(row.param);
                             return (kind == 0 ? std::string("NoEsc") : "Kind" + std::to_string(kind)) +
                                    (std::get<1>(row.param) ? "Chinese" : "English");
                         });

TEST(WindowPanel, LanguageSwitchChangesTheTextsTheMenuAndTheFont) {
    test::WinRig rig;
    ASSERT_TRUE(rig.ConnectEsc());
    const std::string english = rig.Text(ids::kReadButton);
    const int brake = rig.window->View().ListSelection(ids::kBrakeList);
    rig.Command(ids::kCmdChinese);
    EXPECT_NE(rig.Text(ids::kReadButton), english);
    EXPECT_TRUE(rig.window->View().ChineseFont());
    EXPECT_FALSE(rig.window->View().IsMenuItemPlain(ids::kCmdChinese));  // checked
    EXPECT_TRUE(rig.window->View().IsMenuItemPlain(ids::kCmdEnglish));
    // The captions are drawn in a face that has their glyphs.
    for (int id : {ids::kReadButton, ids::kBrakeLabel, ids::kStatusGroup}) {
        HWND control = rig.Control(id);
        const std::wstring text = win::Widen(test::WindowTextOf(control));
        HDC dc = GetDC(control);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
        std::vector<WORD> glyphs(text.size());
        GetGlyphIndicesW(dc, text.c_str(), int(text.size()), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
        SelectObject(dc, old);
        ReleaseDC(control, dc);
        EXPECT_EQ(std::count(glyphs.begin(), glyphs.end(), WORD(0xFFFF)), 0) << id << " " << win::Narrow(text);
    }
    rig.ExchangeTicks(40);
    EXPECT_EQ(rig.window->View().ListSelection(ids::kBrakeList), brake);  // the lists keep their places
    wchar_t file[64] = {};
    GetMenuStringW(rig.window->View().Menu(), 0, file, int(std::size(file)), MF_BYPOSITION);
    EXPECT_NE(std::wstring(file).find(L"(&F)"), std::wstring::npos);
    rig.Command(ids::kCmdEnglish);
    EXPECT_EQ(rig.Text(ids::kReadButton), english);
    EXPECT_FALSE(rig.window->View().ChineseFont());
}

TEST(WindowPanel, LampsShowTheLinkAndTheEsc) {
    test::WinRig rig;
    UpdateWindow(rig.window->Lamps().Handle());
    EXPECT_EQ(rig.window->LampState(), (win::LampFlags{false, false}));
    ASSERT_TRUE(rig.ConnectEsc());
    UpdateWindow(rig.window->Lamps().Handle());
    EXPECT_EQ(rig.window->LampState(), (win::LampFlags{true, true}));
    ASSERT_TRUE(rig.window->Lamps().Painted().has_value());
    EXPECT_EQ(*rig.window->Lamps().Painted(), (win::LampFlags{true, true}));
    // Above the group box around them, so their colours are not drawn over.
    HWND above = GetWindow(rig.window->Lamps().Handle(), GW_HWNDPREV);
    EXPECT_NE(above, rig.Control(ids::kStatusGroup));
}

// The small status field never shows a text cut: the outcome whole where
// it fits, else its short form or nothing; the strip holds it whole.
TEST(WindowPanel, TheStatusFieldShowsOnlyWhatFitsOfTheStrip) {
    const struct {
        const char* fault;  // "" : an ESC connected and read
        const char* field;  // the field's text: "" for the strip's whole text
    } cases[] = {{"no-box", "Error"}, {"no-esc", "Error"}, {"", "OK"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(*c.fault ? c.fault : "connected");
        test::WinRig rig;
        if (*c.fault) {
            ASSERT_TRUE(ApplySimFault(c.fault, rig.box));
            rig.LinkTick();
            rig.ExchangeTicks(80);
        } else {
            ASSERT_TRUE(rig.ConnectEsc());
        }
        const std::string strip = rig.window->Strip().Text();
        const std::string field = rig.Text(ids::kStatusField);
        ASSERT_FALSE(strip.empty());
        EXPECT_EQ(field, *c.field ? std::string(c.field) : strip) << strip;
        HWND control = rig.Control(ids::kStatusField);
        RECT client{};
        GetClientRect(control, &client);
        HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
        HDC dc = GetDC(control);
        HGDIOBJ old = SelectObject(dc, font);
        SIZE extent{};
        const std::wstring wide = win::Widen(field);
        GetTextExtentPoint32W(dc, wide.c_str(), int(wide.size()), &extent);
        SelectObject(dc, old);
        ReleaseDC(control, dc);
        EXPECT_LE(extent.cx, client.right - 8) << field;
        EXPECT_EQ(rig.window->View().FieldTip(ids::kStatusField), "");
    }
}

// The second laptop screen of the Qt window's check: 1920 x 1080 at 150 %,
// less a 72-pixel task bar.  The window moves there as Windows tells a
// per-monitor aware window, with WM_DPICHANGED.
TEST_P(WindowKinds, OnAScreenAt150PercentNothingIsCutAndItFits) {
    const auto [kind, chinese] = GetParam();
    sim::EscConfig esc;
    esc.kind = std::uint8_t(kind == 0 ? 2 : kind);
    test::WinRig rig(esc);
    if (chinese) rig.Command(ids::kCmdChinese);
    if (kind != 0) {
        ASSERT_TRUE(rig.ConnectEsc());
    }
    const Size before = rig.window->View().DialogBaseUnits();
    RECT suggested{10, 10, 1500, 900};
    SendMessageW(rig.window->Handle(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    rig.Pump();
    const Size units = rig.window->View().DialogBaseUnits();
    EXPECT_GT(units.width, before.width);
    EXPECT_GT(units.height, before.height);
    EXPECT_EQ(CutCaptions(rig), "");
    RECT outer{};
    GetWindowRect(rig.window->Handle(), &outer);
    EXPECT_LE(outer.right - outer.left, 1920);
    EXPECT_LE(outer.bottom - outer.top, 1080 - 72);
    // The panel in the new units, give or take a pixel of rounding.
    RECT client{};
    GetClientRect(rig.window->Handle(), &client);
    EXPECT_NEAR(client.right, kTemplateWidthUnits * units.width / 4, 2);
    // A later reply lays the panel out again in the new units.
    if (kind != 0) {
        rig.Click(ids::kReadButton);
        rig.ExchangeTicks(10);
        EXPECT_EQ(CutCaptions(rig), "");
        GetClientRect(rig.window->Handle(), &client);
        EXPECT_NEAR(client.right, kTemplateWidthUnits * units.width / 4, 2);
    }
}

TEST(WindowPanel, TheLogoComesFromItsFileOrFromTheProgram) {
    for (bool data : {true, false}) {
        test::WinRig rig(sim::EscConfig{}, data);  // without data no file lies beside it
        HWND logo = rig.Control(ids::kLogo);
        const auto bitmap = reinterpret_cast<HBITMAP>(SendMessageW(logo, STM_GETIMAGE, IMAGE_BITMAP, 0));
        ASSERT_NE(bitmap, nullptr) << data;
        BITMAP shape{};
        ASSERT_TRUE(GetObjectW(bitmap, sizeof(shape), &shape));
        EXPECT_EQ(shape.bmWidth, 179);  // the logo's own size
        EXPECT_EQ(shape.bmHeight, 67);
    }
}
