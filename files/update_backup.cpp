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
#include "files/kind_documents.h"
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
struct Json {
    std::variant<std::monostate, long long, bool, std::string, std::shared_ptr<JsonArray>,
                 std::shared_ptr<JsonObject>>
        v;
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
    bool Parse(Json& out) {
        if (!Value(out, 0)) return false;
        Space();
        return i_ == s_.size();
    }

private:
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
        const std::string w = word;
        if (s_.compare(i_, w.size(), w) != 0) return false;
        i_ += w.size();
        return true;
    }
    bool String(std::string& out) {
        if (!Take('"')) return false;
        out.clear();
        while (i_ < s_.size() && s_[i_] != '"') {
            if (s_[i_] == '\\') {
                if (++i_ >= s_.size()) return false;
            }
            out += s_[i_++];
        }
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
            if (!Take('}')) {
                do {
                    std::string key;
                    Json value;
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
        const std::size_t start = i_;
        if (s_[i_] == '-') ++i_;
        while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
        const std::string digits = s_.substr(start, i_ - start);
        // Integers only, of modest size: fractions and exponents are no byte.
        if (digits.empty() || digits == "-" || digits.size() > 12) return false;
        if (i_ < s_.size() && (s_[i_] == '.' || s_[i_] == 'e' || s_[i_] == 'E')) return false;
        out.v = std::stoll(digits);
        return true;
    }

    const std::string& s_;
    std::size_t i_ = 0;
};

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
    if (length == 0) return false;
    reply.assign(length, 0);
    std::vector<bool> carried(length, false);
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
            for (const char* key : {spec.key, spec.turboKey}) {
                if (key != nullptr && raw.count(key) != 0) place(spec, raw[key]);
            }
        } else if (const Json* field = doc.Member(spec.key)) {
            std::vector<std::uint8_t> bytes;
            if (RawBytes(field->Member("raw"), bytes)) place(spec, bytes);
        }
    }
    return std::all_of(carried.begin(), carried.end(), [](bool c) { return c; });
}

}  // namespace

std::string BackupFolder() {
    const std::string data = UserDataFolder();
    // Joined with the platform's own separator: the path is shown to the user.
    return data.empty() ? std::string() : Utf8FromPath(PathFromUtf8(data) / "backups");
}

bool SaveUpdateBackup(const std::string& text, std::uint8_t kind, std::string& path,
                      std::string& error) {
    path.clear();
    const std::string folder = BackupFolder();
    if (folder.empty()) {
        error = "No per-user data folder is known (from " + UserDataFolderSource() +
                "), so there is no folder for the backup.";
        return false;
    }
    std::uint64_t sequence = 0;
    return SaveNumberedDocument(folder, kind, text, path, sequence, error);
}

}  // namespace quorvex

namespace quorvex {

std::string UpdateBackupText(const ParamSet& set, bool completed) {
    UpdateRecord record;
    record.completed = completed;
    record.reply = set.reply;
    record.timeUtc = UtcNowText();
    return ParamDocumentText(set, record);
}

std::string UpdateBackupText(const ParamSet& set, const UpdateRecord& update) {
    return ParamDocumentText(set, update);
}

bool ReadUpdateBackup(const std::string& path, UpdateBackup& backup, std::string& error) {
    std::string text;
    if (!ReadWholeFile(path, text, kMaxBackupBytes)) {
        error = "The file " + path + " cannot be read.";
        return false;
    }
    Json doc;
    const Json* format = nullptr;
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
    UpdateBackup read;
    read.path = path;
    read.kind = kind;
    DocumentName name;
    if (ParseDocumentName(Utf8FromPath(PathFromUtf8(path).filename()), name)) read.time = name.shownTime;
    if (const Json* version = doc.Member("esc_version"); version && version->String())
        read.version = *version->String();
    const auto member = [](const Json* record, const char* key) {
        const Json* value = record->Member(key);
        return value != nullptr && value->String() != nullptr ? *value->String() : std::string();
    };
    const std::size_t length = ParamReplyLengthFor(kind);
    const auto wholeReply = [&](const std::vector<std::uint8_t>& bytes) {
        return !bytes.empty() && (length == 0 || bytes.size() == length);
    };
    const Json* update = doc.Member("update");
    if (update != nullptr) {
        if (const Json* completed = update->Member("completed")) {
            if (const bool* b = std::get_if<bool>(&completed->v)) read.completed = *b;
        }
        read.afterVersion = member(update, "after_version");
        read.writtenBack = member(update, "written_back");
    } else if ((update = doc.Member("history")) != nullptr) {
        // A history entry: the write it was kept before, and its time.
        read.isHistory = true;
        read.command = member(update, "command");
        if (read.time.empty()) read.time = member(update, "time");
        if (const Json* kept = update->Member("before_kept")) {
            if (const bool* b = std::get_if<bool>(&kept->v)) read.beforeKept = *b;
        }
        RawBytes(update->Member("sent"), read.sent);
    }
    if (update != nullptr) {
        read.timeUtc = member(update, "time_utc");
        read.recordsAfter = !read.timeUtc.empty();
        if (const std::string local = LocalTextOfUtc(read.timeUtc); !local.empty()) read.time = local;
        std::vector<std::uint8_t> after;
        if (update->Member("after") != nullptr) {
            if (!RawBytes(update->Member("after"), after) || !wholeReply(after)) {
                error = "The file " + path + " records an incomplete set after its write.";
                return false;
            }
            read.after = std::move(after);
        }
    }
    if (!read.beforeKept) {
        // A note of a write whose set was not kept: only what came after it.
        if (!read.after) {
            error = "The file " + path + " notes a write without the set after it.";
            return false;
        }
        backup = std::move(read);
        return true;
    }
    const bool whole = update != nullptr ? RawBytes(update->Member("reply"), read.reply)
                                         : ReplyFromParameters(doc, kind, read.reply);
    if (!whole || !wholeReply(read.reply)) {
        error = "The file " + path + " does not hold every parameter byte of its ESC kind.";
        return false;
    }
    backup = std::move(read);
    return true;
}

UpdateRecord UpdateRecordOf(const UpdateBackup& backup) {
    UpdateRecord record;
    record.completed = backup.completed.value_or(false);
    record.reply = backup.reply;
    record.timeUtc = backup.timeUtc;
    record.after = backup.after;
    record.afterVersion = backup.afterVersion;
    record.writtenBack = backup.writtenBack;
    return record;
}

std::vector<UpdateBackup> UnfinishedBackups(const std::string& folder, std::uint8_t kind) {
    std::vector<std::pair<std::string, UpdateBackup>> found;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(PathFromUtf8(folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        DocumentName name;
        if (!ParseDocumentName(Utf8FromPath(it->path().filename()), name) || name.kind != kind) continue;
        UpdateBackup backup;
        std::string error;
        if (!ReadUpdateBackup(Utf8FromPath(it->path()), backup, error)) continue;
        if (backup.kind != kind || backup.completed != false || !backup.writtenBack.empty()) continue;
        found.emplace_back(name.order, std::move(backup));
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<UpdateBackup> backups;
    for (auto& [order, backup] : found) backups.push_back(std::move(backup));
    return backups;
}

}  // namespace quorvex
