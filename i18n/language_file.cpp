#include "i18n/language_file.h"

#include "i18n/ini_file.h"

namespace quorvex {

namespace {
constexpr const char* kFileName = "language.ini";
constexpr const char* kSetSection = "set";
constexpr const char* kLangSelKey = "lang_sel";
}  // namespace

void LanguageFile::SetBaseFolder(const std::string& baseFolder) {
    if (!baseFolder.empty() && baseFolder.back() == '/') {
        path_ = baseFolder + kFileName;
    } else {
        path_ = baseFolder + "/" + kFileName;
    }
    loaded_ = false;  // another file
}

void LanguageFile::SetFallbackFile(const std::string& path) {
    fallbackPath_ = path;
    loaded_ = false;
}

void LanguageFile::Reload() { LoadFiles(); }

void LanguageFile::LoadFiles() const {
    texts_ = ini::Snapshot::LoadShared(path_, texts_);
    if (fallbackPath_.empty()) {
        // One empty snapshot for all: what was built from the files stays
        // of use while neither changed.
        static const std::shared_ptr<const ini::Snapshot> kNoFallback = std::make_shared<const ini::Snapshot>();
        fallback_ = kNoFallback;
    } else {
        fallback_ = ini::Snapshot::LoadShared(fallbackPath_, fallback_);
    }
    loaded_ = true;
}

const ini::Snapshot& LanguageFile::Holder(const std::string& section, const std::string& key) const {
    if (!loaded_) LoadFiles();
    return texts_->Find(section, key) != nullptr ? *texts_ : *fallback_;
}

std::uint8_t LanguageFile::LoadLangFlag() {
    Reload();
    const int value = texts_->Int(kSetSection, kLangSelKey, fallback_->Int(kSetSection, kLangSelKey, 0));
    langFlag_ = static_cast<std::uint8_t>(static_cast<unsigned>(value) & 0xFFu);
    return langFlag_;
}

bool LanguageFile::StoreLangSel(int value) {
    const std::string text = std::to_string(value);
    ini::WrittenBytes bytes;
    const bool written = ini::WriteString(path_, kSetSection, kLangSelKey, text, &bytes);
    // The snapshot of the bytes the write started from takes the value
    // written, remembered with the file's new bytes: the reload that applies
    // the choice finds those bytes and parses nothing.
    if (written && bytes.existed && texts_->LoadedFrom(bytes.before)) {
        texts_ = texts_->WithEntry(kSetSection, kLangSelKey, text, std::move(bytes.after));
    }
    loaded_ = false;
    return written;
}

const char* LanguageFile::LanguageSection() const {
    return langFlag_ == 1 ? "chinese" : "english";
}

std::string LanguageFile::Text(const std::string& key) const {
    return Holder(LanguageSection(), key).String(LanguageSection(), key);
}

std::string LanguageFile::CountText(const std::string& key, long long count) const {
    if (count == 1) {
        std::string one = Text(CountKey(key, count));
        if (!one.empty()) return one;
    }
    return Text(key);
}

std::string CountKey(const std::string& key, long long count) {
    return count == 1 ? key + "_one" : key;
}

std::string LanguageFile::Read(const std::string& section, const std::string& key) const {
    return Holder(section, key).String(section, key);
}

}  // namespace quorvex
