/*
 * Plays the HID library and the link box in memory. Data reports from the tool go through
 * PassToEsc to a SimEsc byte by byte; its replies are framed into reports, queued in Impl::input
 * and collected by GetInputReportInterrupt. Scripted faults sit as fields in Impl or in the SimEsc
 * and are consulted on those paths. Time is read from the given clock and no thread runs, so a due
 * ESC swap happens with the tool's next data report, and a due replug when the notifier's hook
 * runs. One handle is open at a time, and an unplug leaves it known but dead.
 */
#include "sim/sim_link_box.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/frames.h"
#include "sim/sim_esc.h"

namespace quorvex::sim {
namespace {

// Sizes the present array, so a box number must stay below it; SetBoxCount clamps to it.
constexpr int kMaxBoxes = 8;
constexpr std::uint32_t kMaxReportData = 59;  // data bytes per report, both directions
constexpr std::uint8_t kOutputReportId = 0x02;  // tool -> box: data report
constexpr std::array<std::uint8_t, 5> kConnectReport{0xFD, 0x43, 0x4F, 0x4E, 0x4E};  // tool -> box: "CONN"
constexpr std::uint8_t kOversizeFiller = 0xA5;  // box -> tool: data bytes of the oversize report

// Reads stop at the first report that is not due, so one held back also holds up those queued
// behind it, and the order of bytes is kept.
struct QueuedReport {
    std::vector<std::uint8_t> bytes;  // one report: the box's report length
    int readsToWait = 0;              // 0: delivered by the next read
    std::uint32_t readyAtMs = 0;      // not delivered before the clock shows this
};

}  // namespace

struct SimLinkBox::Impl {
    Impl(Clock& c, const EscConfig& config) : clock(c), esc(std::make_unique<SimEsc>(c, config)) {}

    Clock& clock;
    std::unique_ptr<SimEsc> esc;
    // While false, bytes are still recorded as received but reach no ESC.
    bool escAttached = true;

    int boxCount = 1;
    std::array<bool, kMaxBoxes> present{};  // by box number
    int lastUnplugged = -1;

    HidHandle openHandle = 0;  // the tool's handle, kept after an unplug for GetString
    int openBox = -1;
    // Kept apart from openHandle: after an unplug the handle can still be closed or asked for its
    // path, while transfers fail.
    bool openAlive = false;
    HidHandle nextHandle = 0x51D0;
    std::uint32_t inputCapacity = kSimMaxReportRequest;
    std::uint16_t reportLength = kSimReportLength;
    std::uint32_t getReportMs = 0, setReportMs = 0;
    std::string lastOpenError;
    bool lastOpenBusy = false;
    std::string heldBy;  // another program holding the box, "" for none

    std::deque<QueuedReport> input;

    // These go out in front of the next reply's bytes, not as a report of their own.
    std::vector<std::uint8_t> stray;
    bool splitNext = false;
    bool ackOnePerRead = false;
    int failSends = 0;
    int failReads = 0;
    bool sendsFail = false;  // every data report to the box
    bool readsFail = false;  // every read of data reports
    // Params are loaded only if their size fits the new ESC; otherwise it keeps the set it was
    // built with.
    struct Swap {
        EscConfig config;
        std::vector<std::uint8_t> params;
    };
    std::optional<Swap> swap;  // the ESC put in place once its silent polls are over
    // With a swap: the time it happens instead, whatever the polls.
    std::optional<std::uint32_t> swapAtMs;
    std::deque<EscConfig> sequence;  // ESCs that follow the one behind the box
    int sequenceReads = 0;           // parameter reads of the current ESC last seen
    int sequencePollsAtRead = 0;     // its polls at its last parameter read
    int sequenceGapPolls = kSequenceGonePolls;
    // Once: the ESC that takes a parameter frame leaves, the next answers this much later.
    std::optional<std::uint32_t> leadMovesAfterWriteMs;
    int unplugAfterParamReplies = -1;  // -1: the box stays plugged in
    std::optional<std::uint32_t> replugAfterMs;  // after a fault's unplug
    std::optional<std::uint32_t> replugAtMs;
    int paramReplies = 0;              // parameter replies of every ESC so far

    int quickSwapPolls = -1;     // see QuickSwapAfterWrite; -1: none
    int quickSwapFrom = -1;      // the ESC's polls when it took its first parameter frame

    void AdvanceQuickSwap() {
        if (quickSwapPolls < 0 || swap) return;
        const SimLinkBox::Esc& st = esc->State();
        if (st.paramWrites.empty()) return;
        // The baseline is taken at the start of the first report after the write. With a limit of
        // 3 and 10 polls by then, the swap is set up at the start of the first report that finds
        // 13 polls or more.
        if (quickSwapFrom < 0) quickSwapFrom = st.polls;
        if (st.polls - quickSwapFrom < quickSwapPolls) return;
        esc->silentPolls = kQuickSwapSilentPolls;
        // The same config without params gives a fresh ESC of the same make, with none of the
        // settings just written.
        swap = Swap{st.config, {}};
        quickSwapPolls = -1;
    }

    // The lead moves on once the current ESC was read and then polled a while.
    void AdvanceSequence() {
        if (sequence.empty() || swap) return;
        const SimLinkBox::Esc& st = esc->State();
        // Each further parameter read restarts the dwell: a read seen at 4 polls keeps this ESC in
        // the lead until 4 + kSequenceDwellPolls.
        if (st.paramReads != sequenceReads) {
            sequenceReads = st.paramReads;
            sequencePollsAtRead = st.polls;
            return;
        }
        // An ESC whose parameters were never read is not moved on, however often it is polled.
        if (st.paramReads == 0 || st.polls - sequencePollsAtRead < kSequenceDwellPolls) return;
        esc->silentPolls = sequenceGapPolls;
        MoveOn(std::nullopt);
    }
    // The next ESC of the sequence takes the lead: after the current one's
    // silent polls, or at atMs with the current one silent until then.
    void MoveOn(std::optional<std::uint32_t> atMs) {
        // The sequence must not be empty, since front() would then be undefined; both callers
        // check this first.
        swap = Swap{sequence.front(), {}};
        swapAtMs = atMs;
        // A timed move cannot rely on counted polls, so the ESC is silenced outright. The silence
        // ends when the swap replaces the object.
        if (atMs) esc->silent = true;
        sequence.pop_front();
        // These counters belong to the ESC that leaves; the next one starts from zero.
        sequenceReads = 0;
        sequencePollsAtRead = 0;
    }
    bool SwapDue() const {
        if (!swap) return false;
        // The signed difference stays right when the 32-bit clock wraps: at 5 with a due time of
        // 0xFFFFFFFB it is 10, so the swap is due.
        if (swapAtMs) return static_cast<std::int32_t>(clock.NowMs() - *swapAtMs) >= 0;
        return esc->silentPolls == 0;
    }
    int unplugAfterBlocks = -1;  // -1: the box stays plugged in
    bool connectFails = false;
    bool openFails = false;

    bool recording = true;
    std::vector<std::uint8_t> received;
    std::vector<std::vector<std::uint8_t>> outputReports;
    std::vector<std::vector<std::uint8_t>> controlReports;

    // The index in the HID calls is a position in this list and not a box number: with boxes 0 and
    // 2 plugged in, index 1 is box 2. An unplug can therefore shift the indexes of other boxes.
    std::vector<int> Listed() const {
        std::vector<int> boxes;
        for (int b = 0; b < boxCount; ++b) {
            if (present[static_cast<std::size_t>(b)]) boxes.push_back(b);
        }
        return boxes;
    }
    // Handle 0 stands for none, and CloseOpen sets openHandle to 0, so 0 has to be ruled out by
    // itself.
    bool Alive(HidHandle handle) const { return handle != 0 && handle == openHandle && openAlive; }
    std::uint32_t ChunkSize() const {
        // Two bytes of each report go to the id and the count: a length of 33 leaves 31 data
        // bytes, while 64 is capped at 59. Lengths below 3 give 0, which also avoids the unsigned
        // subtraction wrapping.
        return reportLength >= 3 ? std::min<std::uint32_t>(kMaxReportData, reportLength - 2u) : 0;
    }

    void Enqueue(std::vector<std::uint8_t> report, int readsToWait, std::uint32_t readyAtMs = 0) {
        input.push_back(QueuedReport{std::move(report), readsToWait, readyAtMs});
        // The library's ring of input buffers: the oldest report is lost.
        while (input.size() > inputCapacity) input.pop_front();
    }

    // Frames bytes into input reports (report id, count, data, zero filler).
    void EnqueueBytes(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t to,
                      int readsToWait, std::uint32_t readyAtMs = 0) {
        const std::uint32_t chunk = ChunkSize();
        // With a chunk of 0 the loop below would never advance, so the bytes are dropped.
        if (chunk == 0) return;
        // With 130 bytes and a chunk of 59 this makes reports of 59, 59 and 12 data bytes.
        for (std::size_t at = from; at < to; at += chunk) {
            const std::size_t n = std::min<std::size_t>(chunk, to - at);
            std::vector<std::uint8_t> report(reportLength, 0x00);
            report[0] = kSimInputReportId;
            report[1] = static_cast<std::uint8_t>(n);
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), n, report.begin() + 2);
            Enqueue(std::move(report), readsToWait, readyAtMs);
        }
    }

    // A reply of the box or the ESC, with the scripted delivery faults applied.
    void QueueReply(SimReply reply) {
        std::vector<std::uint8_t> bytes = std::move(stray);
        // A moved-from vector has no guaranteed content, so it is cleared to keep the stray bytes
        // from being sent twice.
        stray.clear();
        bytes.insert(bytes.end(), reply.bytes.begin(), reply.bytes.end());
        if (reply.kind == ReplyKind::Ack && ackOnePerRead) {
            for (std::size_t i = 0; i < bytes.size(); ++i) {
                // Byte i waits for i reads: three bytes carry waits of 0, 1 and 2, and each
                // successful read lowers the remaining waits by one, so one byte comes per read.
                EnqueueBytes(bytes, i, i + 1, static_cast<int>(i));
            }
        } else if (splitNext && bytes.size() >= 2) {
            // Cleared only when a split takes place, so a one-byte reply leaves it armed for the
            // next longer one.
            splitNext = false;
            // Seven bytes split into 3 and 4, the second part held for one read.
            const std::size_t half = bytes.size() / 2;
            EnqueueBytes(bytes, 0, half, 0);
            EnqueueBytes(bytes, half, bytes.size(), 1);
        } else {
            // 0 stands for "at once", so a delayed reply is never due at 0.
            const std::uint32_t readyAt = reply.delayMs > 0 ? (clock.NowMs() + reply.delayMs) | 1u : 0;
            EnqueueBytes(bytes, 0, bytes.size(), 0, readyAt);
        }
    }

    // False when the box was pulled out before the bytes reached the ESC.
    bool PassToEsc(const std::uint8_t* data, std::uint32_t n) {
        // The swap comes before anything else, so the new ESC already gets the bytes of this
        // report.
        if (SwapDue()) {
            // Faults kept inside the SimEsc, such as its silence or store limits, go away with the
            // old object.
            esc = std::make_unique<SimEsc>(clock, swap->config);
            if (swap->params.size() == esc->State().params.size()) esc->State().params = swap->params;
            swap.reset();
            swapAtMs.reset();
        }
        // Both steps run before the bytes are passed on, so they see the counts as the previous
        // report left them. If the sequence sets up a swap, the quick swap stands back.
        AdvanceSequence();
        AdvanceQuickSwap();
        // Pulled out once the tool polls after the n-th parameter reply.
        if (unplugAfterParamReplies >= 0 && paramReplies >= unplugAfterParamReplies &&
            std::find(data, data + n, CMD_POLL) != data + n) {
            // Disarmed before the caller unplugs, so it happens once. No byte of this report is
            // recorded in received or reaches the ESC.
            unplugAfterParamReplies = -1;
            return false;
        }
        // Comparing the count before and after tells whether this report completed a parameter
        // frame, even if the frame began in an earlier report.
        const std::size_t writes = esc->State().paramWrites.size();
        std::vector<SimReply> replies;
        for (std::uint32_t i = 0; i < n; ++i) {
            if (recording) received.push_back(data[i]);
            if (escAttached) esc->Receive(data[i], replies);
        }
        const bool wrote = esc->State().paramWrites.size() > writes;
        if (leadMovesAfterWriteMs && wrote && !sequence.empty() && !swap) {
            // This only schedules the swap and silences the ESC; the replies gathered above are
            // still queued below, so the answer to the write is not lost.
            MoveOn(clock.NowMs() + *leadMovesAfterWriteMs);
            leadMovesAfterWriteMs.reset();
        }
        for (SimReply& reply : replies) {
            if (reply.kind == ReplyKind::Params) ++paramReplies;
            QueueReply(std::move(reply));
        }
        return true;
    }

    // Waiting reports are dropped too, so a later handle does not read replies meant for this one.
    void CloseOpen() {
        openHandle = 0;
        openBox = -1;
        openAlive = false;
        input.clear();
    }
};

SimLinkBox::SimLinkBox(Clock& clock, EscConfig esc) : impl_(std::make_unique<Impl>(clock, esc)) {
    // All slots are marked as present although one box is listed at first; Listed looks only at
    // those below boxCount.
    impl_->present.fill(true);
    // The hook captures this, so the object must stay at its address while the notifier can call
    // it.
    notifier_.beforeTake = [this] { ReplugWhenDue(); };
}

SimLinkBox::~SimLinkBox() = default;

// --- Topology.

void SimLinkBox::SetBoxCount(int count) {
    // A count of 12 becomes 8 and a negative one 0. All boxes count as plugged in again, and no
    // arrival or removal is posted.
    impl_->boxCount = std::clamp(count, 0, kMaxBoxes);
    impl_->present.fill(true);
    impl_->lastUnplugged = -1;
}

// The path depends on the number alone, so a box comes back under the same path after a replug.
std::string SimLinkBox::BoxPath(int box) { return "/dev/hidraw-sim" + std::to_string(box); }

void SimLinkBox::AttachEsc(const EscConfig& esc) {
    // A new object starts without the old one's faults, received frames or settings.
    impl_->esc = std::make_unique<SimEsc>(impl_->clock, esc);
    impl_->escAttached = true;
}

// The SimEsc object is kept, so its state can still be looked at through EscState.
void SimLinkBox::DetachEsc() { impl_->escAttached = false; }

void SimLinkBox::Unplug(int box) {
    // A negative number picks the last box listed; with none listed nothing happens.
    if (box < 0) {
        const std::vector<int> listed = impl_->Listed();
        if (listed.empty()) return;
        box = listed.back();
    }
    if (box >= impl_->boxCount || !impl_->present[static_cast<std::size_t>(box)]) return;
    impl_->present[static_cast<std::size_t>(box)] = false;
    impl_->lastUnplugged = box;
    // Only the box the tool has open loses its queued reports; openHandle and openBox stay for
    // Close and GetString.
    if (impl_->openBox == box && impl_->openAlive) {
        impl_->openAlive = false;
        impl_->input.clear();
        impl_->esc->DropPartialFrame();  // the stream to the ESC is cut
    }
    // Posted once the state has changed, so whoever reacts to the removal no longer finds the box
    // listed.
    notifier_.Post({DeviceEvent::Removal, BoxPath(box)});
}

void SimLinkBox::Replug(int box) {
    // A negative number means the box unplugged last. A handle from before the unplug stays dead,
    // so the tool has to open the box again.
    if (box < 0) box = impl_->lastUnplugged;
    if (box < 0 || box >= impl_->boxCount || impl_->present[static_cast<std::size_t>(box)]) return;
    impl_->present[static_cast<std::size_t>(box)] = true;
    if (impl_->lastUnplugged == box) impl_->lastUnplugged = -1;
    notifier_.Post({DeviceEvent::Arrival, BoxPath(box)});
}

void SimLinkBox::PostForeignDevice(bool arrival, const std::string& path) {
    notifier_.Post({arrival ? DeviceEvent::Arrival : DeviceEvent::Removal, path});
}

// --- Scripted faults.

void SimLinkBox::SilentForPolls(int polls) { impl_->esc->silentPolls = std::max(polls, 0); }
void SimLinkBox::SwapEscAfterSilence(int polls, const EscConfig& next, std::vector<std::uint8_t> params) {
    // The silence counts on the current ESC, and the swap follows when it has run out; with 0
    // polls it comes with the next data report.
    impl_->esc->silentPolls = std::max(polls, 0);
    impl_->swap = Impl::Swap{next, std::move(params)};
}
void SimLinkBox::QueueEscs(const std::vector<EscConfig>& next) {
    impl_->sequence.insert(impl_->sequence.end(), next.begin(), next.end());
}
void SimLinkBox::QuickSwapAfterWrite(int polls) {
    // Negative input becomes 0 because -1 is the value for "not armed"; the other poll and reply
    // counts are clamped for the same reason.
    impl_->quickSwapPolls = std::max(polls, 0);
    impl_->quickSwapFrom = -1;
}
void SimLinkBox::SetSequenceGapPolls(int polls) { impl_->sequenceGapPolls = std::max(polls, 0); }
void SimLinkBox::MoveLeadAfterWrite(std::uint32_t ms) { impl_->leadMovesAfterWriteMs = ms; }
void SimLinkBox::UnplugAfterParamReplies(int replies) {
    impl_->unplugAfterParamReplies = std::max(replies, 0);
}
void SimLinkBox::ReplugAfterFaultUnplug(std::uint32_t ms) { impl_->replugAfterMs = ms; }

void SimLinkBox::FaultUnplug() {
    // Must run while openBox still names the box, that is before CloseOpen; it also notes the box
    // as lastUnplugged for the replug.
    Unplug(impl_->openBox);
    // Only unplugs made by a fault are timed for a replug, not a plain Unplug: with 2000 ms set
    // and the clock at 5000, the box is due back at 7000.
    if (impl_->replugAfterMs) impl_->replugAtMs = impl_->clock.NowMs() + *impl_->replugAfterMs;
}

void SimLinkBox::ReplugWhenDue() {
    if (!impl_->replugAtMs || static_cast<std::int32_t>(impl_->clock.NowMs() - *impl_->replugAtMs) < 0)
        return;
    // Cleared first, so one fault leads to one replug.
    impl_->replugAtMs.reset();
    Replug();
}
int SimLinkBox::EscsToCome() const {
    // A scheduled swap has already left the sequence: of three queued ESCs, two plus the pending
    // one still make 3 until the swap is carried out.
    return static_cast<int>(impl_->sequence.size()) + (impl_->swap ? 1 : 0);
}
bool SimLinkBox::FaultPending() const {
    const Impl& d = *impl_;
    // Counted faults stop being pending once used up, while the lasting ones stay pending until
    // they are switched off.
    return d.esc->silentPolls > 0 || d.esc->silent || d.swap || !d.sequence.empty() || d.quickSwapPolls >= 0 ||
           d.leadMovesAfterWriteMs || d.unplugAfterParamReplies >= 0 || d.replugAtMs || d.failSends > 0 ||
           d.failReads > 0 || d.sendsFail || d.readsFail || !d.stray.empty();
}
void SimLinkBox::SetSilent(bool silent) { impl_->esc->silent = silent; }
void SimLinkBox::SilentAfterBlocks(int blocks) { impl_->esc->silentAfterBlocks = std::max(blocks, 0); }

void SimLinkBox::SetLoaderStepDelay(std::uint32_t delayMs) { impl_->esc->loaderStepDelayMs = delayMs; }

void SimLinkBox::InjectStrayBytes(std::vector<std::uint8_t> bytes) {
    impl_->stray.insert(impl_->stray.end(), bytes.begin(), bytes.end());
}

void SimLinkBox::SplitNextReply() { impl_->splitNext = true; }
void SimLinkBox::SetAckOneBytePerRead(bool on) { impl_->ackOnePerRead = on; }
void SimLinkBox::NextVersionReplyLength(int count) { impl_->esc->nextVersionLength = std::max(count, 0); }
void SimLinkBox::NextParamReplyLength(int count) { impl_->esc->nextParamLength = std::max(count, 0); }
// Clamped to -1 rather than 0, so that passing -1 brings back the kind's own length.
void SimLinkBox::SetParamReplyLength(int count) { impl_->esc->paramLength = std::max(count, -1); }
void SimLinkBox::UnplugAfterBlocks(int blocks) { impl_->unplugAfterBlocks = std::max(blocks, 0); }
// Changes the config of the ESC now in place: a quick swap copies that config, while an ESC from
// SwapEscAfterSilence or the sequence brings its own.
void SimLinkBox::SetUpdateResetsParams(bool on) { impl_->esc->State().config.updateResetsParams = on; }
void SimLinkBox::SetKindAfterUpdate(std::uint8_t kind) { impl_->esc->State().config.kindAfterUpdate = kind; }
void SimLinkBox::SetLoaderUntilImageCompletes(bool on) {
    impl_->esc->State().config.loaderUntilImageCompletes = on;
}
void SimLinkBox::FailNextSends(int count) { impl_->failSends = std::max(count, 0); }
void SimLinkBox::FailNextReads(int count) { impl_->failReads = std::max(count, 0); }
void SimLinkBox::SetTransfersFail(bool fail) {
    SetSendsFail(fail);
    SetReadsFail(fail);
}
void SimLinkBox::SetSendsFail(bool fail) { impl_->sendsFail = fail; }
void SimLinkBox::SetReadsFail(bool fail) { impl_->readsFail = fail; }

void SimLinkBox::InjectOversizeCountReport(std::uint8_t count) {
    const std::uint16_t length = impl_->reportLength;
    // The id and the count need two bytes.
    if (length < 2) return;
    std::vector<std::uint8_t> report(length, kOversizeFiller);
    report[0] = kSimInputReportId;
    // The count is written as given, whatever the report holds: 200 in a 64-byte report is
    // followed by just 62 filler bytes.
    report[1] = count;
    impl_->Enqueue(std::move(report), 0);
}

void SimLinkBox::SetReportLength(std::uint16_t length) {
    // Chunking follows this value as well; below 3 no data fits, and later replies are dropped in
    // EnqueueBytes.
    impl_->reportLength = length;
    impl_->input.clear();  // reports of the old length would not fit the reader's buffer
}

void SimLinkBox::SetConnectFails(bool fails) { impl_->connectFails = fails; }
void SimLinkBox::SetOpenFails(bool fails) { impl_->openFails = fails; }
void SimLinkBox::SetHeldBy(const std::string& holder) { impl_->heldBy = holder; }

void SimLinkBox::ClampStoredByte(std::size_t index, std::uint8_t max) {
    impl_->esc->storeLimits[index] = max;
}

// --- The ESC's memory.

bool SimLinkBox::LoadEscParams(const std::vector<std::uint8_t>& params) {
    SimLinkBox::Esc& esc = impl_->esc->State();
    // The size must equal that of the kind's default set; on false the ESC's settings are
    // unchanged.
    if (params.size() != DefaultParamsFor(esc.config.kind).size()) return false;
    esc.params = params;
    return true;
}

void SimLinkBox::SetEscVersion(const std::array<std::uint8_t, 5>& version) {
    impl_->esc->State().config.version = version;
}

void SimLinkBox::SetEscLoaderOnly() { impl_->esc->EnterLoaderOnly(); }

// --- Observation.

const SimLinkBox::Esc& SimLinkBox::EscState() const { return impl_->esc->State(); }
bool SimLinkBox::HasEsc() const { return impl_->escAttached; }
const std::vector<std::uint8_t>& SimLinkBox::ReceivedStream() const { return impl_->received; }
const std::vector<std::vector<std::uint8_t>>& SimLinkBox::OutputReports() const {
    return impl_->outputReports;
}
const std::vector<std::vector<std::uint8_t>>& SimLinkBox::ControlReports() const {
    return impl_->controlReports;
}
bool SimLinkBox::IsOpenByTool() const { return impl_->Alive(impl_->openHandle); }
void SimLinkBox::SetRecording(bool on) { impl_->recording = on; }
// Includes reports that are still held back or delayed, so a count above 0 does not mean the next
// read delivers one.
std::size_t SimLinkBox::PendingInputReports() const { return impl_->input.size(); }
std::uint32_t SimLinkBox::GetReportTimeoutMs() const { return impl_->getReportMs; }
std::uint32_t SimLinkBox::SetReportTimeoutMs() const { return impl_->setReportMs; }

// --- HidLibrary.

std::uint32_t SimLinkBox::GetNumHidDevices(std::uint16_t vid, std::uint16_t pid) {
    if (vid != kLinkVendorId || pid != kLinkProductId) return 0;
    return static_cast<std::uint32_t>(impl_->Listed().size());
}

HidStatus SimLinkBox::GetHidString(std::uint32_t index, std::uint16_t vid, std::uint16_t pid,
                                   std::uint8_t type, std::string& out) {
    if (vid != kLinkVendorId || pid != kLinkProductId) return kHidNotFound;
    const std::vector<int> listed = impl_->Listed();
    if (index >= listed.size()) return kHidNotFound;
    if (type != kHidPathString) return kHidCannotGetInfo;
    out = BoxPath(listed[index]);
    return kHidSuccess;
}

HidStatus SimLinkBox::Open(HidHandle& handle, std::uint32_t index, std::uint16_t vid,
                           std::uint16_t pid, std::uint32_t inputReportBuffers) {
    // Set first, so every failing path leaves the caller with 0, which no call accepts as a
    // handle.
    handle = 0;
    const std::vector<int> listed = impl_->Listed();
    if (vid != kLinkVendorId || pid != kLinkProductId || index >= listed.size()) {
        impl_->lastOpenError = "no simulated link box at index " + std::to_string(index);
        return kHidNotFound;
    }
    impl_->lastOpenBusy = false;
    // Checked before openFails, so a box that is both held and set to fail reports the holder.
    if (!impl_->heldBy.empty()) {
        impl_->lastOpenError = BoxPath(listed[index]) + ": in use by " + impl_->heldBy;
        impl_->lastOpenBusy = true;
        return kHidNotOpened;
    }
    if (impl_->openFails) {
        impl_->lastOpenError = "permission denied (simulated)";
        return kHidSystemError;
    }
    // One tool, one link: a new open replaces a handle still held.
    impl_->CloseOpen();
    // Each open gets a new number, so a handle from an earlier open is no longer accepted.
    impl_->openHandle = impl_->nextHandle++;
    impl_->openBox = listed[index];
    impl_->openAlive = true;
    // At least one buffer is kept, since with a capacity of 0 Enqueue would throw away every
    // report at once.
    impl_->inputCapacity = inputReportBuffers > 0 ? inputReportBuffers : 1;
    impl_->lastOpenError.clear();
    // Bytes left over from an earlier link must not be joined to the first frame of this one.
    impl_->esc->DropPartialFrame();
    handle = impl_->openHandle;
    return kHidSuccess;
}

bool SimLinkBox::IsOpened(HidHandle handle) { return impl_->Alive(handle); }

HidStatus SimLinkBox::Close(HidHandle handle) {
    // Compared with openHandle and not through Alive, so the tool can still close a handle whose
    // box was pulled out.
    if (handle == 0 || handle != impl_->openHandle) return kHidInvalidHandle;
    impl_->CloseOpen();
    return kHidSuccess;
}

void SimLinkBox::SetTimeouts(HidHandle handle, std::uint32_t getReportMs, std::uint32_t setReportMs) {
    if (!impl_->Alive(handle)) return;
    // The times are only stored for the observers; reads here return at once, whatever the values.
    impl_->getReportMs = getReportMs;
    impl_->setReportMs = setReportMs;
}

std::uint16_t SimLinkBox::GetOutputReportBufferLength(HidHandle handle) {
    return impl_->Alive(handle) ? impl_->reportLength : 0;
}

std::uint32_t SimLinkBox::GetMaxReportRequest(HidHandle handle) {
    return impl_->Alive(handle) ? kSimMaxReportRequest : 0;
}

HidStatus SimLinkBox::SetOutputReportInterrupt(HidHandle handle, const std::uint8_t* buffer,
                                               std::uint32_t length) {
    if (!impl_->Alive(handle)) return kHidNotOpened;
    if (buffer == nullptr || length < 2) return kHidInvalidBuffer;
    // A lasting failure is tested first, so it does not use up the counted ones. Both return
    // before recording, so a failed report is not in outputReports.
    if (impl_->sendsFail) return kHidTransferFailed;
    if (impl_->failSends > 0) {
        --impl_->failSends;
        return kHidTransferFailed;
    }
    // Pulled out as the tool sends on after the n-th acknowledgement came.
    const Esc& esc = impl_->esc->State();
    // The block count matters only while the loader has an announced image; other traffic does not
    // set off the unplug.
    const bool transferring = esc.inLoader && esc.announcedImageLength > 0;
    // With 3 blocks, the third is passed on and acknowledged; it is the report sent after that
    // which finds the box gone.
    if (impl_->unplugAfterBlocks >= 0 && transferring && esc.blocksAcked >= impl_->unplugAfterBlocks) {
        impl_->unplugAfterBlocks = -1;
        FaultUnplug();
        return kHidNotOpened;
    }
    // Recorded before the checks below, so reports that the box drops are also seen by the
    // observer.
    if (impl_->recording) impl_->outputReports.emplace_back(buffer, buffer + length);
    const std::uint32_t n = buffer[1];
    // The box drops reports of another id or with a count it cannot hold.
    if (buffer[0] != kOutputReportId || n > kMaxReportData || n + 2 > length) return kHidSuccess;
    if (!impl_->PassToEsc(buffer + 2, n)) {
        FaultUnplug();
        return kHidNotOpened;
    }
    return kHidSuccess;
}

HidStatus SimLinkBox::SetOutputReportControl(HidHandle handle, const std::uint8_t* buffer,
                                             std::uint32_t length) {
    if (!impl_->Alive(handle)) return kHidNotOpened;
    if (buffer == nullptr || length == 0) return kHidInvalidBuffer;
    if (impl_->connectFails) return kHidTransferFailed;
    if (impl_->recording) impl_->controlReports.emplace_back(buffer, buffer + length);
    // Only the leading bytes are compared, so a request padded to a longer report is accepted too.
    if (length >= kConnectReport.size() &&
        std::equal(kConnectReport.begin(), kConnectReport.end(), buffer)) {
        const auto& version = impl_->esc->State().config.linkVersion;
        // Answered from the config alone, with no byte passed to the ESC. Going through
        // QueueReply, it can still pick up stray bytes or be split.
        impl_->QueueReply(SimReply{ReplyKind::LinkVersion, {version.begin(), version.end()}});
    }
    return kHidSuccess;
}

HidStatus SimLinkBox::GetInputReportInterrupt(HidHandle handle, std::uint8_t* buffer,
                                              std::uint32_t bufferSize, std::uint32_t numReports,
                                              std::uint32_t& bytesReturned) {
    bytesReturned = 0;
    if (!impl_->Alive(handle)) return kHidNotOpened;
    if (impl_->readsFail) return kHidTransferFailed;
    // Returning here also leaves the waits of held reports as they are; a failed read does not
    // count as a read for them.
    if (impl_->failReads > 0) {
        --impl_->failReads;
        return kHidTransferFailed;  // what waits stays for the next read
    }
    const std::uint32_t length = impl_->reportLength;
    // Dividing avoids the overflow that numReports * length could have: 128 bytes hold 2 reports
    // of 64, but for 3 the quotient is 42 and the read is refused. A request for 0 reports skips
    // the division.
    if (numReports > 0 && (buffer == nullptr || bufferSize / numReports < length)) {
        return kHidInvalidBuffer;
    }
    std::uint32_t delivered = 0;
    auto& input = impl_->input;
    const std::uint32_t now = impl_->clock.NowMs();
    while (delivered < numReports && !input.empty() && input.front().readsToWait == 0 &&
           (input.front().readyAtMs == 0 || static_cast<std::int32_t>(now - input.front().readyAtMs) >= 0)) {
        const std::vector<std::uint8_t>& report = input.front().bytes;
        std::copy_n(report.begin(), std::min<std::size_t>(report.size(), length),
                    buffer + static_cast<std::size_t>(delivered) * length);
        input.pop_front();
        ++delivered;
    }
    // Lowered after the delivery, so a report with a wait of 1 comes with the next read and not
    // with this one.
    for (QueuedReport& held : input) {
        if (held.readsToWait > 0) --held.readsToWait;
    }
    bytesReturned = delivered * length;
    // A partial read is a timeout with data: 2 of 4 reports of 64 bytes return kHidTimeout and 128
    // bytes, so the caller has to look at bytesReturned as well.
    return delivered == numReports ? kHidSuccess : kHidTimeout;
}

HidStatus SimLinkBox::GetString(HidHandle handle, std::uint8_t type, std::string& out) {
    // Answers for an unplugged box too, until the handle is closed, because it does not ask
    // whether the handle is alive.
    if (handle == 0 || handle != impl_->openHandle) return kHidInvalidHandle;
    if (type != kHidPathString) return kHidCannotGetInfo;
    out = BoxPath(impl_->openBox);
    return kHidSuccess;
}


HidStatus SimLinkBox::GetHidLibraryVersion(std::uint8_t& major, std::uint8_t& minor, bool& release) {
    major = 0;
    minor = 1;
    release = true;
    return kHidSuccess;
}

// A successful Open empties this text.
std::string SimLinkBox::LastOpenError() const { return impl_->lastOpenError; }
bool SimLinkBox::LastOpenBusy() const { return impl_->lastOpenBusy; }

}  // namespace quorvex::sim
