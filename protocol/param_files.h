// Export Data and Import Data: the list positions shown to and from a
// 15-byte parameter file.  Neither touches the exchange or sends anything.
#pragma once

#include <string>

#include "files/param_file.h"
#include "protocol/exchange_engine.h"
#include "protocol/session_context.h"
#include "protocol/session_language.h"

namespace quorvex {

class ParamFiles {
public:
    ParamFiles(SessionContext& ctx, ExchangeEngine& engine, SessionLanguage& language)
        : ctx_(ctx), engine_(engine), language_(language) {}

    // Ask for a file and go on when the host answers:
    // Asks for a file and writes shown, the positions the panel shows, to it.
    void ExportData(const ParamFile& shown);
    // Asks for a file and reads it (ImportFrom).
    void ImportData();
    // Without the dialogs and without the connection check: shown written to
    // exactly path (atomically; false with the reason in error), or the file
    // at path read and reported to be applied (Ok, or why nothing was).
    bool ExportTo(const std::string& path, const ParamFile& shown, std::string& error);
    ParamFileRead ImportFrom(const std::string& path);

private:
    // What the chosen file gets, once its dialog closed.
    void SaveChosen(const std::string& chosen, const ParamFile& shown);
    void LoadChosen(const std::string& chosen);

    SessionContext& ctx_;
    ExchangeEngine& engine_;
    SessionLanguage& language_;
};

}  // namespace quorvex
