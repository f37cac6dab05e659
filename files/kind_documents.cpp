/*
 * Gives documents their numbered names and reads such names back. SaveNumberedDocument makes the
 * folder, takes the lock, settles the next number from both the counter file and the names
 * present, records it, and only then writes the document. ParseDocumentName splits a name into its
 * fields and builds the key that sorts it. One sequence serves all kinds in a folder, and 0 is
 * kept for names by local time.
 */
#include "files/kind_documents.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "base/atomic_file.h"
#include "base/file_path.h"
#include "files/folder_lock.h"

namespace quorvex {
namespace {

// Beside the folder, so that the folder holds documents only.
constexpr const char* kLockSuffix = ".lock";
// Both suffixes are appended to the folder string as it stands, so it must not end in a separator:
// "history" gives "history.sequence" beside the folder, "history/" would give a file inside it.
constexpr const char* kSequenceSuffix = ".sequence";
// Enough digits for any number a folder will hand out; more is no number of ours.
constexpr std::size_t kMaxDigits = 15;

bool AllDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
}

// The width is a minimum: 42 at width 6 becomes "000042", and a longer number keeps all its
// digits.
std::string Padded(std::uint64_t n, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "%0*llu", width, static_cast<unsigned long long>(n));
    return text;
}

// The highest number named in folder, 0 for none.
std::uint64_t HighestNamed(const std::string& folder) {
    // Documents of every kind count, and a name by local time adds only 0.
    std::uint64_t highest = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(PathFromUtf8(folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        DocumentName name;
        if (ParseDocumentName(Utf8FromPath(it->path().filename()), name))
            highest = std::max(highest, name.sequence);
    }
    return highest;
}

}  // namespace

// Writes name only on success. In "esc-kind7-n000042.json" the prefix takes 8 characters and the
// ending 5, which leaves "7-n000042" as the body; the minimum of 14 asks for at least one
// character between them.
bool ParseDocumentName(const std::string& fileName, DocumentName& name) {
    if (fileName.rfind("esc-kind", 0) != 0 || fileName.size() < 14 ||
        fileName.compare(fileName.size() - 5, 5, ".json") != 0)
        return false;
    const std::string body = fileName.substr(8, fileName.size() - 13);  // "<K>-..."
    const std::size_t dash = body.find('-');
    // With at most three digits atoi cannot overflow, and the test against 255 then makes the
    // value fit the uint8_t.
    if (dash == std::string::npos || !AllDigits(body.substr(0, dash)) || dash > 3) return false;
    const int kind = std::atoi(body.substr(0, dash).c_str());
    if (kind > 255) return false;
    DocumentName read;
    read.kind = static_cast<std::uint8_t>(kind);
    const std::string rest = body.substr(dash + 1);
    if (rest.size() > 1 && rest[0] == 'n') {
        const std::string digits = rest.substr(1);
        if (!AllDigits(digits) || digits.size() > kMaxDigits) return false;
        read.sequence = std::strtoull(digits.c_str(), nullptr, 10);
        if (read.sequence == 0) return false;
        // The key is compared as text, hence the fixed width: 42 becomes "1000000000000042". Keys
        // of names by local time begin with "0" and so sort first.
        read.order = "1" + Padded(read.sequence, static_cast<int>(kMaxDigits));
        name = read;
        return true;
    }
    // YYYYMMDD-HHMMSS, then -N for a second one within that second.
    if (rest.size() < 15) return false;
    const std::string stamp = rest.substr(0, 15);
    for (std::size_t k = 0; k < stamp.size(); ++k) {
        if (k == 8 ? stamp[k] != '-' : !std::isdigit(static_cast<unsigned char>(stamp[k]))) return false;
    }
    int serial = 1;
    if (rest.size() > 15) {
        const std::string suffix = rest.substr(15);
        if (suffix.size() < 2 || suffix[0] != '-' || !AllDigits(suffix.substr(1)) || suffix.size() > 7)
            return false;
        // A name without a suffix has serial 1, the same as "-1", and "-0" is lifted to it. The
        // suffix holds at most six digits, the width the key pads to.
        serial = std::max(1, std::atoi(suffix.c_str() + 1));
    }
    read.stamp = rest;
    read.shownTime = stamp.substr(0, 4) + "-" + stamp.substr(4, 2) + "-" + stamp.substr(6, 2) + " " +
                     stamp.substr(9, 2) + ":" + stamp.substr(11, 2) + ":" + stamp.substr(13, 2);
    read.order = "0" + stamp + Padded(static_cast<std::uint64_t>(serial), 6);
    name = read;
    return true;
}

bool SaveNumberedDocument(const std::string& folder, std::uint8_t kind, const std::string& text,
                          std::string& path, std::uint64_t& sequence, std::string& error) {
    path.clear();
    std::error_code ec;
    std::filesystem::create_directories(PathFromUtf8(folder), ec);
    if (ec) {
        error = "Cannot create the folder " + folder + " (" + ec.message() + ").";
        return false;
    }
    // Stays held until the function returns. Letting go before the counter is written would let
    // two processes settle on the same number.
    const FolderLock lock(folder + kLockSuffix);
    if (!lock.Held()) {
        error = lock.Error().empty() ? "Cannot lock the folder " + folder + "." : lock.Error();
        return false;
    }
    const std::string counterPath = folder + kSequenceSuffix;
    std::string counter;
    std::uint64_t last = 0;
    // Without a usable counter last stays 0 and the names alone decide. A counter of 41 beside a
    // file numbered 44 gives 45; with neither, the first number is 1.
    if (ReadWholeFile(counterPath, counter, 64)) {
        while (!counter.empty() && std::isspace(static_cast<unsigned char>(counter.back()))) counter.pop_back();
        if (AllDigits(counter) && counter.size() <= kMaxDigits) last = std::strtoull(counter.c_str(), nullptr, 10);
    }
    // A lost or damaged counter never hands out a number a file still bears.
    const std::uint64_t next = std::max(last, HighestNamed(folder)) + 1;
    // The number counts as given once the counter says so: a document that
    // fails after this leaves a gap, never a number given twice.
    if (!WriteFileAtomically(counterPath, std::to_string(next) + "\n", error)) return false;
    const std::string candidate = Utf8FromPath(
        PathFromUtf8(folder) / ("esc-kind" + std::to_string(kind) + "-n" + Padded(next, 6) + ".json"));
    bool taken = false;
    // The number is spent by now, so after a failure the next call moves on to a higher one. The
    // caller sees path empty and sequence unchanged.
    if (!WriteNewFileAtomically(candidate, text, taken, error)) {
        if (taken) error = "The file " + candidate + " is in the way of the folder's next number.";
        return false;
    }
    path = candidate;
    sequence = next;
    return true;
}

}  // namespace quorvex
