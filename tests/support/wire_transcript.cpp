/*
 * Renders the harness's frames as lines of text and holds a run of them against a stored file, or
 * writes that file. A WireTranscript hooks the session's trace: each frame passes through
 * FrameLine, stamped with the harness's clock, and joins the step words in one ordered list. A
 * test hands that list to MatchesGolden, where RecordingGolden decides between overwriting the
 * file and comparing with it. The text of a line is thus the stored format itself: changing how
 * FrameLine writes makes existing transcripts differ.
 */
#include "support/wire_transcript.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/file_path.h"

namespace quorvex::test {
namespace {

// Longer frames are written as their length and hash.
constexpr std::uint32_t kLongestLiteralFrame = 32;

// Xors before multiplying, which is what makes it FNV-1a; the product wraps at 32 bits. No bytes
// at all give the start value, 811C9DC5.
std::uint32_t Fnv1a(const std::uint8_t* bytes, std::uint32_t count) {
    std::uint32_t hash = 2166136261u;
    for (std::uint32_t i = 0; i < count; ++i) hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

// A closing newline adds no empty line, so "a\nb\n" gives two lines, matching what MatchesGolden
// writes. A '\r' would stay in its line and count as a difference.
std::vector<std::string> FileLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

const char* const kRecordHint =
    "If the change on the wire is meant, write the transcripts anew from this build with "
    "QUORVEX_RECORD_GOLDEN=1 (e.g. QUORVEX_RECORD_GOLDEN=1 ctest --test-dir build -R "
    "'WireTiming|GoldenTranscript') and review the diff of tests/protocol/transcripts/.";

}  // namespace

std::string FrameLine(std::uint32_t atMs, bool outgoing, const std::uint8_t* bytes, std::uint32_t count) {
    char buffer[48];
    // The time is padded to six places, not cut: 1234 ms sent starts the line as "  1234 > ".
    std::snprintf(buffer, sizeof buffer, "%6u %c ", static_cast<unsigned>(atMs), outgoing ? '>' : '<');
    std::string line = buffer;
    // 32 bytes are still spelled out, 33 become "[33 bytes fnv ...]".
    if (count > kLongestLiteralFrame) {
        std::snprintf(buffer, sizeof buffer, "[%u bytes fnv %08X]", static_cast<unsigned>(count),
                      static_cast<unsigned>(Fnv1a(bytes, count)));
        return line + buffer;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        std::snprintf(buffer, sizeof buffer, "%s%02X", i == 0 ? "" : " ", bytes[i]);
        line += buffer;
    }
    return line;
}

WireTranscript::WireTranscript(SessionHarness& h) : h_(h) {
    // The trace keeps a pointer to this object, hence the deleted copies and the reset in the
    // destructor.
    h_.session.SetTrace([this](bool outgoing, const std::uint8_t* bytes, std::uint32_t count) {
        lines_.push_back(FrameLine(h_.clock.NowMs(), outgoing, bytes, count));
    });
}

// Needs the harness alive still, so the transcript must be destroyed before it.
WireTranscript::~WireTranscript() { h_.session.SetTrace(nullptr); }

std::string GoldenPath(const std::string& name) {
    return std::string(QUORVEX_SOURCE_DIR) + "/tests/protocol/transcripts/" + name + ".txt";
}

bool RecordingGolden() {
    const char* record = std::getenv("QUORVEX_RECORD_GOLDEN");
    return record != nullptr && std::string(record) == "1";
}

::testing::AssertionResult MatchesGolden(const std::string& name, const std::vector<std::string>& lines) {
    const std::string path = GoldenPath(name);
    if (RecordingGolden()) {
        // Binary, so that Windows writes '\n' as it is and the files are the same from each
        // platform.
        std::ofstream out(PathFromUtf8(path), std::ios::binary | std::ios::trunc);
        for (const std::string& line : lines) out << line << '\n';
        // Closing flushes, so a write that fails only then still shows in the test below.
        out.close();
        if (!out) return ::testing::AssertionFailure() << "could not write " << path;
        return ::testing::AssertionSuccess() << "recorded " << path;
    }
    std::ifstream in(PathFromUtf8(path), std::ios::binary);
    if (!in) return ::testing::AssertionFailure() << "no transcript " << path << "\n" << kRecordHint;
    std::stringstream text;
    text << in.rdbuf();
    const std::vector<std::string> expected = FileLines(text.str());
    std::size_t i = 0;
    while (i < expected.size() && i < lines.size() && expected[i] == lines[i]) ++i;
    if (i == expected.size() && i == lines.size()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << name << " differs from " << path << " first at line " << i + 1 << " (of " << expected.size()
           << " in the file, " << lines.size() << " recorded)\n  file:     "
           << (i < expected.size() ? expected[i] : "(end)") << "\n  recorded: "
           << (i < lines.size() ? lines[i] : "(end)") << "\n"
           << kRecordHint;
}

}  // namespace quorvex::test
