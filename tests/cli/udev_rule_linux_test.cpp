// What a user whom the link box refuses is told: the rule in place and how
// to apply it, the installed rule that is missing, or how to install one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli/udev_rule.h"
#include "tests/support/temp_folder.h"

namespace quorvex::cli {
namespace {

class UdevHint : public ::testing::Test {
protected:
    void SetUp() override {
        places_.installed = dir_ + "/usr/lib/udev/rules.d/70-quorvex.rules";
        places_.local = dir_ + "/etc/udev/rules.d/70-quorvex.rules";
    }
    static void Put(const std::string& path) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << kUdevRuleText;
    }
    test::TempFolder folder_;
    std::string dir_ = folder_.Path();
    RulePlaces places_;
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(UdevHint, InstalledRuleInPlaceIsNamedWithHowToApplyIt) {
    Put(places_.installed);
    const std::string hint = UdevFixHint(places_);
    EXPECT_TRUE(Has(hint, places_.installed)) << hint;
    EXPECT_TRUE(Has(hint, "not yet applied")) << hint;
    EXPECT_TRUE(Has(hint, "sudo udevadm trigger")) << hint;
    EXPECT_TRUE(Has(hint, "plug it in again")) << hint;
    EXPECT_FALSE(Has(hint, "tee")) << hint;  // nothing to install
}

TEST_F(UdevHint, MissingInstalledRuleIsNamedWithHowToRestoreIt) {
    const std::string hint = UdevFixHint(places_);
    EXPECT_TRUE(Has(hint, places_.installed + " is missing")) << hint;
    EXPECT_TRUE(Has(hint, "--reinstall quorvex")) << hint;
    EXPECT_TRUE(Has(hint, "udev-rule | sudo tee")) << hint;
}

TEST_F(UdevHint, RuleCopiedByHandCounts) {
    Put(places_.local);
    const std::string hint = UdevFixHint(places_);
    EXPECT_TRUE(Has(hint, places_.local + " is in place")) << hint;
    places_.installed.clear();  // a program run from the build folder
    EXPECT_TRUE(Has(UdevFixHint(places_), places_.local + " is in place"));
}

TEST_F(UdevHint, NotInstalledAndNoRuleTellsHowToInstallIt) {
    places_.installed.clear();
    const std::string hint = UdevFixHint(places_);
    EXPECT_TRUE(Has(hint, "quorvex-cli udev-rule | sudo tee /etc/udev/rules.d/70-quorvex.rules")) << hint;
    EXPECT_TRUE(Has(hint, "udevadm trigger")) << hint;
}

TEST(UdevPlaces, ProgramOutsideAnInstallationLooksOnlyInEtc) {
    // The test runs from the build folder, which holds no share/quorvex beside it.
    const RulePlaces places = CurrentRulePlaces();
    EXPECT_EQ(places.installed, "");
    EXPECT_EQ(places.local, "/etc/udev/rules.d/70-quorvex.rules");
}

}  // namespace
}  // namespace quorvex::cli
