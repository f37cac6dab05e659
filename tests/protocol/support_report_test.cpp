/*
 * Checks the ring that keeps recent link frames, and the support report that must leave out who
 * the user is. The ring tests hand in millisecond times of their own and compare the printed
 * lines, so no real clock is involved. The report tests first try WithoutPrivateNames alone on
 * short texts, then fill a ReportFacts with paths that hold the same names and search the text
 * ComposeSupportReport makes of it.
 */
#include "protocol/support_report.h"

#include <gtest/gtest.h>

#include "protocol/frame_ring.h"

namespace quorvex {
namespace {

// The span of 1000 ms is tried first, then the limit of 3 frames. At 1302 the frame from 400 is
// 902 ms old, still within the span, so only the count can push it out.
TEST(FrameRing, KeepsTheLastMinutesAndTheNewestFrames) {
    const std::uint8_t poll[] = {0xE1, 0x00};
    FrameRing ring(1000, 3);
    ring.Add(0, true, poll, 2);
    ring.Add(400, false, poll, 1);
    ring.Add(1300, true, poll, 2);  // the frame at 0 is now older than the span
    EXPECT_EQ(ring.Lines(0), (std::vector<std::string>{"[     0.400] <- E1", "[     1.300] -> E1 00"}));
    ring.Add(1301, true, poll, 2);
    ring.Add(1302, true, poll, 2);  // four frames within the span: the oldest goes
    ASSERT_EQ(ring.Size(), 3u);
    // Lines counts from the time it is given: the frame at 1300 reads 0.000 here, but 1.300 when
    // counted from 0.
    EXPECT_EQ(ring.Lines(1300).front(), "[     0.000] -> E1 00");
}

TEST(FrameRing, SurvivesTheClockWrappingAndCutsHugeFrames) {
    const std::vector<std::uint8_t> big(600, 0xAB);
    FrameRing ring(1000, 10);
    ring.Add(0xFFFFFF00u, true, big.data(), 2);
    // The difference only comes out right modulo 2^32: 0x10 - 0xFFFFFF00 is 0x110, which is 272.
    ring.Add(0x00000010u, false, big.data(), std::uint32_t(big.size()));  // 272 ms later, past the wrap
    const std::vector<std::string> lines = ring.Lines(0xFFFFFF00u);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].rfind("[     0.272] <- AB AB", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find("... (600 bytes)"), std::string::npos);
    // A byte takes three characters, two digits and a space; the 40 leave room for the time, the
    // arrow and the note of the full size.
    EXPECT_LT(lines[1].size(), 3 * FrameRing::kMaxFrameBytes + 40);
}

TEST(SupportReport, TakesOutTheNamesThatTellWhoTheUserIs) {
    // The host name begins with the user name, so a plain search for "anna" would spoil it; names
    // must match as whole words.
    const SystemIdentity who{"Linux", "anna", "annas-laptop", "/home/anna"};
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"/home/anna/.local/share/quorvex/history/esc-kind2-n3.json",
         "~/.local/share/quorvex/history/esc-kind2-n3.json"},
        {"\"/home/anna\" and /home/anna", "\"~\" and ~"},
        {"/home/annabel/x stays", "/home/annabel/x stays"},
        {"/tmp/anna/x and user anna on annas-laptop", "/tmp/<user>/x and user <user> on <host>"},
        {"hannah and annas-laptop2 stay", "hannah and annas-laptop2 stay"},
    };
    for (const auto& c : cases) EXPECT_EQ(WithoutPrivateNames(c.text, who), c.expected) << c.text;
    // A one- or two-letter name would take letters out of every word.
    EXPECT_EQ(WithoutPrivateNames("a bo x", {"", "bo", "x", ""}), "a bo x");
}

TEST(SupportReport, HoldsEverythingAndNoPrivateName) {
    const SystemIdentity who{"Linux 6.1 x86_64", "anna", "annas-laptop", "/home/anna"};
    ReportFacts facts;
    facts.program = "quorvex 0.1.0";
    facts.libraries = {{"Qt", "6.4.2"}};
    facts.os = who.os;
    facts.boxes = {"/dev/hidraw3  link box 10c4:8468  ready"};
    facts.link = "/dev/hidraw3, version V2.01";
    facts.esc = "connected, kind 2 (car)";
    facts.settingsRead = true;
    facts.settings.kind = 2;
    facts.settings.escVersion = "V1.05";
    facts.settings.reply = {0x03, 0x02};
    ParamValue brake;
    brake.label = "4.Brake Force";
    brake.text = "62.5%";
    brake.raw = {0x04};
    facts.settings.values = {brake};
    facts.frames = {"[     0.000] -> E1"};
    HistoryItem item;
    item.ref = "12";
    item.path = "/home/anna/.local/share/quorvex/history/esc-kind2-n12.json";
    item.time = "2026-12-31 10:00:00";
    item.command = WriteCommand::Write;
    item.commandName = "write";
    item.kind = 2;
    // A home path inside free text must be shortened too, here to "~/x is cut short".
    item.problem = "/home/anna/x is cut short";
    item.readable = false;
    // Three entries above the limit, so the report has to end its list with "... and 3 older".
    facts.history = std::vector<HistoryItem>(kReportHistoryItems + 3, item);

    const std::string report = ComposeSupportReport(facts, who);
    for (const char* part : {"quorvex 0.1.0", "Qt 6.4.2", "Linux 6.1 x86_64", "/dev/hidraw3", "kind 2 (car)",
                             "4.Brake Force: 62.5%  [04]", "reply: 03 02", "-> E1", "12  2026-12-31 10:00:00",
                             "~/x is cut short", "... and 3 older"})
        EXPECT_NE(report.find(part), std::string::npos) << part << "\n" << report;
    for (const char* secret : {"/home/anna", "anna", "annas-laptop"})
        EXPECT_EQ(report.find(std::string(secret) + "/"), std::string::npos) << secret;
    EXPECT_EQ(report.find("annas-laptop"), std::string::npos);
}

}  // namespace
}  // namespace quorvex
