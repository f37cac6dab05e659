// language.ini: the language choice, the text lookup in the current
// language's section, and the parameter labels and lists per ESC kind.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "i18n/ini_snapshot.h"
#include "params/param_id.h"

namespace quorvex {

// The caption and items of a list parameter's row as the kind's section gives them.
struct ParamRowText {
    ParamId row;
    std::string label;
    std::vector<std::string> items;
};

// The file is read once and its texts looked up in memory: an edit shows after
// the next Reload or LoadLangFlag (every application of a language).  Copies
// share what was parsed, and a reload parses again only when the file's bytes
// changed: many sessions can start from one parse of the file.  For use by one
// thread at a time, lookups included; copies may go to other threads.
class LanguageFile {
public:
    // The file is base folder + "/language.ini" ("/language.ini" for "").
    void SetBaseFolder(const std::string& baseFolder);
    const std::string& Path() const { return path_; }
    // A second language.ini consulted for every entry the first lacks: the
    // installed file behind a user's older copy.  "" (the default): none.
    // It is read with the first and never written.
    void SetFallbackFile(const std::string& path);
    const std::string& FallbackPath() const { return fallbackPath_; }

    // Reads the file (and the fallback file) afresh; a missing or unreadable
    // file has no texts.
    void Reload();

    // LangFlag: 1 reads section chinese, any other value english.
    std::uint8_t LangFlag() const { return langFlag_; }
    // Reloads the file and reads lang_sel from [set] (the fallback file's,
    // else 0, when missing) into LangFlag, its low 8 bits.
    std::uint8_t LoadLangFlag();
    // Sets LangFlag for this run only, without touching the file (the command
    // line's --lang).
    void SetLangFlag(std::uint8_t flag) { langFlag_ = flag; }
    // Writes lang_sel; false when the file could not be written.  The next
    // lookup reads the file again.
    bool StoreLangSel(int value);
    // "chinese" when LangFlag is 1, else "english".
    const char* LanguageSection() const;
    // The key's value in the language section, "" when neither
    // file has it.
    std::string Text(const std::string& key) const;
    // The key's text for a count of things: its "_one" variant for a count
    // of one where either file has that (English), else the key's own text.
    std::string CountText(const std::string& key, long long count) const;
    // The key's value in any section, "" when neither file has it.
    std::string Read(const std::string& section, const std::string& key) const;

private:
    // Reads the file and the fallback file into memory.
    void LoadFiles() const;
    // The file if it has the entry, else the fallback file.
    const ini::Snapshot& Holder(const std::string& section, const std::string& key) const;
    // The rows ParamRowTexts built, each with what it was built from: a
    // parameter reply's rows are dozens of lookups, asked again for every
    // reply and every painting of one.
    struct BuiltRows {
        std::shared_ptr<const ini::Snapshot> texts, fallback;  // held: never another's address
        std::uint8_t langFlag = 0, kind = 0;
        bool turbo = false;
        std::vector<ParamRowText> rows;
    };
    friend std::vector<ParamRowText> ParamRowTexts(const LanguageFile& language, std::uint8_t kind,
                                                   std::uint8_t paramReplyLength);

    std::string path_ = "/language.ini";
    std::string fallbackPath_;
    std::uint8_t langFlag_ = 0;
    // Never null; shared between copies, never changed once parsed.
    mutable std::shared_ptr<const ini::Snapshot> texts_ = std::make_shared<const ini::Snapshot>();
    mutable std::shared_ptr<const ini::Snapshot> fallback_ = texts_;
    mutable bool loaded_ = false;
    mutable std::vector<BuiltRows> builtRows_;  // of the files and flag as they are now
};

// The key of the variant for count things: key + "_one" for one, else key.
std::string CountKey(const std::string& key, long long count);

// The section of the parameter texts for a kind and language flag.
const char* ParamSection(std::uint8_t kind, std::uint8_t langFlag);
// The section read for an entry ParamSection lacks (the air and multirotor
// kinds' English one under Chinese), or nullptr when there is none.
const char* ParamFallbackSection(std::uint8_t kind, std::uint8_t langFlag);
// The Turbo rule: a parameter reply of 14 or 16 bytes selects the turbo item lists.
bool IsTurboReply(std::uint8_t paramReplyLength);
// Whether FillParamTexts fills the lists that have turbo keys from them: a kind whose
// texts come from a language section, after a turbo reply.
bool UsesTurboLists(std::uint8_t kind, std::uint8_t paramReplyLength);
// The items keys of a list parameter (turboItemsKey may be nullptr); false
// for a number.
struct ParamListTexts {
    const char* itemsKey;
    const char* turboItemsKey;
};
bool FindParamListTexts(ParamId id, ParamListTexts& texts);
// The items of text separated by '|' (empty items kept, nothing trimmed).
std::vector<std::string> SplitItemTexts(const std::string& text);
// The rows the kind's section names, in fill order.
std::vector<ParamRowText> ParamRowTexts(const LanguageFile& language, std::uint8_t kind,
                                        std::uint8_t paramReplyLength);

}  // namespace quorvex
