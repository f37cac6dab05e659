#include "files/kind_documents.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "base/atomic_file.h"
#include "base/file_path.h"
#include "base/local_time.h"
#include "files/folder_lock.h"

namespace quorvex {
namespace {

// Beside the folder, so that the folder holds documents only.
constexpr const char* kLockSuffix = ".lock";
constexpr const char* kSequenceSuffix = ".sequence";
// Enough digits for any number a folder will hand out; more is no number of ours.
constexpr std::size_t kMaxDigits = 15;

bool AllDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
}

std::string Padded(std::uint64_t n, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "%0*llu", width, static_cast<unsigned long long>(n));
    return text;
}

// The highest number named in folder, 0 for none.
std::uint64_t HighestNamed(const std::string& folder) {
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

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

}  // namespace

bool ParseDocumentName(const std::string& fileName, DocumentName& name) {
    if (fileName.rfind("esc-kind", 0) != 0 || fileName.size() < 14 ||
        fileName.compare(fileName.size() - 5, 5, ".json") != 0)
        return false;
    const std::string body = fileName.substr(8, fileName.size() - 13);  // "<K>-..."
    const std::size_t dash = body.find('-');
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
    const FolderLock lock(folder + kLockSuffix);
    if (!lock.Held()) {
        error = lock.Error().empty() ? "Cannot lock the folder " + folder + "." : lock.Error();
        return false;
    }
    const std::string counterPath = folder + kSequenceSuffix;
    std::string counter;
    std::uint64_t last = 0;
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
    if (!WriteNewFileAtomically(candidate, text, taken, error)) {
        if (taken) error = "The file " + candidate + " is in the way of the folder's next number.";
        return false;
    }
    path = candidate;
    sequence = next;
    return true;
}

std::string UtcNowText() {
    const std::time_t now = std::time(nullptr);
    long long days = static_cast<long long>(now) / 86400;
    long long secs = static_cast<long long>(now) % 86400;
    if (secs < 0) {
        secs += 86400;
        days -= 1;
    }
    // Civil date from days (the inverse of DaysFromCivil).
    const long long z = days + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const long long y = static_cast<long long>(yoe) + era * 400 + (m <= 2);
    char text[40];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02lld:%02lld:%02lldZ", y, m, d, secs / 3600,
                  secs / 60 % 60, secs % 60);
    return text;
}

std::string LocalTextOfUtc(const std::string& utc) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char z = 0;
    if (utc.size() != 20 ||
        std::sscanf(utc.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &z) != 7 ||
        z != 'Z' || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60)
        return {};
    const long long seconds = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 86400 +
                              h * 3600 + mi * 60 + s;
    std::tm local{};
    char text[32] = "";
    if (!LocalTime(static_cast<std::time_t>(seconds), local) ||
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) == 0)
        return {};
    return text;
}

}  // namespace quorvex
