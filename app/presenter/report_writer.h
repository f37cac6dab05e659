// Help > Save a Report...: the window keeps the frames of its last minutes
// and writes them, with what it knows of the program, the system, the boxes
// and the ESC, to a text file the user chooses.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/presenter/prompts.h"
#include "protocol/frame_ring.h"

namespace quorvex {

class Clock;
class HidLibrary;
class Session;

class ReportWriter {
public:
    // Follows session's frames from now on; session, hid and clock outlive
    // it.  toolkit: the libraries of the view, named before the others.
    ReportWriter(Session& session, HidLibrary& hid, Clock& clock,
                 std::vector<std::pair<std::string, std::string>> toolkit);
    ~ReportWriter();
    ReportWriter(const ReportWriter&) = delete;
    ReportWriter& operator=(const ReportWriter&) = delete;

    // The report as it would be written now.
    std::string Compose() const;
    // Writes it to path, replacing the file whole; false with the reason in error.
    bool SaveTo(const std::string& path, std::string& error) const;
    // Asks for the file (first shown in folder), writes the report and
    // says how it went.
    void Save(Prompts& prompts, const std::string& folder) const;
    // The save dialog's request: a dated name in folder.
    FileDialogRequest SaveRequest(const std::string& folder) const;
    // The menu entry's caption with its access key.
    std::string EntryCaption() const;

private:
    std::string Text(const char* key) const;

    Session& session_;
    HidLibrary& hid_;
    Clock& clock_;
    std::vector<std::pair<std::string, std::string>> toolkit_;
    FrameRing ring_;
    std::uint32_t startMs_;
};

}  // namespace quorvex
