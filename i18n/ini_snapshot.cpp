#include "i18n/ini_snapshot.h"

#include "base/atomic_file.h"
#include "i18n/ini_lines.h"
#include "i18n/text_encoding.h"

#include <utility>

namespace quorvex::ini {

namespace {

// One comparison a byte: every lookup folds both of its names.
char FoldedChar(char c) {
    return static_cast<unsigned char>(c - 'A') < 26 ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Folded(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) c = FoldedChar(c);
    return folded;
}

}  // namespace

std::size_t Snapshot::FoldedHash::operator()(std::string_view name) const {
    std::size_t hash = 14695981039346656037ull;  // FNV-1a
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(FoldedChar(c));
        hash *= 1099511628211ull;
    }
    return hash;
}

bool Snapshot::FoldedEqual::operator()(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldedChar(a[i]) != FoldedChar(b[i])) return false;
    return true;
}

Snapshot Snapshot::Parse(std::string_view bytes) {
    Snapshot snapshot;
    // Entries go to the section being read; none before the first header or
    // inside a later section of a name already seen.
    Section* current = nullptr;
    ForEachLine(bytes, [&](const LineSpan&, std::string_view text) {
        std::string_view name;
        if (SectionName(text, name)) {
            const auto [at, fresh] = snapshot.sections_.try_emplace(Folded(name));
            current = nullptr;
            if (fresh) {
                auto section = std::make_shared<Section>();
                current = section.get();
                at->second = std::move(section);
            }
            return;
        }
        Entry entry;
        if (current != nullptr && ParseEntry(text, entry)) {
            current->try_emplace(Folded(entry.key), entry.value);
        }
    });
    return snapshot;
}

bool Snapshot::Load(const std::string& path) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
        sections_.clear();
        loadedBytes_.reset();
        return false;
    }
    if (loadedBytes_ && *loadedBytes_ == bytes) return true;
    *this = Parse(bytes);
    // Must follow the assignment above, which replaces loadedBytes_ with the empty one of the
    // parsed snapshot.
    loadedBytes_ = std::move(bytes);
    return true;
}

std::shared_ptr<const Snapshot> Snapshot::LoadShared(const std::string& path,
                                                     const std::shared_ptr<const Snapshot>& last) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return std::make_shared<const Snapshot>();
    if (last && last->loadedBytes_ && *last->loadedBytes_ == bytes) return last;
    auto fresh = std::make_shared<Snapshot>(Parse(bytes));
    fresh->loadedBytes_ = std::move(bytes);
    return fresh;
}

const std::string* Snapshot::Find(std::string_view section, std::string_view key) const {
    const auto s = sections_.find(section);
    if (s == sections_.end()) return nullptr;
    const auto k = s->second->find(key);
    return k == s->second->end() ? nullptr : &k->second;
}

bool Snapshot::operator==(const Snapshot& other) const {
    if (sections_.size() != other.sections_.size()) return false;
    for (const auto& [name, entries] : sections_) {
        const auto there = other.sections_.find(name);
        if (there == other.sections_.end() || !(*entries == *there->second)) return false;
    }
    return true;
}

std::shared_ptr<const Snapshot> Snapshot::WithEntry(std::string_view section, std::string_view key,
                                                    std::string value, std::string bytes) const {
    auto edited = std::make_shared<Snapshot>();
    edited->sections_ = sections_;
    std::shared_ptr<const Section>& slot = edited->sections_[Folded(section)];
    auto entries = slot ? std::make_shared<Section>(*slot) : std::make_shared<Section>();
    (*entries)[Folded(key)] = std::move(value);
    slot = std::move(entries);
    edited->loadedBytes_ = std::move(bytes);
    return edited;
}

std::string Snapshot::String(std::string_view section, std::string_view key,
                             std::string_view fallback, std::size_t room) const {
    // Without this, room - 1 would wrap to the largest size_t and nothing would be cut.
    if (room == 0) return {};
    const std::string* value = Find(section, key);
    return text::CutToCharacters(value != nullptr ? std::string_view(*value) : fallback, room - 1);
}

int Snapshot::Int(std::string_view section, std::string_view key, int fallback) const {
    const std::string* value = Find(section, key);
    return value != nullptr ? LeadingInteger(*value) : fallback;
}

}  // namespace quorvex::ini
