/*
 * Turns a parsed parameter document into one flat StoredSet, whether it carries an update record,
 * a history record or neither. Fields are gathered in a local record, and the replies before and
 * after the write are checked for completeness. The caller's set is assigned only after each check
 * has passed, so a failed read leaves it as it was.
 */
#include "files/stored_set.h"

#include <utility>

#include "base/file_path.h"
#include "base/time_text.h"
#include "files/kind_documents.h"

namespace quorvex {

bool ReadStoredSet(const std::string& path, StoredSet& set, std::string& error) {
    ParamDocument doc;
    if (!ReadParamDocument(path, doc, error)) return false;
    StoredSet read;
    read.path = path;
    read.kind = doc.kind;
    read.version = doc.escVersion;
    DocumentName name;
    if (ParseDocumentName(Utf8FromPath(PathFromUtf8(path).filename()), name)) read.time = name.shownTime;
    // A length of 0 lets any non-empty reply pass; otherwise the byte count must match exactly.
    const std::size_t length = ParamReplyLengthFor(doc.kind);
    const auto wholeReply = [&](const std::vector<std::uint8_t>& bytes) {
        return !bytes.empty() && (length == 0 || bytes.size() == length);
    };
    const std::optional<std::vector<std::uint8_t>>* after = nullptr;
    if (doc.update) {
        read.completed = doc.update->completed;
        read.timeUtc = doc.update->timeUtc;
        read.afterVersion = doc.update->afterVersion;
        read.writtenBack = doc.update->writtenBack;
        after = &doc.update->after;
    } else if (doc.history) {
        // A history entry: the write it was kept before, and its time.
        read.isHistory = true;
        read.command = doc.history->command;
        // The file name's time wins here, but a time_utc that converts to local time replaces
        // either one below.
        if (read.time.empty()) read.time = doc.history->time;
        read.timeUtc = doc.history->timeUtc;
        read.beforeKept = doc.history->beforeKept;
        read.sent = doc.history->sent;
        after = &doc.history->after;
    }
    read.recordsAfter = !read.timeUtc.empty();
    if (const std::string local = LocalTextOfUtc(read.timeUtc); !local.empty()) read.time = local;
    if (after != nullptr && after->has_value()) {
        if (!wholeReply(**after)) {
            error = "The file " + path + " records an incomplete set after its write.";
            return false;
        }
        read.after = **after;
    }
    // beforeKept starts out true, so only a history entry can take this branch; its reply then
    // stays empty.
    if (!read.beforeKept) {
        // A note of a write whose set was not kept: only what came after it.
        if (!read.after) {
            error = "The file " + path + " notes a write without the set after it.";
            return false;
        }
    } else if (!DocumentReply(doc, read.reply)) {
        error = "The file " + path + " does not hold every parameter byte of its ESC kind.";
        return false;
    }
    // Moved last, because after points into doc and DocumentReply reads it.
    read.document = std::move(doc);
    set = std::move(read);
    return true;
}

}  // namespace quorvex
