// The Qt window's command line over the shared parser
// (backend/window_arguments.h) and the run's faults (backend/sim_run_faults.h).
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/sim_run_faults.h"

namespace quorvex::app {

struct WindowOptions {
    std::optional<std::uint8_t> simulateKind;
    std::vector<std::string> simFaults;
    QString error;  // empty when the arguments were understood
};

// args as QApplication::arguments() gives them (the program first).
WindowOptions ParseWindowArguments(const QStringList& args);
// The text --help prints, the faults the window takes listed from their table.
std::string WindowUsage();

using quorvex::SimRunFaults;

}  // namespace quorvex::app
