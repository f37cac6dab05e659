// The small dialogs' buttons in the window's language, English built in
// where an older language file lacks them.
#include <gtest/gtest.h>

#include "app/presenter/dialog_button_texts.h"
#include "support/session_harness.h"

namespace quorvex::test {
namespace {

TEST(DialogButtonTexts, FollowTheLanguage) {
    SessionHarness h;
    h.Start();
    DialogButtonTexts english = DialogButtonTextsOf(h.session.Texts());
    EXPECT_EQ(english.ok, "OK");
    EXPECT_EQ(english.cancel, "Cancel");
    h.session.ChooseLanguage(1);
    h.RunTicks(5);
    const DialogButtonTexts chinese = DialogButtonTextsOf(h.session.Texts());
    EXPECT_EQ(chinese.ok, "确定");
    EXPECT_EQ(chinese.cancel, "取消");
    LanguageFile none;
    none.SetBaseFolder("/nonexistent");
    none.Reload();
    english = DialogButtonTextsOf(none);
    EXPECT_EQ(english.ok, "OK");
    EXPECT_EQ(english.cancel, "Cancel");
}

}  // namespace
}  // namespace quorvex::test
