/*
 * Writes parameter documents under time-stamped names and reads them back into the reply bytes of
 * an ESC. SaveUpdateBackup leads to SaveKindDocument, which picks a free numbered name.
 * StampOfName turns such a name back into a time and a sort key, and both the numbering and the
 * search for the newest backup rest on that key. For reading, JsonReader builds a Json tree, from
 * which ReadUpdateBackup takes the reply out of the "update" or "history" member or has
 * ReplyFromParameters rebuild it. The caller gets a result only after the reply has passed the
 * length checks.
 */
#include "files/update_backup.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>
#include <variant>

#include "base/atomic_file.h"
#include "base/file_path.h"
#include "base/local_time.h"
#include "files/param_document_text.h"
#include "files/user_folders.h"

namespace quorvex {
namespace {

// A backup is a few kilobytes; anything far larger is no backup.
constexpr std::size_t kMaxBackupBytes = 1024 * 1024;

// Just enough JSON for reading a parameter document back: objects, arrays,
// integers, strings (escapes kept as they are: only keys and numbers
// matter), booleans and null.  Depth is bounded, so no input recurses deep.
struct Json;
using JsonObject = std::map<std::string, Json>;
using JsonArray = std::vector<Json>;
// A value of the tree; monostate stands for null and for a value not yet set. The containers sit
// behind shared_ptr because Json is still incomplete inside its own definition, so a copied Json
// shares its containers with the original. The accessors return nullptr for a value of another
// type, which lets callers test presence and type in one step.
struct Json {
    std::variant<std::monostate, long long, bool, std::string, std::shared_ptr<JsonArray>,
                 std::shared_ptr<JsonObject>>
        v;
    // The pointer leads into the map, so it holds only as long as the document does.
    const Json* Member(const std::string& key) const {
        const auto* o = std::get_if<std::shared_ptr<JsonObject>>(&v);
        if (o == nullptr) return nullptr;
        const auto it = (*o)->find(key);
        return it == (*o)->end() ? nullptr : &it->second;
    }
    const JsonArray* Array() const {
        const auto* a = std::get_if<std::shared_ptr<JsonArray>>(&v);
        return a == nullptr ? nullptr : a->get();
    }
    const long long* Number() const { return std::get_if<long long>(&v); }
    const std::string* String() const { return std::get_if<std::string>(&v); }
};

class JsonReader {
public:
    explicit JsonReader(const std::string& text) : s_(text) {}
    // The text must be one value with nothing but white space after it, so trailing text makes the
    // document invalid.
    bool Parse(Json& out) {
        if (!Value(out, 0)) return false;
        Space();
        return i_ == s_.size();
    }

private:
    // The outermost value has depth 0, so nesting is accepted up to depth 32 and refused at 33.
    static constexpr int kMaxDepth = 32;
    void Space() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
    }
    bool Take(char c) {
        Space();
        if (i_ >= s_.size() || s_[i_] != c) return false;
        ++i_;
        return true;
    }
    bool Word(const char* word) {
        // Only the letters of the word are compared. In "trueish" the rest stays unread and fails
        // the caller's check for a comma, a closing bracket or the end.
        const std::string w = word;
        if (s_.compare(i_, w.size(), w) != 0) return false;
        i_ += w.size();
        return true;
    }
    bool String(std::string& out) {
        if (!Take('"')) return false;
        out.clear();
        while (i_ < s_.size() && s_[i_] != '"') {
            // The backslash is dropped and the character after it taken literally, so an escaped
            // quote does not end the string and \n reads as the letter n.
            if (s_[i_] == '\\') {
                if (++i_ >= s_.size()) return false;
            }
            out += s_[i_++];
        }
        // True when the loop stopped at the closing quote, which is stepped over; false when the
        // text ran out first.
        return i_++ < s_.size();
    }
    bool Value(Json& out, int depth) {
        if (depth > kMaxDepth) return false;
        Space();
        if (i_ >= s_.size()) return false;
        const char c = s_[i_];
        if (c == '{') {
            ++i_;
            auto object = std::make_shared<JsonObject>();
            // An empty object is settled here. After a comma a key must follow, so a trailing
            // comma is refused.
            if (!Take('}')) {
                do {
                    std::string key;
                    Json value;
                    // A key that occurs twice keeps its last value.
                    if (!String(key) || !Take(':') || !Value(value, depth + 1)) return false;
                    (*object)[key] = std::move(value);
                } while (Take(','));
                if (!Take('}')) return false;
            }
            out.v = object;
            return true;
        }
        if (c == '[') {
            ++i_;
            auto array = std::make_shared<JsonArray>();
            if (!Take(']')) {
                do {
                    Json value;
                    if (!Value(value, depth + 1)) return false;
                    array->push_back(std::move(value));
                } while (Take(','));
                if (!Take(']')) return false;
            }
            out.v = array;
            return true;
        }
        if (c == '"') {
            std::string text;
            if (!String(text)) return false;
            out.v = std::move(text);
            return true;
        }
        if (Word("true")) return out.v = true, true;
        if (Word("false")) return out.v = false, true;
        if (Word("null")) return out.v = std::monostate{}, true;
        // Whatever matched nothing above is tried as a number; a stray character leaves digits
        // empty and is refused.
        const std::size_t start = i_;
        if (s_[i_] == '-') ++i_;
        while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
        // The sign counts among the 12 characters allowed, so the value fits a long long and stoll
        // cannot throw.
        const std::string digits = s_.substr(start, i_ - start);
        // Integers only, of modest size: fractions and exponents are no byte.
        if (digits.empty() || digits == "-" || digits.size() > 12) return false;
        if (i_ < s_.size() && (s_[i_] == '.' || s_[i_] == 'e' || s_[i_] == 'E')) return false;
        out.v = std::stoll(digits);
        return true;
    }

    // Held by reference: the text must outlive the reader.
    const std::string& s_;
    std::size_t i_ = 0;
};

// Accepts 0 to 255 only and leaves out untouched otherwise, so 256 is refused and not cut down to
// 0.
bool Byte(const Json& value, std::uint8_t& out) {
    const long long* n = value.Number();
    if (n == nullptr || *n < 0 || *n > 0xFF) return false;
    out = static_cast<std::uint8_t>(*n);
    return true;
}

// The raw bytes of an entry: one number or a list of them.
bool RawBytes(const Json* raw, std::vector<std::uint8_t>& out) {
    out.clear();
    if (raw == nullptr) return false;
    std::uint8_t b = 0;
    if (Byte(*raw, b)) {
        out.push_back(b);
        return true;
    }
    const JsonArray* items = raw->Array();
    if (items == nullptr) return false;
    // An empty list succeeds with no bytes. ReadUpdateBackup refuses the empty reply, and
    // ReplyFromParameters sees the positions as not carried.
    for (const Json& item : *items) {
        if (!Byte(item, b)) return false;
        out.push_back(b);
    }
    return true;
}

// The reply rebuilt from the parameters' raw bytes, for documents without
// "update"; false unless every byte of the kind's reply is carried.
bool ReplyFromParameters(const Json& doc, std::uint8_t kind, std::vector<std::uint8_t>& reply) {
    const std::size_t length = ParamReplyLengthFor(kind);
    // A length of 0 means the kind has no parameter reply to rebuild.
    if (length == 0) return false;
    reply.assign(length, 0);
    std::vector<bool> carried(length, false);
    // Copies a parameter's bytes to their place in the reply and marks them as carried. With
    // replyByte 4 and a ByteCount of 2, bytes[0] goes to reply[4] and bytes[1] to reply[5];
    // surplus bytes and positions beyond the reply are left out.
    const auto place = [&](const ParamSpec& spec, const std::vector<std::uint8_t>& bytes) {
        for (std::size_t b = 0; b < bytes.size() && b < static_cast<std::size_t>(ByteCount(spec)); ++b) {
            const std::size_t at = static_cast<std::size_t>(spec.replyByte) + b;
            if (at >= length) continue;
            reply[at] = bytes[b];
            carried[at] = true;
        }
    };
    std::map<std::string, std::vector<std::uint8_t>> raw;
    if (const Json* params = doc.Member("parameters"); params && params->Array()) {
        for (const Json& p : *params->Array()) {
            const Json* key = p.Member("key");
            std::vector<std::uint8_t> bytes;
            if (key && key->String() && RawBytes(p.Member("raw"), bytes)) raw[*key->String()] = bytes;
        }
    }
    for (const ParamSpec& spec : ParamsOfKind(kind)) {
        if (spec.form == ParamForm::List) {
            // A list may be stored under either of its keys, and turboKey can be null. If the
            // document holds both, the bytes under turboKey are placed last and stay.
            for (const char* key : {spec.key, spec.turboKey}) {
                if (key != nullptr && raw.count(key) != 0) place(spec, raw[key]);
            }
        } else if (const Json* field = doc.Member(spec.key)) {
            // A field is a member of the document itself, not an entry of "parameters".
            std::vector<std::uint8_t> bytes;
            if (RawBytes(field->Member("raw"), bytes)) place(spec, bytes);
        }
    }
    // The zeros filled in at the start are no data, so one position that nothing carried makes the
    // whole reply unusable.
    return std::all_of(carried.begin(), carried.end(), [](bool c) { return c; });
}

// "esc-kind2-20261216-120000-3.json": the time shown and the order key.
bool StampOfName(const std::string& name, std::string& shown, std::string& order) {
    // The search starts behind the 8 characters of "esc-kind", past the dash they contain, and
    // finds the one after the kind. The kind itself is not checked here.
    const std::size_t dash = name.find('-', 8);
    if (name.rfind("esc-kind", 0) != 0 || dash == std::string::npos || name.size() < dash + 16)
        return false;
    const std::string stamp = name.substr(dash + 1, 15);  // YYYYMMDD-HHMMSS
    for (std::size_t k = 0; k < stamp.size(); ++k) {
        if (k == 8 ? stamp[k] != '-' : !std::isdigit(static_cast<unsigned char>(stamp[k]))) return false;
    }
    shown = stamp.substr(0, 4) + "-" + stamp.substr(4, 2) + "-" + stamp.substr(6, 2) + " " +
            stamp.substr(9, 2) + ":" + stamp.substr(11, 2) + ":" + stamp.substr(13, 2);
    // The suffix -2, -3 ... of a second backup within one second sorts after it.
    std::string suffix = name.substr(dash + 16);
    const std::size_t dot = suffix.rfind(".json");
    if (dot != std::string::npos) suffix.erase(dot);
    // The name "-3.json" ends in gives 3; no suffix, or one without a number, gives 1.
    const int n = suffix.size() > 1 && suffix[0] == '-' ? std::atoi(suffix.c_str() + 1) : 1;
    char serial[16];
    // Six digits with leading zeros make text order follow the numbers: 000010 sorts after 000009,
    // where plain "10" would sort before "9".
    std::snprintf(serial, sizeof serial, "%06d", std::max(n, 1));
    order = stamp + serial;
    return true;
}

}  // namespace

std::string BackupFolder() {
    const std::string data = UserDataFolder();
    // Joined with the platform's own separator: the path is shown to the user.
    return data.empty() ? std::string() : Utf8FromPath(PathFromUtf8(data) / "backups");
}

bool KindDocumentStamp(const std::string& name, std::string& shown, std::string& order) {
    return StampOfName(name, shown, order);
}

bool SaveUpdateBackup(const std::string& text, std::uint8_t kind, std::string& path,
                      std::string& error) {
    // Cleared first, so that a failure leaves no path of an earlier call behind.
    path.clear();
    const std::string folder = BackupFolder();
    if (folder.empty()) {
        error = "No per-user data folder is known (from " + UserDataFolderSource() +
                "), so there is no folder for the backup.";
        return false;
    }
    return SaveKindDocument(folder, text, kind, path, error);
}

bool SaveKindDocument(const std::string& folder, const std::string& text, std::uint8_t kind,
                      std::string& path, std::string& error) {
    path.clear();
    std::error_code ec;
    std::filesystem::create_directories(PathFromUtf8(folder), ec);
    if (ec) {
        error = "Cannot create the folder " + folder + " (" + ec.message() + ").";
        return false;
    }
    std::tm local{};
    // The zeros remain when the local time cannot be told. They still form a stamp StampOfName
    // accepts, and one that sorts before every real date.
    char stamp[32] = "00000000-000000";
    if (LocalTime(std::time(nullptr), local)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base =
        Utf8FromPath(PathFromUtf8(folder) / ("esc-kind" + std::to_string(kind) + "-" + stamp));
    // A second document within the same second, also of another process,
    // gets a name of its own: one never replaces another.  Its number comes
    // after every number of that second in the folder, of any kind, so that a
    // name freed by pruning is not taken again by a newer document, which
    // would then sort as the oldest.
    int first = 1;
    for (std::filesystem::directory_iterator it(PathFromUtf8(folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string shown, order;
        // The first 15 characters of the key are the stamp, the rest is the number. If this second
        // already has a plain name and one ending in -3, first becomes 4.
        if (StampOfName(Utf8FromPath(it->path().filename()), shown, order) &&
            order.compare(0, 15, stamp) == 0)
            first = std::max(first, std::atoi(order.c_str() + 15) + 1);
    }
    // Another process can take a name between the scan and the write, so a taken name moves on to
    // the next number, up to 1000 tries.
    for (int n = first; n < first + 1000; ++n) {
        const std::string candidate = base + (n == 1 ? "" : "-" + std::to_string(n)) + ".json";
        bool taken = false;
        if (WriteNewFileAtomically(candidate, text, taken, error)) {
            path = candidate;
            return true;
        }
        // Any failure other than a taken name would meet the next name too, so it ends the search
        // with the error already set.
        if (!taken) return false;
    }
    error = "Every name for a document of this second in " + folder + " is taken.";
    return false;
}

}  // namespace quorvex

namespace quorvex {

std::string UpdateBackupText(const ParamSet& set, bool completed) {
    return ParamDocumentText(set, UpdateRecord{completed, set.reply});
}

bool ReadUpdateBackup(const std::string& path, UpdateBackup& backup, std::string& error) {
    std::string text;
    if (!ReadWholeFile(path, text, kMaxBackupBytes)) {
        error = "The file " + path + " cannot be read.";
        return false;
    }
    Json doc;
    const Json* format = nullptr;
    // Member gives nullptr for anything but an object, so a document that is a bare list or number
    // is refused here as well.
    if (!JsonReader(text).Parse(doc) || (format = doc.Member("format")) == nullptr ||
        format->String() == nullptr || *format->String() != kDocumentFormat) {
        error = "The file " + path + " is not a parameter document.";
        return false;
    }
    std::uint8_t kind = 0;
    const Json* kindValue = doc.Member("esc_kind");
    if (kindValue == nullptr || !Byte(*kindValue, kind)) {
        error = "The file " + path + " names no ESC kind.";
        return false;
    }
    // Everything is gathered in read and moved out at the end, so a failed call leaves the
    // caller's backup as it was.
    UpdateBackup read;
    read.path = path;
    read.kind = kind;
    std::string order;
    // The result is ignored on purpose: a file with another name leaves the time empty, and a
    // history entry then supplies its own below.
    StampOfName(Utf8FromPath(PathFromUtf8(path).filename()), read.time, order);
    const Json* update = doc.Member("update");
    if (update != nullptr) {
        if (const Json* completed = update->Member("completed")) {
            // A missing or non-boolean value leaves completed without a value, which is not the
            // same as false.
            if (const bool* b = std::get_if<bool>(&completed->v)) read.completed = *b;
        }
    } else if ((update = doc.Member("history")) != nullptr) {
        // A history entry: the write it was kept before, and its time.
        if (const Json* command = update->Member("command"); command && command->String())
            read.command = *command->String();
        if (const Json* time = update->Member("time"); time && time->String() && read.time.empty())
            read.time = *time->String();
    }
    // By now update points at the "update" or the "history" member. If either exists, its reply
    // must be good; the parameters' raw bytes do not stand in for a bad one.
    const bool whole = update != nullptr ? RawBytes(update->Member("reply"), read.reply)
                                         : ReplyFromParameters(doc, kind, read.reply);
    // For a kind without a known reply length, any reply that is not empty passes.
    if (!whole || read.reply.empty() ||
        (ParamReplyLengthFor(kind) != 0 && read.reply.size() != ParamReplyLengthFor(kind))) {
        error = "The file " + path + " does not hold every parameter byte of its ESC kind.";
        return false;
    }
    backup = std::move(read);
    return true;
}

std::optional<UpdateBackup> NewestUnfinishedBackup(const std::string& folder, std::uint8_t kind) {
    std::optional<UpdateBackup> newest;
    std::string newestOrder;
    std::error_code ec;
    // The closing dash keeps kind 1 from matching names of kind 12.
    const std::string prefix = "esc-kind" + std::to_string(kind) + "-";
    for (std::filesystem::directory_iterator it(PathFromUtf8(folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = Utf8FromPath(it->path().filename());
        std::string shown, order;
        if (name.rfind(prefix, 0) != 0 || !StampOfName(name, shown, order)) continue;
        // The key is compared before the file is read, so only files newer than the best one so
        // far are opened.
        if (newest && order <= newestOrder) continue;
        UpdateBackup backup;
        std::string error;
        if (!ReadUpdateBackup(Utf8FromPath(it->path()), backup, error)) continue;
        // An optional without a value also differs from false, so a backup that does not say
        // whether its update completed is passed over. The kind inside the document must agree
        // with the one in the name.
        if (backup.kind != kind || backup.completed != false) continue;
        newest = std::move(backup);
        newestOrder = order;
    }
    return newest;
}

}  // namespace quorvex
