// Golden transcripts of the wire: every frame a session sends and every
// reply it receives, each with the clock's time, compared against a file in
// tests/protocol/transcripts/.  A change to the engine that moves a frame or
// a pause shows as the first line that differs.
//
// One line a frame: the clock in ms, '>' sent or '<' received, the bytes in
// hex; a frame longer than 32 bytes (an image block) as its length and
// FNV-1a hash.  A word on its own line starts the next step of a run.
//
// Recording: QUORVEX_RECORD_GOLDEN=1 writes every transcript a test makes
// into its file instead of comparing, from the build under test, e.g.
//     QUORVEX_RECORD_GOLDEN=1 ctest --test-dir build -R 'WireTiming|GoldenTranscript'
// then review the files' diff: it is the change on the wire.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/session_harness.h"

namespace quorvex::test {

// The line of one frame.
std::string FrameLine(std::uint32_t atMs, bool outgoing, const std::uint8_t* bytes, std::uint32_t count);

// Records the harness's wire from construction on, one line a frame, in
// place of its list of frames sent.
class WireTranscript {
public:
    explicit WireTranscript(SessionHarness& h);
    ~WireTranscript();
    WireTranscript(const WireTranscript&) = delete;
    WireTranscript& operator=(const WireTranscript&) = delete;

    // Starts the next step (a word: connect, read, ...).
    void Step(const std::string& word) { lines_.push_back(word); }
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    SessionHarness& h_;
    std::vector<std::string> lines_;
};

// The file of the transcript name.
std::string GoldenPath(const std::string& name);
// Whether QUORVEX_RECORD_GOLDEN=1 asks to write the transcripts anew.
bool RecordingGolden();
// Success when lines are the transcript's file line for line; else names the
// first line that differs and how to record anew.  When recording, writes
// the file and succeeds unless it cannot be written.
::testing::AssertionResult MatchesGolden(const std::string& name, const std::vector<std::string>& lines);

}  // namespace quorvex::test
