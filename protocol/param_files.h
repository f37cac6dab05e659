// Export Data and Import Data: the panel's list positions to and from a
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

    void ExportData();  // ids::kCmdExportData
    void ImportData();  // ids::kCmdImportData
    // Without the dialogs and without the connection check: the panel's
    // positions written to exactly path (atomically; false with the reason in
    // error), or the file at path applied to the panel (Ok, or why nothing was
    // applied).
    bool ExportTo(const std::string& path, std::string& error);
    ParamFileRead ImportFrom(const std::string& path);

private:
    SessionContext& ctx_;
    ExchangeEngine& engine_;
    SessionLanguage& language_;
};

}  // namespace quorvex
