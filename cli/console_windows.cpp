// The Windows console prints in its own code page unless told UTF-8, and
// argv holds the arguments in the ANSI code page; the wide command line
// keeps every character of a file name.
#include <windows.h>
#include <io.h>
#include <shellapi.h>

#include <atomic>
#include <filesystem>

#include "base/file_path.h"
#include "cli/console.h"

namespace quorvex::cli {

void PrepareConsole() {
    ::SetConsoleOutputCP(CP_UTF8);
    ::SetConsoleCP(CP_UTF8);
}

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr) return std::vector<std::string>(argv + 1, argv + argc);
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i) args.push_back(Utf8FromPath(std::filesystem::path(wide[i])));
    ::LocalFree(wide);
    return args;
}

bool StdoutIsTerminal() { return ::_isatty(::_fileno(stdout)) != 0; }

namespace {

constexpr int kInterrupt = 2;   // as SIGINT
constexpr int kTerminate = 15;  // as SIGTERM
// A closing console ends the process once the handler returns: the command
// gets this long to send the abandon frame and say where things stand.
constexpr DWORD kCloseGraceMs = 3000;

std::atomic<int> stopSignal{0};

BOOL WINAPI NoteStop(DWORD event) {
    int expected = 0;
    stopSignal.compare_exchange_strong(expected,
                                       event == CTRL_C_EVENT ? kInterrupt : kTerminate);
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
        ::Sleep(kCloseGraceMs);
    return TRUE;
}

}  // namespace

void InstallStopHandlers() { ::SetConsoleCtrlHandler(NoteStop, TRUE); }

int StopSignal() { return stopSignal.load(); }

}  // namespace quorvex::cli
