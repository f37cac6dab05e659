// The Win32 window's name entry and list choice, driven by messages: the
// name typed (in any script), an entry chosen, OK, Cancel and Esc.
#include <gtest/gtest.h>

#include "winapp/choice_dialog_windows.h"
#include "winapp/dialog_driver_windows.h"
#include "winapp/name_dialog_windows.h"

namespace quorvex::test {
namespace {

using win::AskNameDialog;
using win::ChooseDialog;

// Both dialogs get the title "BEC VOL", so the name test can check that the title it reads back
// comes from these texts.
const win::NameDialogTexts kNameTexts{L"BEC VOL", L"Name of the set:", L"OK", L"Cancel"};
const win::ChoiceDialogTexts kChoiceTexts{L"BEC VOL", L"Choose a set:", L"OK", L"Cancel"};

TEST(NameDialog, GivesTheNameTypedOnOk) {
    struct Case {
        const wchar_t* typed;
    };
    // The second name mixes Chinese characters with an inner space and the third has a plain inner
    // space, so a field that narrowed or trimmed its text would fail the comparison.
    for (const Case c : {Case{L"race"}, Case{L"赛道 一"}, Case{L"a b"}}) {
        std::wstring prompt, title;
        // AskNameDialog returns only when its dialog has ended, so the driver must exist, with its
        // steps, before the call.
        DialogDriver driver({[&](HWND d) {
            // Prompt and title are copied out here because the dialog's handle is no longer valid
            // once AskNameDialog has returned.
            prompt = WindowText(GetDlgItem(d, win::kNamePromptId));
            title = WindowText(d);
            TypeText(d, win::kNameFieldId, c.typed);
            ClickButton(d, IDOK);
        }});
        const std::optional<std::wstring> name = AskNameDialog(nullptr, kNameTexts);
        EXPECT_FALSE(driver.GaveUp());
        // Stops the test on an empty result, since the next line dereferences the optional.
        ASSERT_TRUE(name.has_value());
        EXPECT_EQ(*name, c.typed);
        EXPECT_EQ(prompt, L"Name of the set:");
        EXPECT_EQ(title, L"BEC VOL");
    }
}

TEST(NameDialog, EnterIsOk) {
    DialogDriver driver({[](HWND d) {
        TypeText(d, win::kNameFieldId, L"club");
        PressKey(d, VK_RETURN);
    }});
    EXPECT_EQ(AskNameDialog(nullptr, kNameTexts), std::optional<std::wstring>(L"club"));
    EXPECT_FALSE(driver.GaveUp());
}

TEST(NameDialog, CancelAndEscGiveNothing) {
    for (const bool esc : {false, true}) {
        SCOPED_TRACE(esc ? "Esc" : "Cancel");
        DialogDriver driver({[esc](HWND d) {
            // The field holds a name before either way out, so an empty result comes from
            // cancelling and not from an empty field.
            TypeText(d, win::kNameFieldId, L"race");
            if (esc) {
                PressKey(d, VK_ESCAPE);
            } else {
                ClickButton(d, IDCANCEL);
            }
        }});
        EXPECT_FALSE(AskNameDialog(nullptr, kNameTexts).has_value());
        EXPECT_FALSE(driver.GaveUp());
    }
}

TEST(ChoiceDialog, ShowsTheEntriesInOrderAndGivesTheOneChosen) {
    // Sorted, these would read alpha, mid, zeta, so a list box that sorts its entries would fail
    // the comparison below.
    const std::vector<std::wstring> choices = {L"zeta — kind 2 (car)", L"alpha — 第 3 类", L"mid"};
    for (int pick : {0, 1, 2}) {
        SCOPED_TRACE(pick);
        std::vector<std::wstring> shown;
        DialogDriver driver({[&](HWND d) {
            HWND list = GetDlgItem(d, win::kChoiceListId);
            const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
            for (int i = 0; i < count; ++i) {
                // LB_GETTEXT is given no buffer size, so an entry added above must stay under 128
                // characters, terminator included.
                wchar_t text[128] = L"";
                SendMessageW(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
                shown.push_back(text);
            }
            // Down arrow from the first entry, as the keyboard picks.
            for (int i = 0; i < pick; ++i) SendMessageW(list, WM_KEYDOWN, VK_DOWN, 1);
            ClickButton(d, IDOK);
        }});
        const std::optional<std::size_t> chosen = ChooseDialog(nullptr, kChoiceTexts, choices);
        EXPECT_FALSE(driver.GaveUp());
        EXPECT_EQ(shown, choices);  // never sorted
        // For pick 2 two Down keys lead from position 0 to 2. For pick 0 no key is sent, so the
        // result also proves that the first entry is selected from the start.
        EXPECT_EQ(chosen, std::optional<std::size_t>(std::size_t(pick)));
    }
}

TEST(ChoiceDialog, CancelGivesNothing) {
    DialogDriver driver({[](HWND d) {
        // The selection is moved first, so Cancel has to drop a choice the user really made.
        SendMessageW(GetDlgItem(d, win::kChoiceListId), WM_KEYDOWN, VK_DOWN, 1);
        ClickButton(d, IDCANCEL);
    }});
    EXPECT_FALSE(ChooseDialog(nullptr, kChoiceTexts, {L"a", L"b"}).has_value());
    EXPECT_FALSE(driver.GaveUp());
}

}  // namespace
}  // namespace quorvex::test
