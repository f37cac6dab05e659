#include "app/window_options.h"

#include "backend/window_arguments.h"

namespace quorvex::app {

WindowOptions ParseWindowArguments(const QStringList& args) {
    std::vector<std::string> words;
    for (const QString& arg : args) words.push_back(arg.toStdString());
    // --help and --version are answered before Qt starts: here they are no argument of the window's.
    const WindowArguments parsed = quorvex::ParseWindowArguments(words);
    WindowOptions options;
    options.simulateKind = parsed.simulateKind;
    options.simFaults = parsed.simFaults;
    options.error = QString::fromStdString(parsed.error);
    return options;
}

std::string WindowUsage() { return quorvex::WindowUsage("~/.config/quorvex/language.ini"); }

}  // namespace quorvex::app
