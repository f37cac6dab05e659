/*
 * Words the difference between two parameter replies and builds the history list's change column
 * and the write-back question from it. ValuesChangeText decodes both replies with the same kind
 * and gearing limit, pairs the values by position and names those whose raw values differ.
 * HistoryRowChange compares an entry's set before the write with the one after; WriteBackQuestion
 * compares what the ESC holds now with what would be written.
 */
#include "app/presenter/history_texts.h"

#include <cctype>

#include "app/presenter/outcome_reporter.h"
#include "files/param_set.h"
#include "params/param_table.h"
#include "i18n/default_texts.h"

namespace quorvex {
namespace {

constexpr DefaultText kDefaults[] = {
    {"historyChange", "%1 %2 → %3"},
    {"historyMore", "and %1 more"},
    {"historyNoChange", "no value changed"},
    {"historyWriteBackAsk", "Write back the settings kept at %1? On the ESC this changes: %2."},
};

std::string TextOf(const LanguageFile& texts, const std::string& key) {
    return OrDefault(texts.Text(key), key, kDefaults);
}

// A caption without the number the panel puts in front ("4.Brake Force").
std::string Caption(const ParamValue& v) {
    std::string label = v.label.empty() ? v.spec->name : v.label;
    std::size_t i = 0;
    while (i < label.size() && std::isdigit(static_cast<unsigned char>(label[i]))) ++i;
    // Digits go only when a dot follows them, so a label that merely begins with a number keeps
    // it.
    if (i > 0 && i < label.size() && label[i] == '.') label.erase(0, i + 1);
    while (!label.empty() && label.front() == ' ') label.erase(0, 1);
    return label.empty() ? v.spec->name : label;
}

std::string Shown(const ParamValue& v) {
    // A negative index means the list has no item chosen, so there is no text to show.
    if (v.spec->form == ParamForm::List && v.index < 0) return "?";
    return v.text;
}

}  // namespace

std::string ValuesChangeText(const LanguageFile& texts, std::uint8_t kind,
                             const std::vector<std::uint8_t>& from, const std::vector<std::uint8_t>& to,
                             std::int32_t gearingMax, std::size_t shown) {
    const std::size_t length = ParamReplyLengthFor(kind);
    // Replies of the wrong length are turned away before decoding, and so is a kind that has no
    // reply length.
    if (length == 0 || from.size() != length || to.size() != length) return {};
    const ParamSet before = DecodeParamSet(texts, kind, from, gearingMax);
    const ParamSet after = DecodeParamSet(texts, kind, to, gearingMax);
    std::vector<std::string> changes;
    for (std::size_t i = 0; i < before.values.size() && i < after.values.size(); ++i) {
        const ParamValue& b = before.values[i];
        const ParamValue& a = after.values[i];
        // Raw values decide, not the shown texts, so two values that read alike still count as a
        // change.
        if (b.raw == a.raw) continue;
        changes.push_back(FillText(TextOf(texts, "historyChange"), {Caption(b), Shown(b), Shown(a)}));
    }
    // When the bytes differ but no decoded value does, the result is empty, which avoids claiming
    // that nothing changed.
    if (changes.empty()) return from == to ? TextOf(texts, "historyNoChange") : std::string();
    const std::string separator = texts.LangFlag() == 1 ? "；" : "; ";
    std::string text;
    for (std::size_t i = 0; i < changes.size() && i < shown; ++i)
        text += (text.empty() ? "" : separator) + changes[i];
    // With 5 changes and shown at 3, three are named and "and 2 more" follows.
    if (changes.size() > shown) {
        const long long more = static_cast<long long>(changes.size() - shown);
        std::string moreText = texts.CountText("historyMore", more);
        if (moreText.empty()) moreText = TextOf(texts, "historyMore");
        text += separator + FillText(moreText, {std::to_string(more)});
    }
    return text;
}

std::string HistoryRowChange(const LanguageFile& texts, const HistoryItem& item, std::int32_t gearingMax) {
    if (!item.readable || !item.beforeKept) return {};
    // The set read back is preferred to the one sent, since it tells what the ESC really held
    // afterwards.
    const std::vector<std::uint8_t>& after = item.after ? *item.after : item.sent;
    return ValuesChangeText(texts, item.kind, item.reply, after, gearingMax);
}

std::string WriteBackQuestion(const LanguageFile& texts, const HistoryItem& item,
                              const std::vector<std::uint8_t>& now, std::int32_t gearingMax) {
    // The same choice as in HistoryCommands::WriteBack, so the question describes the bytes that
    // call compares.
    const std::vector<std::uint8_t>& written = item.writes.empty() ? item.reply : item.writes;
    // Up to six changes are named here, against three in a list row.
    std::string change = ValuesChangeText(texts, item.kind, now, written, gearingMax, 6);
    // An empty text means the change could not be worded, and the question shows that as "?".
    if (change.empty()) change = "?";
    return FillText(TextOf(texts, "historyWriteBackAsk"), {item.time, change});
}

}  // namespace quorvex
