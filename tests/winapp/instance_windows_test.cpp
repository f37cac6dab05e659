// One window per desktop: a second start of quorvex.exe finds the running
// one by the property on its window, brings it forward and ends; the
// running one goes on.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "winapp/instance_mark_windows.h"
#include "winapp/wide_text_windows.h"

namespace {

// The program as this process can start it (a path of the build machine
// under wine: on its current drive, with backslashes).
std::wstring ProgramPath() {
    std::wstring path = quorvex::win::Widen(QUORVEX_WINDOW_EXE);
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    return path;
}

PROCESS_INFORMATION Start(const std::wstring& arguments) {
    std::wstring line = L"\"" + ProgramPath() + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
    return process;
}

void Close(PROCESS_INFORMATION& process) {
    if (process.hThread) CloseHandle(process.hThread);
    if (process.hProcess) CloseHandle(process.hProcess);
}

}  // namespace

TEST(Instance, ASecondStartBringsTheFirstForwardAndEnds) {
    ASSERT_EQ(quorvex::win::FindRunningInstance(), nullptr) << "another window runs already";
    PROCESS_INFORMATION first = Start(L"--simulate 2");
    ASSERT_NE(first.hProcess, nullptr);
    // The first marks its window once it is up; it shows within seconds.
    HWND running = nullptr;
    for (int i = 0; i < 600 && !running; ++i) {
        if (WaitForSingleObject(first.hProcess, 50) == WAIT_OBJECT_0) break;
        running = quorvex::win::FindRunningInstance();
    }
    ASSERT_NE(running, nullptr);

    PROCESS_INFORMATION second = Start(L"--simulate 3");
    ASSERT_NE(second.hProcess, nullptr);
    // A second start that stays would be a second window: it is ended, and the case fails.
    if (WaitForSingleObject(second.hProcess, 60000) != WAIT_OBJECT_0) {
        TerminateProcess(second.hProcess, 99);
        TerminateProcess(first.hProcess, 99);
        FAIL() << "the second start did not end";
    }
    DWORD code = 1;
    GetExitCodeProcess(second.hProcess, &code);
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(WaitForSingleObject(first.hProcess, 0), DWORD(WAIT_TIMEOUT));  // the first goes on
    EXPECT_EQ(quorvex::win::FindRunningInstance(), running);

    // Closed, it leaves no mark behind.
    PostMessageW(running, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(first.hProcess, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(quorvex::win::FindRunningInstance(), nullptr);
    Close(first);
    Close(second);
}
