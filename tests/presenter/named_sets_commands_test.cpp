// Save Set, Apply Set and Delete Set without a toolkit: what each asks, in
// which order, what it keeps on disk and what it says, against the
// simulated ESC.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/presenter/named_sets_commands.h"
#include "files/named_sets.h"
#include "panel/control_ids.h"
#include "sim/sim_esc.h"
#include "support/scripted_prompts.h"
#include "support/session_harness.h"

namespace quorvex::test {
namespace {

// Runs the save, apply and delete commands with scripted answers and checks what they leave
// behind: the prompts in order, the texts handed to the callback, the files in a temporary folder
// and the writes the simulated ESC received. Saving takes the set from the panel to a file;
// applying takes it from a file to the ESC. The prompts are answered inside the command's call, so
// a test must queue its answers first.
constexpr std::size_t kBrakeByte = 3;  // the brake force in a car ESC's reply

class NamedSetsFixture : public ::testing::Test {
protected:
    // The kind is a parameter so that a derived fixture can run the same commands against another
    // ESC.
    explicit NamedSetsFixture(std::uint8_t kind = ESC_CAR)
        : h(EscWithKind(kind)), folder(h.TempPath("sets")),
          commands(h.session, h.view, prompts, folder, [this](const std::string& t, const std::string&) { said.push_back(t); }) {}

    std::uint8_t SavedBrake(const std::string& name) {
        StoredSet stored;
        std::string error;
        // 0xFF stands for a set that cannot be read or is too short to hold byte 3; no test here
        // picks that brake item, so it cannot pass for a saved value.
        if (!ReadNamedSet(folder, name, stored, error) || stored.reply.size() <= kBrakeByte) return 0xFF;
        return stored.reply[kBrakeByte];
    }
    std::string LastSaid() const { return said.empty() ? std::string("(nothing said)") : said.back(); }

    // commands must stay last: its constructor uses h, prompts and folder, and its callback
    // appends to said.
    SessionHarness h;
    ScriptedPrompts prompts;
    std::string folder;
    std::vector<std::string> said;
    NamedSetsCommands commands;
};

TEST_F(NamedSetsFixture, SaveWithoutASetShownSaysSoAndAsksNothing) {
    // Started but not connected, so no parameters have been read and the command stops before
    // asking for a name.
    h.Start();
    commands.SaveSet();
    EXPECT_EQ(prompts.Kinds(), "tell");
    EXPECT_EQ(prompts.asked[0].text, "No whole parameter set is shown: read the ESC first.");
    EXPECT_EQ(prompts.asked[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(LastSaid(), prompts.asked[0].text);
    EXPECT_TRUE(ListNamedSets(folder).empty());
}

TEST_F(NamedSetsFixture, SaveKeepsThePanelNotTheEsc) {
    ASSERT_TRUE(h.Connect());
    h.panel.ListSelect(ids::kBrakeList, 1);  // shown, not sent
    prompts.QueueName("  race ");
    commands.SaveSet();
    EXPECT_EQ(prompts.Kinds(), "name");
    EXPECT_EQ(prompts.asked[0].text, "Name of the set:");
    EXPECT_EQ(SavedBrake("race"), 1);  // under the name trimmed
    EXPECT_EQ(LastSaid(), "Saved set 'race'.");
    // Saving must not touch the ESC, even though the panel differs from it.
    EXPECT_TRUE(h.box.EscState().paramWrites.empty());
}

TEST_F(NamedSetsFixture, ACancelledNameSavesNothingAndSaysNothing) {
    ASSERT_TRUE(h.Connect());
    prompts.QueueName(std::nullopt);
    commands.SaveSet();
    EXPECT_TRUE(ListNamedSets(folder).empty());
    EXPECT_TRUE(said.empty());
}

// A name taken: replaced after a yes only, the question naming the set.
TEST_F(NamedSetsFixture, ANameTakenIsReplacedOnlyAfterAYes) {
    ASSERT_TRUE(h.Connect());
    h.panel.ListSelect(ids::kBrakeList, 1);
    prompts.QueueName("race");
    commands.SaveSet();
    // No comes first because Yes replaces the file: after No it must still hold 1, after Yes it
    // holds 2.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        h.panel.ListSelect(ids::kBrakeList, 2);
        said.clear();
        // Cleared so that Kinds() and asked[1] cover this round alone.
        prompts.asked.clear();
        prompts.QueueName("race");
        prompts.QueueYes(yes);
        commands.SaveSet();
        EXPECT_EQ(prompts.Kinds(), "name yesno");
        EXPECT_EQ(prompts.asked[1].question, Question::ReplaceNamedSet);
        EXPECT_EQ(prompts.asked[1].text, "A set named 'race' exists already. Replace it?");
        EXPECT_EQ(SavedBrake("race"), yes ? 2 : 1);
        EXPECT_EQ(said.empty(), !yes);
    }
}

TEST_F(NamedSetsFixture, ANameThatLeadsElsewhereIsRefusedWithItsReason) {
    ASSERT_TRUE(h.Connect());
    // Taken as a path from the sets folder, this name would lead to x.json beside it, the file
    // looked for at the end.
    prompts.QueueName("../x");
    commands.SaveSet();
    ASSERT_NE(prompts.Last("tell"), nullptr);
    EXPECT_EQ(prompts.Last("tell")->text, SetNameProblem("../x"));
    EXPECT_EQ(LastSaid(), SetNameProblem("../x"));
    EXPECT_FALSE(std::filesystem::exists(h.TempPath("x.json")));
}

TEST_F(NamedSetsFixture, ApplyOffersReadableSetsAndWritesTheOneChosen) {
    ASSERT_TRUE(h.Connect());
    h.panel.ListSelect(ids::kBrakeList, 1);
    prompts.QueueName("club");
    commands.SaveSet();
    h.panel.ListSelect(ids::kBrakeList, 6);
    prompts.QueueName("race");
    commands.SaveSet();
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // folder is listed.
    std::ofstream(NamedSetPath(folder, "broken")) << "{not json";

    // Assigning drops the earlier questions while the object stays in place, so commands goes on
    // using the same prompts.
    prompts = ScriptedPrompts();
    prompts.QueueChoice(std::nullopt);
    commands.ApplySet();
    ASSERT_NE(prompts.Last("choose"), nullptr);
    const std::vector<std::string> offered = prompts.Last("choose")->choices;
    ASSERT_EQ(offered.size(), 2u);  // not the broken one
    // rfind with position 0 tests for a prefix; the time after "saved " differs from run to run.
    EXPECT_EQ(offered[0].rfind("club — kind 2 (car), saved ", 0), 0u) << offered[0];
    EXPECT_EQ(offered[1].rfind("race — kind 2 (car), saved ", 0), 0u) << offered[1];
    EXPECT_EQ(prompts.Last("choose")->text, "Choose a set:");
    h.RunExchangeTicks(100);
    EXPECT_TRUE(h.box.EscState().paramWrites.empty());  // cancelled

    prompts.QueueChoice(offered[1]);
    commands.ApplySet();
    // Saving sent nothing, so the applied set is the session's first checked write.
    ASSERT_TRUE(h.RunUntil([&] { return h.session.LastWriteCheck().serial == 1; }));
    EXPECT_EQ(h.box.EscState().params[kBrakeByte], 6);
}

TEST_F(NamedSetsFixture, ApplyWithNoSetsSaysSo) {
    ASSERT_TRUE(h.Connect());
    commands.ApplySet();
    EXPECT_EQ(prompts.Kinds(), "tell");
    EXPECT_EQ(prompts.asked[0].text, "No sets are saved yet.");
}

// Delete offers every set, the unreadable too, and removes the chosen one after a yes.
TEST_F(NamedSetsFixture, DeleteAsksAndRemovesOnlyTheOneChosen) {
    ASSERT_TRUE(h.Connect());
    prompts.QueueName("club");
    commands.SaveSet();
    std::ofstream(NamedSetPath(folder, "broken")) << "{not json";
    // No before Yes again, as the file is gone once Yes has been answered.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        prompts = ScriptedPrompts();
        said.clear();
        // The answer is the whole line offered in the list, while the question and the message
        // afterwards use the bare name.
        prompts.QueueChoice("broken — not a set this tool can read");
        prompts.QueueYes(yes);
        commands.DeleteSet();
        EXPECT_EQ(prompts.Kinds(), "choose yesno");
        EXPECT_EQ(prompts.asked[0].choices.size(), 2u);
        EXPECT_EQ(prompts.asked[1].question, Question::DeleteNamedSet);
        EXPECT_EQ(prompts.asked[1].text, "Delete set 'broken'?");
        EXPECT_EQ(std::filesystem::exists(NamedSetPath(folder, "broken")), !yes);
        // The other set must survive both rounds.
        EXPECT_TRUE(std::filesystem::exists(NamedSetPath(folder, "club")));
        EXPECT_EQ(said, yes ? std::vector<std::string>{"Deleted set 'broken'."} : std::vector<std::string>{});
    }
}

class NamedSetsOtherKind : public NamedSetsFixture {
protected:
    NamedSetsOtherKind() : NamedSetsFixture(ESC_CAR_TURBO) {}
};

TEST_F(NamedSetsOtherKind, ASetOfAnotherKindIsRefusedWithItsReason) {
    // A car set, kept as a car ESC's window would have kept it.
    {
        // A second session with a car ESC saves into this fixture's folder, and is gone before the
        // turbo ESC connects.
        SessionHarness car(EscWithKind(ESC_CAR));
        ScriptedPrompts carPrompts;
        NamedSetsCommands carCommands(car.session, car.view, carPrompts, folder, {});
        ASSERT_TRUE(car.Connect());
        carPrompts.QueueName("race");
        carCommands.SaveSet();
    }
    ASSERT_TRUE(h.Connect());
    prompts.QueueChoice("race");  // a script may answer with the bare name
    commands.ApplySet();
    ASSERT_NE(prompts.Last("tell"), nullptr);
    EXPECT_EQ(prompts.Last("tell")->text, "Set 'race' is for ESC kind 2; the connected ESC is kind 3.");
    // The wait is expected to run out: false means that no write turned up within the limit, not
    // even a late one.
    EXPECT_FALSE(h.RunUntil([&] { return !h.box.EscState().paramWrites.empty(); }, 400));
}

}  // namespace
}  // namespace quorvex::test
