/*
 * Forks and executes a program with pipes on its standard streams, writes its input, then drains
 * output and errors together so that neither pipe can fill up and block the child. The loop ends
 * when both streams close or the deadline passes, and only then is the child reaped and its exit
 * code taken. In the child, 126 means the setup failed and 127 that the program could not be
 * executed.
 */
#include "tests/cli/process_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>

namespace quorvex::cli::testing {

namespace {
constexpr std::chrono::seconds kProcessDeadline{60};
}  // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workDir,
                         const std::vector<std::pair<std::string, std::string>>& env,
                         const std::string& input, const ProcessSetup& setup) {
    ProcessResult result;
    // This holds for the whole test process and stays in force after the return; the child
    // inherits it, even across execv.
    std::signal(SIGPIPE, SIG_IGN);  // a child that exits without reading its input
    int inPipe[2], outPipe[2], errPipe[2];
    if (pipe(inPipe) != 0 || pipe(outPipe) != 0 || pipe(errPipe) != 0) return result;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(inPipe[0], STDIN_FILENO);
        // The first case that applies wins. In all but the last the child keeps no writer on
        // outPipe, so result.out stays empty.
        if (setup.closeStdout) {
            close(STDOUT_FILENO);
        } else if (setup.readerGone) {
            int gone[2];
            if (pipe(gone) != 0) _exit(126);
            close(gone[0]);
            dup2(gone[1], STDOUT_FILENO);
            close(gone[1]);
            // An ignored signal would stay ignored after execv, and writing to the dead pipe would
            // then fail with EPIPE instead of ending the child.
            std::signal(SIGPIPE, SIG_DFL);
        } else if (!setup.stdoutFile.empty()) {
            const int fd = ::open(setup.stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0) _exit(126);
            dup2(fd, STDOUT_FILENO);
            close(fd);
        } else {
            dup2(outPipe[1], STDOUT_FILENO);
        }
        dup2(errPipe[1], STDERR_FILENO);
        // If the child kept inPipe[1], it would hold its own input open and never see the end of
        // it.
        for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) close(fd);
        if (!workDir.empty() && chdir(workDir.c_str()) != 0) _exit(126);
        for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(inPipe[0]);
    close(outPipe[1]);
    close(errPipe[1]);
    // The input is small; write it all, then close so the child sees its end.
    if (!input.empty()) {
        [[maybe_unused]] ssize_t n = write(inPipe[1], input.data(), input.size());
    }
    close(inPipe[1]);
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    // A child that hangs (a pipe it should never have opened) is a failure,
    // not a test run that never ends.
    const auto deadline = std::chrono::steady_clock::now() + kProcessDeadline;
    int open = 2;
    bool signalled = false;
    while (open > 0) {
        // The time left shrinks with each pass and is clamped at 0, because poll takes a negative
        // timeout as waiting forever.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const int ready = poll(fds, 2, static_cast<int>(std::max<long long>(left.count(), 0)));
        if (ready == 0) {
            kill(pid, SIGKILL);
            result.timedOut = true;
            break;
        }
        if (ready < 0) break;
        for (int i = 0; i < 2; ++i) {
            // A closed writer may report POLLHUP alone; the read then returns 0 and the stream is
            // retired.
            if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP)) == 0) continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
                // The search covers everything gathered from this stream so far, so a text split
                // over two reads is still found.
                if (!signalled && !setup.signalWhen.empty() &&
                    sinks[i]->find(setup.signalWhen) != std::string::npos) {
                    kill(pid, setup.signal);
                    signalled = true;
                }
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (pollfd& fd : fds)
        if (fd.fd >= 0) close(fd.fd);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

}  // namespace quorvex::cli::testing
