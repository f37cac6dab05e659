// "Write this set to each ESC connected next" without a toolkit: the set the
// panel shows goes to each ESC of its kind plugged in next, and the entry's
// count and the status line say what was done.
#include <gtest/gtest.h>

#include "app/presenter/each_esc_run.h"
#include "app/presenter/named_set_texts.h"
#include "panel/control_ids.h"
#include "sim/sim_esc.h"
#include "support/scripted_prompts.h"
#include "support/session_harness.h"

namespace quorvex::test {
namespace {

// Index into the simulated ESC's parameter bytes, counted from 0 without the frame's leading byte.
constexpr std::size_t kBrakeByte = 3;

// Joins a simulated session with an EachEscRun and records what the run reports. Each message adds
// one entry to said and one to briefs, so the last entries of both belong together.
class EachEscFixture : public ::testing::Test {
protected:
    EachEscFixture() : run(h.session, h.clock, h.view, prompts, [this](const std::string& t, const std::string& brief) {
              said.push_back(t);
              briefs.push_back(brief);
          }) {
        run.SetChanged([this] { ++changes; });
    }
    // Lets the session go one tick and then the run, until done() holds. It gives up when the
    // session has no tick left to run or after maxTicks, so a run that stalls fails the test and
    // does not hang it.
    bool RunUntil(const std::function<bool()>& done, int maxTicks = 20000) {
        for (int i = 0; i < maxTicks; ++i) {
            if (done()) return true;
            if (h.RunTicks(1) == 0) return done();
            run.Pump();
        }
        return done();
    }

    SessionHarness h;
    ScriptedPrompts prompts;
    std::vector<std::string> said;
    std::vector<std::string> briefs;  // what the status field may show instead
    int changes = 0;
    // Declared last because it is built with references to the members above and its callbacks
    // write to them; it is also destroyed first.
    EachEscRun run;
};

TEST_F(EachEscFixture, WithoutASetShownItStaysOffAndSaysWhy) {
    h.Start();
    EXPECT_FALSE(run.Turn(true));
    EXPECT_FALSE(run.Running());
    EXPECT_EQ(prompts.Kinds(), "tell");
    EXPECT_EQ(said, std::vector<std::string>{"No whole parameter set is shown: read the ESC first."});
    // A refused start leaves the count empty, unlike a run that has started and shows 0.
    EXPECT_EQ(run.CountText(), "");
}

TEST_F(EachEscFixture, WritesTheNextEscsAndCountsThem) {
    ASSERT_TRUE(h.Connect());
    // Sets the brake to an index that can be looked for later in the ESC that was written.
    h.panel.ListSelect(ids::kBrakeList, 1);
    sim::EscConfig turbo, car;
    turbo.kind = ESC_CAR_TURBO;
    // The first ESC is of another kind and must be passed over; the two cars after it take the
    // set.
    h.box.QueueEscs({turbo, car, car});
    ASSERT_TRUE(run.Turn(true));
    EXPECT_EQ(run.CountText(), "0 ESCs done");
    EXPECT_EQ(NamedSetsCaptionsOf(h.session.Texts(), run.CountText()).each,
              "&Write this set to each ESC connected next (0 ESCs done)");
    // Results also counts ESCs left untouched, so two results stand for just one ESC done.
    ASSERT_TRUE(RunUntil([&] { return run.Sequence().Results().size() == 2; }));
    EXPECT_EQ(h.box.EscState().params[kBrakeByte], 1);
    EXPECT_EQ(run.CountText(), "1 ESC done");
    EXPECT_EQ(said.back(), "ESC 1 is of kind 3: left untouched. ESC 2: written and checked. 1 ESC done.");
    EXPECT_EQ(briefs.back(), "1 ESC done");
    ASSERT_TRUE(RunUntil([&] { return run.Sequence().Results().size() == 3; }));
    EXPECT_EQ(run.CountText(), "2 ESCs done");
    // Taken before switching off, so the later comparison shows that stopping is itself reported
    // as a change.
    const int before = changes;
    EXPECT_FALSE(run.Turn(false));
    EXPECT_FALSE(run.Running());
    EXPECT_GT(changes, before);
    EXPECT_EQ(run.CountText(), "2 ESCs done");  // what it did stays shown
}

TEST(NamedSetsCaptions, CarryTheirAccessKeysAndTheCount) {
    SessionHarness h;
    h.Start();
    // An empty count leaves the caption without the trailing parentheses.
    const NamedSetsCaptions plain = NamedSetsCaptionsOf(h.session.Texts(), "");
    EXPECT_EQ(plain.save, "&Save Set\u2026");
    EXPECT_EQ(plain.apply, "&Apply Set\u2026");
    EXPECT_EQ(plain.remove, "&Delete Set");
    EXPECT_EQ(plain.each, "&Write this set to each ESC connected next");
    h.session.ChooseLanguage(1);
    h.RunTicks(5);
    const NamedSetsCaptions chinese = NamedSetsCaptionsOf(h.session.Texts(), "1 ESC done");
    EXPECT_EQ(chinese.apply, "应用参数组(&A)…");
    // Compares only the end of the caption: the count text is put in as given, even when the
    // caption around it is Chinese.
    EXPECT_EQ(chinese.each.substr(chinese.each.size() - std::string(" (1 ESC done)").size()), " (1 ESC done)");
}

TEST(NamedSetTexts, FallBackToEnglishAndCountOne) {
    // No language file is found in this folder, so the texts below are the built-in English ones,
    // with %1 still to be filled in.
    LanguageFile none;
    none.SetBaseFolder("/nonexistent");
    none.Reload();
    EXPECT_EQ(NamedSetText(none, "setSaved"), "Saved set '%1'.");
    EXPECT_EQ(NamedSetCountText(none, "setCount", 1), "%1 ESC done");
    EXPECT_EQ(NamedSetCountText(none, "setCount", 2), "%1 ESCs done");
    // Zero takes the plural form; only 1 takes the singular.
    EXPECT_EQ(NamedSetCountText(none, "setCount", 0), "%1 ESCs done");
    // A key without a built-in text comes back as itself.
    EXPECT_EQ(NamedSetText(none, "noSuchKey"), "noSuchKey");
}

}  // namespace
}  // namespace quorvex::test
