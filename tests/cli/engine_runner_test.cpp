// The runner's waits: what moves the engine on while no timer runs.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "cli/engine_runner.h"
#include "cli/exit_codes.h"
#include "cli/platform_texts.h"

namespace quorvex::cli {
namespace {

// A box pulled out stops every timer; its arrival is all that can start the
// engine again, so a wait must see that notice before its time is up.
TEST(EngineRunnerWait, ABoxPluggedBackDuringAWaitIsOpenedAgainPromptly) {
    RunnerOptions options;
    options.simulateKind = 2;
    options.languageFile = std::string(QUORVEX_SOURCE_DIR) + "/language.ini";
    std::ostringstream err;
    EngineRunner runner(options, err);
    ASSERT_EQ(runner.Connect(), kExitOk) << err.str();
    sim::SimLinkBox& box = *runner.simulated();
    const EngineState& state = runner.session().State();

    box.Unplug();
    ASSERT_TRUE(runner.RunUntil([&] { return !state.linkReady; }, 1000));
    const std::uint32_t pulledAt = runner.clock().NowMs();
    bool replugged = false;
    const bool ready = runner.RunUntil(
        [&] {
            if (!replugged && runner.clock().NowMs() - pulledAt >= 500) {
                box.Replug();
                replugged = true;
            }
            return replugged && state.linkReady;
        },
        3000);
    EXPECT_TRUE(ready) << "the arrival was not noticed during the wait";
    EXPECT_LT(runner.clock().NowMs() - pulledAt, 1500u);
    EXPECT_TRUE(box.IsOpenByTool());
}

// Once the box has opened, access is settled: a box that then fails is
// named for what fails, never sent to the udev rule.
TEST(EngineRunnerLinkTexts, EachWayTheBoxFailsIsNamed) {
    struct Case {
        const char* fault;
        int exit;
        std::string says;
        const char* never;
    };
    const Case cases[] = {
        {"reads-fail", kExitNoLinkBox, "reading its answer fails", "udev"},
        {"sends-fail", kExitNoLinkBox, "sending to it fails", "no ESC"},
        // The platform's own advice: the udev rule on Linux.
        {"open-fails", kExitNoLinkBox, "cannot be opened (permission denied (simulated)); " + OpenFailureHint(),
         "reading"},
        {"no-esc", kExitNoEsc, "answers, but no ESC does", "fails"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        RunnerOptions options;
        options.simulateKind = 2;
        options.languageFile = std::string(QUORVEX_SOURCE_DIR) + "/language.ini";
        options.simFaults = {c.fault};
        std::ostringstream err;
        EngineRunner runner(options, err);
        EXPECT_EQ(runner.Connect(), c.exit);
        EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
        EXPECT_EQ(err.str().find(c.never), std::string::npos) << err.str();
    }
}

}  // namespace
}  // namespace quorvex::cli
