// The language of the window: language.ini with the built-in English texts of
// the messages the tool added itself, the language in force and the stored
// choice of the language commands.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "i18n/language_file.h"
#include "protocol/engine_state.h"
#include "protocol/session_context.h"

namespace quorvex {

class SessionLanguage {
public:
    explicit SessionLanguage(SessionContext& ctx) : ctx_(ctx) {}

    // The language file lies in the base folder (the working directory at start).
    void SetBaseFolder(const std::string& folder) { file_.SetBaseFolder(folder); }
    void SetFallbackFile(const std::string& path) { file_.SetFallbackFile(path); }
    // Works on a copy of a file already read (its files and what was parsed).
    void Use(const LanguageFile& file) { file_ = file; }
    // The language of this run only, lang_sel left alone.
    void SetLangFlagForRun(std::uint8_t flag) { file_.SetLangFlag(flag); }
    // Reads the file afresh; the texts then come from memory.
    void Reload() { file_.Reload(); }
    const LanguageFile& File() const { return file_; }

    // The key's text in the current language, "" when the file lacks it.
    std::string Text(const std::string& key) const { return file_.Text(key); }
    // Text, or a built-in English text for the messages of our own when the
    // language file lacks them.
    std::string MessageText(const char* key) const;

    // The stored language comes into force: reported to be shown.
    void Apply(const EngineState& state);
    // Stores lang (0 English, 1 Chinese) and applies it; false when nothing
    // changed (an unknown language, or the one already in force).
    bool Choose(std::uint8_t lang, const EngineState& state);

private:
    SessionContext& ctx_;
    LanguageFile file_;
    std::optional<bool> shownChinese_;  // the language last applied; none before the first
};

}  // namespace quorvex
