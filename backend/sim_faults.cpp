/*
 * Matches words of the form "name" or "name=argument" against one fault table and carries out what
 * the matching entry asks. Parse does the checking for all callers: it finds the entry, tests the
 * argument's form and range, and hands back its numbers. ApplySimFault then runs the callbacks
 * that act on the box, while SimFaultEffectsOf collects what the surrounding program has to do
 * itself, so a program needs both to cover the whole table. Neither reports a fault that belongs
 * to the other.
 */
#include "backend/sim_faults.h"

#include <algorithm>
#include <charconv>
#include <fstream>

#include "base/file_path.h"
#include "base/frames.h"

namespace quorvex {
namespace {

constexpr int kMaxClampIndex = 63;  // beyond any kind's parameter block

using sim::SimLinkBox;

// Each row follows the field order of SimFaultSpec: name, argument form, help, box callback, run
// callback, cliOnly and, for a list of kinds, its own callback. The lambdas must stay without
// captures, since they are stored as plain function pointers. Names have to be unique because
// Parse decides on the first match, and the row order is also the order of the help text.
const std::vector<SimFaultSpec> kFaults = {
    {"no-box", SimFaultArg::None, "no link box is attached",
     [](SimLinkBox& box, int, int) { box.SetBoxCount(0); }, nullptr, false},
    {"two-boxes", SimFaultArg::None, "two link boxes are attached",
     [](SimLinkBox& box, int, int) { box.SetBoxCount(2); }, nullptr, false},
    {"box-held", SimFaultArg::None, "another program holds the link box",
     [](SimLinkBox& box, int, int) { box.SetHeldBy("quorvex (PID 4242)"); }, nullptr, false},
    {"open-fails", SimFaultArg::None, "the link box cannot be opened",
     [](SimLinkBox& box, int, int) { box.SetOpenFails(true); }, nullptr, false},
    {"reads-fail", SimFaultArg::None,
     "the link box opens and takes the connect report, but every read from it fails",
     [](SimLinkBox& box, int, int) { box.SetReadsFail(true); }, nullptr, false},
    {"sends-fail", SimFaultArg::None,
     "the link box opens and answers the connect report, but every report sent to it fails",
     [](SimLinkBox& box, int, int) { box.SetSendsFail(true); }, nullptr, false},
    {"no-esc", SimFaultArg::None, "no ESC is behind the link box",
     [](SimLinkBox& box, int, int) { box.DetachEsc(); }, nullptr, false},
    {"silent-after-read", SimFaultArg::None, "the ESC falls silent once connected",
     nullptr, [](SimFaultEffects& effects, int, int) { effects.silentAfterRead = true; }, false},
    {"short-param-reply", SimFaultArg::None, "every parameter reply is one byte short",
     [](SimLinkBox& box, int, int) {
         // The length is worked out once, from the kind the ESC has at the moment the fault is
         // applied.
         box.SetParamReplyLength(static_cast<int>(ParamReplyLengthFor(box.EscState().config.kind)) - 1);
     }, nullptr, false},
    {"clamp-byte", SimFaultArg::ByteClamp, "the ESC stores parameter reply byte K as at most MAX",
     [](SimLinkBox& box, int index, int max) {
         // The casts lose nothing, as Parse lets through only an index of 0..63 and a maximum of
         // 0..255.
         box.ClampStoredByte(static_cast<std::size_t>(index), static_cast<std::uint8_t>(max));
     }, nullptr, false},
    {"reset-on-update", SimFaultArg::None, "a completed update resets the ESC's parameters",
     [](SimLinkBox& box, int, int) { box.SetUpdateResetsParams(true); }, nullptr, false},
    {"loader-only", SimFaultArg::None, "the ESC holds only its firmware loader until an image completes",
     [](SimLinkBox& box, int, int) { box.SetEscLoaderOnly(); }, nullptr, false},
    {"loader-until-image", SimFaultArg::None,
     "an image that begins erases the firmware and its settings: only the loader answers "
     "until an image completes",
     [](SimLinkBox& box, int, int) { box.SetLoaderUntilImageCompletes(true); }, nullptr, false},
    {"kind-after-update", SimFaultArg::Kind,
     "a completed update makes the ESC report kind K, with that kind's defaults",
     [](SimLinkBox& box, int kind, int) { box.SetKindAfterUpdate(static_cast<std::uint8_t>(kind)); },
     nullptr, false},
    {"silent-after-blocks", SimFaultArg::Count, "the ESC falls silent after N blocks of an update",
     [](SimLinkBox& box, int blocks, int) { box.SilentAfterBlocks(blocks); }, nullptr, false},
    {"unplug-after-blocks", SimFaultArg::Count, "the link box is unplugged after N blocks of an update",
     [](SimLinkBox& box, int blocks, int) { box.UnplugAfterBlocks(blocks); }, nullptr, false},
    {"grow-image", SimFaultArg::Count, "N bytes are appended to the image file once it was read",
     nullptr, [](SimFaultEffects& effects, int bytes, int) { effects.growImageBy += bytes; }, true},
    {"hold-at-block", SimFaultArg::Count,
     "the run waits in real time for a stop request once the loader acknowledged N blocks",
     nullptr, [](SimFaultEffects& effects, int blocks, int) {
         // The first hold wins: hold-at-block=3 followed by hold-at-block=8 holds at 3. Unset is
         // -1 rather than 0 because 0 is a valid count. grow-image differs, as its repeated counts
         // add up.
         if (effects.holdAtBlock < 0) effects.holdAtBlock = blocks;
     }, true},
    {"hold-after-write", SimFaultArg::None,
     "the run waits in real time for a stop request once the ESC took a parameter frame",
     nullptr, [](SimFaultEffects& effects, int, int) { effects.holdAfterWrite = true; }, true},
    {"quick-swap-after-write", SimFaultArg::Count,
     "N polls after the ESC took a parameter frame, the lead moves within 10 silent polls (far short "
     "of gone) to another ESC of its kind holding that kind's defaults",
     [](SimLinkBox& box, int polls, int) { box.QuickSwapAfterWrite(polls); }, nullptr, false},
    {"esc-sequence", SimFaultArg::Kinds,
     "after the first ESC, ESCs of these kinds follow one by one: each is left a while after "
     "it was read, then falls silent long enough to count as gone, and the next answers",
     nullptr, nullptr, false,
     [](SimLinkBox& box, const std::vector<int>& kinds) {
         // Each ESC keeps the defaults of EscConfig except for its kind. The list is built in the
         // order typed and queued in a single call.
         std::vector<sim::EscConfig> next;
         for (const int kind : kinds) {
             sim::EscConfig esc;
             esc.kind = static_cast<std::uint8_t>(kind);
             next.push_back(esc);
         }
         box.QueueEscs(next);
     }},
    {"sequence-gap", SimFaultArg::Count,
     "the ESCs of esc-sequence follow each other after N silent polls instead of 70 (fewer than "
     "52: the lead moves quicker than the ESC counts as gone)",
     [](SimLinkBox& box, int polls, int) { box.SetSequenceGapPolls(polls); }, nullptr, false},
    {"lead-moves-after-write", SimFaultArg::Count,
     "the first ESC that takes a parameter frame answers nothing more, and the next ESC of "
     "esc-sequence answers N ms after the frame",
     [](SimLinkBox& box, int ms, int) { box.MoveLeadAfterWrite(static_cast<std::uint32_t>(ms)); },
     nullptr, false},
    {"unplug-after-reads", SimFaultArg::Count,
     "the link box is unplugged at the first poll after N parameter replies (and stays out but "
     "for replug-after)",
     [](SimLinkBox& box, int replies, int) { box.UnplugAfterParamReplies(replies); }, nullptr, false},
    {"unplug-after-write", SimFaultArg::None,
     "the link box is unplugged once the ESC took a parameter frame, before its read-back",
     nullptr, [](SimFaultEffects& effects, int, int) { effects.unplugAfterWrite = true; }, true},
    {"replug-after", SimFaultArg::Count,
     "a link box that unplug-after-blocks or unplug-after-reads pulled out is plugged in again N ms later",
     [](SimLinkBox& box, int ms, int) { box.ReplugAfterFaultUnplug(static_cast<std::uint32_t>(ms)); },
     nullptr, false},
};

// A whole decimal number in [first, last), >= 0.
bool Number(const char* first, const char* last, int& value) {
    // from_chars stops at the first character that does not fit, so "12x" parses as 12 and is
    // refused only by end == last. Leading spaces and a plus sign are errors, as is a number too
    // large for int. A minus sign is accepted, hence the test of the value. After a refusal value
    // may already have been overwritten, as with "-5".
    const auto [end, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && end == last && first != last && value >= 0;
}

// "K,K,..." of kinds 1..255, at most kMaxSimKinds of them.
bool KindList(const char* begin, const char* end, std::vector<int>& kinds) {
    kinds.clear();
    // For "1,3" the first pass reads "1" and moves past the comma; the second finds no further
    // comma, so comma equals end and the list is complete. An empty piece, as in "1,,3", "1," or
    // an empty argument, is refused by Number.
    for (const char* at = begin;;) {
        const char* comma = std::find(at, end, ',');
        int kind = 0;
        // The size is tested before the push, so kind number 32 is still taken and the 33rd
        // refuses the whole list.
        if (!Number(at, comma, kind) || kind < 1 || kind > 0xFF || kinds.size() >= kMaxSimKinds)
            return false;
        kinds.push_back(kind);
        if (comma == end) return true;
        at = comma + 1;
    }
}

// The table's entry for fault with its argument's numbers (or kinds), or nullptr.
const SimFaultSpec* Parse(const std::string& fault, int& first, int& second,
                          std::vector<int>* kinds = nullptr) {
    // Without an equals sign this is npos, and substr then takes the whole word as the name.
    const std::size_t equals = fault.find('=');
    const std::string name = fault.substr(0, equals);
    for (const SimFaultSpec& spec : kFaults) {
        if (name != spec.name) continue;
        // The sign alone counts as an argument, so "no-box=" is refused although nothing follows
        // it.
        if (spec.arg == SimFaultArg::None) return equals == std::string::npos ? &spec : nullptr;
        if (equals == std::string::npos) return nullptr;
        const char* begin = fault.data() + equals + 1;
        const char* end = fault.data() + fault.size();
        if (spec.arg == SimFaultArg::Count) return Number(begin, end, first) ? &spec : nullptr;
        if (spec.arg == SimFaultArg::Kinds) {
            // Filled locally first, so the caller's list changes only when the whole argument is
            // good. first and second are left alone for this form.
            std::vector<int> list;
            if (!KindList(begin, end, list)) return nullptr;
            if (kinds) *kinds = std::move(list);
            return &spec;
        }
        if (spec.arg == SimFaultArg::Kind)
            return Number(begin, end, first) && first >= 1 && first <= 0xFF ? &spec : nullptr;
        // ByteClamp is the one form left here; a new SimFaultArg value needs its own branch above.
        // "12:200" splits into first 12 and second 200. "64:1" and "12:256" fail the range test,
        // and "1:2:3" fails because Number must use up "2:3".
        const char* colon = std::find(begin, end, ':');
        if (colon == end || !Number(begin, colon, first) || !Number(colon + 1, end, second)) return nullptr;
        return first <= kMaxClampIndex && second <= 0xFF ? &spec : nullptr;
    }
    return nullptr;
}

}  // namespace

const std::vector<SimFaultSpec>& SimFaultTable() { return kFaults; }

bool IsSimFault(const std::string& fault) {
    int first = 0, second = 0;
    return Parse(fault, first, second) != nullptr;
}

bool ApplySimFault(const std::string& fault, SimLinkBox& box) {
    int first = 0, second = 0;
    std::vector<int> kinds;
    const SimFaultSpec* spec = Parse(fault, first, second, &kinds);
    if (spec == nullptr) return false;
    // A fault that acts only on the run has neither callback: the box stays as it is and the
    // result is still true.
    if (spec->onBox) spec->onBox(box, first, second);
    if (spec->onBoxKinds) spec->onBoxKinds(box, kinds);
    return true;
}

SimFaultEffects SimFaultEffectsOf(const std::vector<std::string>& faults) {
    SimFaultEffects effects;
    for (const std::string& fault : faults) {
        int first = 0, second = 0;
        const SimFaultSpec* spec = Parse(fault, first, second);
        // Faults that do not parse are skipped without notice, so callers wanting to refuse them
        // have to ask IsSimFault first. All callbacks work on the same effects, which is how
        // repeated faults combine.
        if (spec != nullptr && spec->onRun) spec->onRun(effects, first, second);
    }
    return effects;
}

bool IsWindowSimFault(const std::string& fault) {
    int first = 0, second = 0;
    const SimFaultSpec* spec = Parse(fault, first, second);
    // The form is checked as well as the flag, so a window fault with a bad argument is refused
    // too.
    return spec != nullptr && !spec->cliOnly;
}

std::string SimFaultHelp(bool window) {
    std::string text;
    for (const SimFaultSpec& spec : kFaults) {
        if (window && spec.cliOnly) continue;
        std::string form = spec.name;
        if (spec.arg == SimFaultArg::Count) form += "=N";
        if (spec.arg == SimFaultArg::ByteClamp) form += "=K:MAX";
        if (spec.arg == SimFaultArg::Kinds) form += "=K,K,...";
        if (spec.arg == SimFaultArg::Kind) form += "=K";
        // Pads the name to 22 columns so the help texts line up: "no-box" gets 16 spaces. A longer
        // form such as "quick-swap-after-write=N", 24 characters, gets one space and pushes its
        // help to the right.
        text += "  " + form + std::string(form.size() < 22 ? 22 - form.size() : 1, ' ') + spec.help + "\n";
    }
    return text;
}

void ApplyImageFileFaults(const SimFaultEffects& effects, const std::string& path) {
    // Leaves before the stream is opened, because opening for append would create a file that does
    // not exist.
    if (effects.growImageBy <= 0) return;
    // Append mode keeps the existing bytes and adds the new ones behind them. The stream is a
    // temporary, so it is flushed and closed when this statement ends, before the caller goes on.
    std::ofstream(PathFromUtf8(path), std::ios::binary | std::ios::app)
        << std::string(static_cast<std::size_t>(effects.growImageBy), '\x5A');
}

}  // namespace quorvex
