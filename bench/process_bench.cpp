// bench_process --dialog PROBE --window PROBE --cli QUORVEX_CLI [--runs N]
// Whole processes, started from here with fork/exec and reaped with wait4:
//  - start-up to the window shown and peak memory (max RSS) of the real
//    window (bench_probe_quorvex) against a minimal Qt dialog
//    (bench_probe_dialog), started alternately N times on the offscreen
//    platform, medians and their ratios;
//  - the CPU time (user + system) of one `quorvex-cli --simulate 2 read`.
// Every child runs in a temporary folder holding the repository's
// language.ini, logo and pictures.  Prints tab-separated rows: label,
// figure, floor or baseline, ratio.  Asserts nothing.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct ChildResult {
    bool ok = false;
    std::string out;       // its standard output
    double cpuMs = 0;      // user + system
    double wallMs = 0;
    double maxRssKiB = 0;
};

double MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
}

ChildResult Run(const std::vector<std::string>& argv, const std::string& folder) {
    ChildResult result;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return result;
    const double t0 = MonotonicNs();
    setenv("QUORVEX_BENCH_T0_NS", std::to_string(static_cast<long long>(t0)).c_str(), 1);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        const int quiet = open("/dev/null", O_WRONLY);  // Qt's platform notes stay out of the table
        if (quiet >= 0) dup2(quiet, STDERR_FILENO);
        if (chdir(folder.c_str()) != 0) _exit(127);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(pipeFds[1]);
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) result.out.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return result;
    result.wallMs = (MonotonicNs() - t0) * 1e-6;
    result.cpuMs = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                   double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-3;
    result.maxRssKiB = double(usage.ru_maxrss);
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}

double Median(std::vector<double> values) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A folder as the window finds its data when started from the repository root.
std::string PrepareFolder() {
    std::string folder = (fs::temp_directory_path() / "quorvex-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) return {};
    const fs::path source(QUORVEX_SOURCE_DIR);
    std::error_code ec;
    fs::copy_file(source / "language.ini", fs::path(folder) / "language.ini", ec);
    fs::copy_file(source / "Halviklogo.png", fs::path(folder) / "Halviklogo.png", ec);
    fs::create_directories(fs::path(folder) / "res", ec);
    for (const auto& entry : fs::directory_iterator(source / "res", ec))
        if (entry.path().extension() == ".bmp") fs::copy_file(entry.path(), fs::path(folder) / "res" / entry.path().filename(), ec);
    return folder;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dialogProbe, windowProbe, cli;
    int runs = 10;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--dialog") == 0) dialogProbe = argv[i + 1];
        else if (std::strcmp(argv[i], "--window") == 0) windowProbe = argv[i + 1];
        else if (std::strcmp(argv[i], "--cli") == 0) cli = argv[i + 1];
        else if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
    }
    // The children start in another folder: their paths must not be relative.
    for (std::string* path : {&dialogProbe, &windowProbe, &cli})
        if (!path->empty()) *path = fs::absolute(*path).string();
    const std::string folder = PrepareFolder();
    if (folder.empty()) return 1;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);

    if (!dialogProbe.empty() && !windowProbe.empty()) {
        std::vector<double> dialogMs, windowMs, dialogRss, windowRss;
        for (int run = 0; run < runs; ++run) {
            const ChildResult d = Run({dialogProbe}, folder);
            if (d.ok) {
                dialogMs.push_back(std::strtod(d.out.c_str(), nullptr));
                dialogRss.push_back(d.maxRssKiB);
            }
            const ChildResult w = Run({windowProbe}, folder);
            if (w.ok) {
                windowMs.push_back(std::strtod(w.out.c_str(), nullptr));
                windowRss.push_back(w.maxRssKiB);
            }
        }
        if (dialogMs.empty() || windowMs.empty()) {
            std::printf("start-up to window shown, offscreen\tfailed\t-\t-\n");
        } else {
            const double dm = Median(dialogMs), wm = Median(windowMs);
            const double dr = Median(dialogRss) / 1024, wr = Median(windowRss) / 1024;
            std::printf("start-up to window shown, offscreen (median of %zu)\t%.1f ms\tQDialog %.1f ms\t%.2f\n",
                        windowMs.size(), wm, dm, wm / dm);
            std::printf("peak memory (max RSS) of that start-up\t%.1f MiB\tQDialog %.1f MiB\t%.2f\n", wr, dr, wr / dr);
        }
    }

    if (!cli.empty()) {
        std::vector<double> cpu, wall;
        for (int run = 0; run < runs; ++run) {
            const ChildResult c = Run({cli, "--simulate", "2", "read"}, folder);
            if (!c.ok) continue;
            cpu.push_back(c.cpuMs);
            wall.push_back(c.wallMs);
        }
        if (cpu.empty()) {
            std::printf("CPU of `quorvex-cli --simulate 2 read`\tfailed\t-\t-\n");
        } else {
            const double c = Median(cpu), w = Median(wall);
            std::printf("CPU of `quorvex-cli --simulate 2 read` (median of %zu)\t%.1f ms/cmd\twall %.1f ms\t%.2f\n",
                        cpu.size(), c, w, c / w);
        }
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
    return 0;
}
