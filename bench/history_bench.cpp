// What keeping the ESC's set before a write costs the thread that writes:
// one entry written atomically (flushed to disk) into a history already at
// its limit, so that each keep also prunes the oldest.  The window's thread
// waits this long once per write.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "files/settings_history.h"
#include "support/temp_folder.h"

namespace {

void BM_KeepIntoAFullHistory(benchmark::State& state) {
    quorvex::test::TempFolder folder;
    quorvex::SettingsHistoryStore store(folder.Path() + "/history");
    quorvex::ParamSet set;
    set.kind = 2;
    set.reply = {2, 1, 0, 4, 1, 2, 0, 1, 3, 0, 1};
    std::string path, error;
    for (std::size_t i = 0; i < quorvex::kHistoryLimit; ++i) store.Keep(set, quorvex::WriteCommand::Write, set.reply, path, error);
    for (auto _ : state) {
        if (!store.Keep(set, quorvex::WriteCommand::Write, set.reply, path, error)) state.SkipWithError(error.c_str());
    }
}
BENCHMARK(BM_KeepIntoAFullHistory)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
