// What keeping the ESC's set before a write costs the thread that writes:
// one entry written atomically (flushed to disk) into a history already at
// its limit, so that each keep also prunes the oldest.  On the caller's
// thread (the command line) that thread waits this long once per write; the
// window hands the keep to its writer thread and only pays for handing it
// over and asking after it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>

#include "files/backup_writer.h"
#include "files/settings_history.h"
#include "support/temp_folder.h"

namespace {

quorvex::ParamSet CarSet() {
    quorvex::ParamSet set;
    set.kind = 2;
    set.reply = {2, 1, 0, 4, 1, 2, 0, 1, 3, 0, 1};
    return set;
}

void Fill(quorvex::SettingsHistoryStore& store, const quorvex::ParamSet& set) {
    std::string path, error;
    for (std::size_t i = 0; i < quorvex::kHistoryLimit; ++i)
        store.Keep(set, quorvex::WriteCommand::Write, set.reply, path, error);
}

void BM_KeepIntoAFullHistory(benchmark::State& state) {
    quorvex::test::TempFolder folder;
    quorvex::SettingsHistoryStore store(folder.Path() + "/history");
    const quorvex::ParamSet set = CarSet();
    Fill(store, set);
    std::string path, error;
    for (auto _ : state) {
        if (!store.Keep(set, quorvex::WriteCommand::Write, set.reply, path, error))
            state.SkipWithError(error.c_str());
    }
}
BENCHMARK(BM_KeepIntoAFullHistory)->Unit(benchmark::kMillisecond)->UseRealTime();

// The window's thread: the keep handed to the writer thread and asked after
// once, as the first tick does; the wait for the disk is not its own.
void BM_KeepHandedToTheWriterThread(benchmark::State& state) {
    quorvex::test::TempFolder folder;
    quorvex::SettingsHistoryStore store(folder.Path() + "/history");
    const quorvex::ParamSet set = CarSet();
    Fill(store, set);
    quorvex::ThreadBackupWriter writer;
    for (auto _ : state) {
        writer.Start([&] {
            quorvex::BackupSaved saved;
            saved.ok = store.Keep(set, quorvex::WriteCommand::Write, set.reply, saved.path, saved.error);
            return saved;
        });
        std::optional<quorvex::BackupSaved> saved = writer.Poll();
        state.PauseTiming();
        writer.Finish();
        if (!saved) saved = writer.Poll();
        if (!saved || !saved->ok) state.SkipWithError("the keep failed");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_KeepHandedToTheWriterThread)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(300);

}  // namespace
