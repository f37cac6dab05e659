// The language choice written into an arbitrary language.ini, as choosing a
// language does: the write either refuses the file or changes that one entry,
// which a read then finds, and leaves every other entry as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/atomic_file.h"
#include "i18n/ini_file.h"
#include "i18n/ini_snapshot.h"
#include "temp_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static quorvex::fuzz::TempFile file("language.ini");
    const std::string& path = file.Write(data, size);
    const std::string_view before(reinterpret_cast<const char*>(data), size);
    const std::string value = std::to_string(size % 3);  // 0, 1 and a value no language has

    quorvex::ini::WrittenBytes bytes;
    if (!quorvex::ini::WriteString(path, "set", "lang_sel", value, &bytes)) return 0;
    std::string after;
    if (!quorvex::ReadWholeFile(path, after)) std::abort();
    if (!bytes.existed || bytes.before != before || bytes.after != after) std::abort();
    const quorvex::ini::Snapshot written = quorvex::ini::Snapshot::Parse(after);
    const std::string* stored = written.Find("set", "lang_sel");
    if (stored == nullptr || *stored != value) std::abort();
    // The entries the tool reads besides, as they were.
    const quorvex::ini::Snapshot original = quorvex::ini::Snapshot::Parse(before);
    // The language file's snapshot takes the value in memory instead of
    // parsing the file again: it must hold what that parse holds.
    if (!(*original.WithEntry("set", "lang_sel", value, after) == written)) std::abort();
    for (const char* key : {"title", "brakeitems", "readsetting"}) {
        for (const char* section : {"english", "chinese"}) {
            const std::string* was = original.Find(section, key);
            const std::string* is = written.Find(section, key);
            if ((was == nullptr) != (is == nullptr) || (was != nullptr && *was != *is)) std::abort();
        }
    }
    return 0;
}
