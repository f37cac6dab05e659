/*
 * Holds the text of the udev rule for the link box and chooses the advice for a user whom the box
 * refuses. CurrentRulePlaces works out where the rule file would lie, and UdevFixHint looks there:
 * a file that exists only needs applying, otherwise the advice is to reinstall the package or to
 * install the rule by hand.
 */
#include "cli/udev_rule.h"

#include <filesystem>
#include <system_error>

#include "files/data_location.h"
#include "files/user_folders.h"

#ifndef QUORVEX_UDEV_FROM_BIN
// Relative to the executable's folder: /usr/bin leads to /usr/lib/udev/rules.d. A build with
// another layout can define its own value.
#define QUORVEX_UDEV_FROM_BIN "../lib/udev/rules.d"
#endif

namespace quorvex::cli {
namespace {

// kInstallHint spells out the same file name, so the two must change together.
constexpr const char* kRuleFile = "70-quorvex.rules";

const char* const kInstallHint =
    "install the udev rule with `quorvex-cli udev-rule | sudo tee "
    "/etc/udev/rules.d/70-quorvex.rules && sudo udevadm control --reload-rules && "
    "sudo udevadm trigger`, then unplug the box and plug it in again";

bool IsFile(const std::string& path) {
    std::error_code error;
    // A path that cannot be examined counts as no file instead of throwing.
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

}  // namespace

// Either rule is enough by itself: the first matches the USB ids of a parent device, the second
// the name the kernel gives the HID device. udev compares case, hence the lower-case ids in one
// and upper-case ids in the other.
const char* const kUdevRuleText =
    "# Quorvex link box (USB HID 10c4:8468): access for the logged-in user.\n"
    "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"10c4\", ATTRS{idProduct}==\"8468\", "
    "TAG+=\"uaccess\"\n"
    "SUBSYSTEM==\"hidraw\", KERNELS==\"0003:10C4:8468.*\", TAG+=\"uaccess\"\n";

RulePlaces CurrentRulePlaces() {
    RulePlaces places;
    places.local = std::string("/etc/udev/rules.d/") + kRuleFile;
    const std::string bin = ExecutableFolder();
    const std::string data = InstalledDataFolder(bin);
    // The language file is the sign of a real installation. Without it installed stays empty, and
    // the hint does not suggest reinstalling a package.
    if (!data.empty() && IsFile(data + "/language.ini")) {
        places.installed =
            (std::filesystem::path(bin) / QUORVEX_UDEV_FROM_BIN / kRuleFile).lexically_normal().string();
    }
    return places;
}

std::string UdevFixHint(const RulePlaces& places) {
    // The installed rule comes first, so it is the one named when both exist; an empty place is
    // skipped by IsFile.
    for (const std::string& rule : {places.installed, places.local}) {
        if (!IsFile(rule)) continue;
        // The rule acts when the box appears: a box plugged in before it came
        // keeps root-only access until udev sees it again.
        return "the udev rule " + rule +
               " is in place but not yet applied to this box: run `sudo udevadm trigger` or "
               "unplug the box and plug it in again (the rule opens the box to the user "
               "logged in at this computer, not over ssh)";
    }
    if (!places.installed.empty()) {
        return "the udev rule " + places.installed +
               " is missing: reinstall the package (`sudo apt-get install --reinstall quorvex`) "
               "or " + kInstallHint;
    }
    return kInstallHint;
}

std::string UdevFixHint() { return UdevFixHint(CurrentRulePlaces()); }

}  // namespace quorvex::cli
