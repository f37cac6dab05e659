// The files of the history of writes and of the update backups: one file a
// document, named "esc-kind<K>-n<NUMBER>.json" by a number the folder hands
// out once, under the folder's lock, and never again (the file
// "<folder>.sequence" beside it holds the last one, "<folder>.lock" is the lock).  Files named by local time
// ("esc-kind<K>-<YYYYMMDD-HHMMSS>[-N].json", written by older versions) are
// still read; they sort before every numbered one.
#pragma once

#include <cstdint>
#include <string>

namespace quorvex {

struct DocumentName {
    std::uint8_t kind = 0;
    std::uint64_t sequence = 0;  // 0 for a name by local time
    std::string stamp;           // a name by local time: "YYYYMMDD-HHMMSS" with its "-N"
    std::string shownTime;       // a name by local time: "YYYY-MM-DD HH:MM:SS"
    std::string order;           // sorts names oldest first
};

// False for a name that is neither form.
bool ParseDocumentName(const std::string& fileName, DocumentName& name);

// Creates folder when missing, takes its next number and writes text as a
// new file of that number, atomically.  True with the path and the number,
// or false with a one-sentence reason in error.
bool SaveNumberedDocument(const std::string& folder, std::uint8_t kind, const std::string& text,
                          std::string& path, std::uint64_t& sequence, std::string& error);

}  // namespace quorvex
