// The exchange engine fed arbitrary replies: a Session against the simulated
// link box with an ESC of the kind the input chooses, on the manual clock.
// The input then runs user commands, fires timers and slips bytes in front
// of the next read at the ticks it chooses, as a confused or broken ESC (or
// a late answer) would deliver them, in every step of every command.  A run
// of timer events ends early once the exchange is at rest (polling an ESC
// that answers, nothing else to come): each further poll would be the same.
//
// One temporary folder serves the whole process: each input's session starts
// from the same language file and an empty backup folder, so inputs stay
// independent.  A folder (and an environment value) per input made every
// input allocate what it never freed, and libFuzzer then ran a leak scan
// after each one: most of the time went there.  The rest went to the disk:
// backups are kept in memory, and the folder lies in RAM where the system
// has a RAM file system, so that choosing a language (which rewrites the
// language file) and the image and import files flush nothing to a disk.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <system_error>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "base/file_path.h"
#include "base/frames.h"
#include "files/backup_writer.h"
#include "i18n/language_file.h"
#include "support/session_harness.h"
#include "support/temp_folder.h"

namespace {

using quorvex::Question;
using quorvex::test::SessionHarness;

constexpr int kMostTimerEvents = 2500;  // bounds one input's run, a whole small update included
constexpr int kConnectEvents = 200;     // a sound ESC is at rest after a handful
constexpr int kDrainEvents = 100;       // after the last operation
constexpr int kMostOps = 64;
constexpr std::size_t kLargestTestImage = 3 * 512 + 100;  // a few blocks and a short last one

enum class Op : std::uint8_t {
    Ticks, Inject, ReadSetting, SendSetting, RestoreDefaults, FirmwareUpdate, Import,
    ChooseLanguage, Answer, Unplug, Replug, kMaxValue = Replug,  // kMaxValue: for ConsumeEnum
};

quorvex::sim::EscConfig EscFromInput(FuzzedDataProvider& in) {
    quorvex::sim::EscConfig esc;
    esc.kind = in.ConsumeIntegralInRange<std::uint8_t>(0, 6);  // 1..5 and unknown kinds
    esc.updateOnly = in.ConsumeIntegralInRange(0, 15) == 0;
    esc.updateResetsParams = in.ConsumeBool();
    esc.kindAfterUpdate = in.ConsumeIntegralInRange<std::uint8_t>(0, 6);
    return esc;
}

std::vector<std::uint8_t> ImageFromInput(FuzzedDataProvider& in) {
    const int choice = in.ConsumeIntegralInRange(0, 15);
    if (choice == 0) return {};
    if (choice == 1) return std::vector<std::uint8_t>(quorvex::kMaxImageLength + 1, 0x5A);
    std::vector<std::uint8_t> image(in.ConsumeIntegralInRange<std::size_t>(1, kLargestTestImage));
    const std::vector<std::uint8_t> pattern = in.ConsumeBytes<std::uint8_t>(8);
    for (std::size_t i = 0; i < image.size(); ++i) {
        image[i] = pattern.empty() ? static_cast<std::uint8_t>(i) : pattern[i % pattern.size()];
    }
    return image;
}

// Backups that never reach a disk: each save is done once it was asked
// after `polls` times (the update waits meanwhile, as for a slow disk), and
// succeeds with a name of its own unless the input made the folder fail.
class MemoryBackups final : public quorvex::BackupWriter {
public:
    MemoryBackups(bool failing, int polls) : failing_(failing), polls_(polls) {}
    void Start(std::function<quorvex::BackupSaved()>) override {
        saved_.emplace();
        saved_->ok = !failing_;
        if (saved_->ok) {
            saved_->path = "memory/document-" + std::to_string(++count_) + ".json";
        } else {
            saved_->error = "The backup folder is full.";
        }
        asked_ = 0;
    }
    std::optional<quorvex::BackupSaved> Poll() override {
        if (!saved_ || ++asked_ < polls_) return std::nullopt;
        return std::exchange(saved_, std::nullopt);
    }
    void Run(std::function<void()>) override {}
    void Finish() override {}

private:
    bool failing_;
    int polls_;
    int asked_ = 0;
    int count_ = 0;
    std::optional<quorvex::BackupSaved> saved_;
};

// A folder in RAM when the system has one (nothing then waits for a disk),
// else in the temporary folder; removed with everything in it.
class RamFolder {
public:
    RamFolder() {
        std::error_code ec;
        const std::filesystem::path ram("/dev/shm");
        const std::filesystem::path base =
            std::filesystem::is_directory(ram, ec) ? ram : std::filesystem::temp_directory_path();
        for (unsigned n = 0;; ++n) {
            path_ = base / ("quorvex-fuzz-" + std::to_string(::getpid()) + "-" + std::to_string(n));
            if (std::filesystem::create_directory(path_, ec)) break;
            if (ec || n > 1000) {  // the base folder cannot be used: the temporary folder's helper
                path_ = quorvex::PathFromUtf8(fallback_.emplace().Path());
                break;
            }
        }
        text_ = quorvex::Utf8FromPath(path_);
    }
    ~RamFolder() {
        std::error_code ec;
        if (!fallback_) std::filesystem::remove_all(path_, ec);
    }
    const std::string& Path() const { return text_; }
    std::string File(const std::string& name) const { return text_ + "/" + name; }

private:
    std::filesystem::path path_;
    std::string text_;
    std::optional<quorvex::test::TempFolder> fallback_;
};

// The folder every input's session works in, with the repository's
// language file, read once: every session starts from that one parse, and
// a language choice keeps it, with the value written.  Removed at exit.
class SharedFolder {
public:
    SharedFolder() {
        std::ifstream in(std::string(QUORVEX_SOURCE_DIR) + "/language.ini", std::ios::binary);
        language_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        RestoreLanguage();
        parsed_.SetBaseFolder(folder_.Path());
        parsed_.Reload();
    }
    const std::string& Path() const { return folder_.Path(); }
    const quorvex::LanguageFile& Language() const { return parsed_; }
    // Puts the file back as it was (choosing a language writes lang_sel).
    void RestoreLanguage() const { quorvex::test::WriteBytes(folder_.File("language.ini"), language_); }
    // What a run left behind besides the language file: update backups, the
    // image and import files.
    void Clear() const {
        std::error_code ec;
        std::filesystem::remove_all(folder_.File("data"), ec);
        std::filesystem::remove(folder_.File("fw.hgm"), ec);
        std::filesystem::remove(folder_.File("in.cfg"), ec);
    }

private:
    RamFolder folder_;
    std::string language_;
    quorvex::LanguageFile parsed_;
};

const SharedFolder& Folder() {
    static const SharedFolder folder;
    return folder;
}

// Runs one operation; returns the timer events it fired.  languageWritten
// is set when the operation may have written the language file.
int RunOp(SessionHarness& h, FuzzedDataProvider& in, int eventsLeft, bool& languageWritten) {
    switch (in.ConsumeEnum<Op>()) {
    case Op::Ticks:
        // Polls of an exchange at rest lead nowhere: the next operation comes then.
        return h.RunTicksUntilRest(std::min(eventsLeft, in.ConsumeIntegralInRange(1, 300)));
    case Op::Inject:
        h.hid.InjectInput(in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<std::size_t>(0, 59)));
        break;
    case Op::ReadSetting:
        h.session.ReadSetting();
        break;
    case Op::SendSetting:
        h.presenter.SendSetting();
        break;
    case Op::RestoreDefaults:
        h.session.RestoreDefaults();
        break;
    case Op::FirmwareUpdate:
        // Mostly from memory, as the command line hands an image over; now
        // and then through its file, whose reading has checks of its own.
        if (in.ConsumeIntegralInRange(0, 3) == 0) {
            h.UpdateFromFile(h.WriteTempFile("fw.hgm", ImageFromInput(in)));
        } else {
            h.session.BeginFirmwareUpdateImage(ImageFromInput(in));
        }
        break;
    case Op::Import:
        h.ImportFromFile(
            h.WriteTempFile("in.cfg", in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange(13, 17))));
        break;
    case Op::ChooseLanguage:
        languageWritten = true;
        h.session.ChooseLanguage(in.ConsumeIntegralInRange<std::uint8_t>(0, 2));
        break;
    case Op::Answer:
        h.host.SetAnswer(in.ConsumeBool() ? Question::RestoreSettings : Question::UpdateWithoutBackup,
                         in.ConsumeBool());
        break;
    case Op::Unplug:
        h.box.Unplug();
        break;
    case Op::Replug:
        h.box.Replug();
        break;
    }
    return 0;
}

void RunInput(SessionHarness& h, FuzzedDataProvider& in, bool& languageWritten) {
    int events = 0;
    if (in.ConsumeBool()) {
        h.Start();  // the input drives the start-up too
    } else {
        // Started and run until the exchange is at rest: parameters read, or
        // a loader found, whose polls would only repeat.
        h.Start();
        events = h.RunTicksUntilRest(kConnectEvents);
    }
    for (int op = 0; op < kMostOps && in.remaining_bytes() > 0 && events < kMostTimerEvents; ++op) {
        events += RunOp(h, in, kMostTimerEvents - events, languageWritten);
    }
    // Whatever the input left running goes on a while with the box's own
    // replies, until it comes to rest.
    h.RunTicksUntilRest(kDrainEvents);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const SharedFolder& folder = Folder();
    bool languageWritten = false;
    {
        SessionHarness h(EscFromInput(in), folder.Path());
        h.startLanguage = folder.Language();
        h.session.SetTrace(nullptr);  // nobody reads the frames sent
        h.box.SetRecording(false);    // nor what the box received
        // A backup that fails now and then, as a full disk would, done at
        // once or after a few ticks.
        const bool failing = in.ConsumeIntegralInRange(0, 15) == 0;
        h.session.SetBackupWriter(std::make_unique<MemoryBackups>(failing, in.ConsumeIntegralInRange(0, 3)));
        RunInput(h, in, languageWritten);
    }
    if (languageWritten) folder.RestoreLanguage();
    folder.Clear();
    return 0;
}
