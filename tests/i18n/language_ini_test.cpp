// The language.ini we ship: every key present in both languages, every value
// within the room, and item lists whose counts fit each kind's conversions,
// so that every default block and every list position round-trips.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "i18n/ini_file.h"
#include "i18n/language_file.h"
#include "panel/language_file_panel.h"
#include "panel/param_codec_panel.h"
#include "support/temp_folder.h"
#include "i18n/text_encoding.h"
#include "params/panel_model.h"
#include "params/param_codec.h"

namespace quorvex {
namespace {

// QUORVEX_SOURCE_DIR has to be a string literal that names the source folder. The tests here read
// the real file in place; the one test that changes lang_sel works on a copy in a temporary
// folder.
const std::string kShipped = std::string(QUORVEX_SOURCE_DIR) + "/language.ini";
// The round trip hands this one limit to both ApplyParamReply and EncodePanel, so decoding and
// encoding are compared under the same setting.
constexpr std::int32_t kGearingMax = 4160;

const char* const kCaptionKeys[] = {
    "file", "operation", "help", "exportData", "importData", "english", "chinese", "restore",
    "about", "readsetting", "sendsetting", "escupdate", "procarupdate", "linkstatus", "usbstatus",
    "escstatus", "softwarever", "escver", "prousbver", "controlCmd", "advancedPara", "ProName",
    "exit", "tipEnglish", "tipChinese", "tipExport", "tipImport", "tipRestore", "tipExit",
    "cfgFiles", "allFiles", "backupFiles"};
// These need only be present. The captions above must also be non-empty and, except for one,
// differ between the two languages.
const char* const kMessageKeys[] = {"linkNoEstablished", "reading", "sending", "plswait", "okey",
                                    "UpdateFail", "imageTooLarge", "imageEmpty", "backupFailAsk",
                                    "unreadAsk", "restoreAsk", "backupKept", "restoreDone", "backupSaved",
                                    "restoreMismatch", "updateLinkLost", "noParamsShown",
                                    "noDefaults", "exportFail"};

// Label and items keys of rows 1..11, 12 (BEC), 13..14 (turbo), 15 (battery).
const std::vector<const char*> kCommonKeys = {
    "lowVolLab", "lowVolitems", "brakelab", "brakeitems", "runmodeLab", "runmodeitems",
    "dragbrakeLab", "dragbrakeitems", "motortimingLab", "motortimingitems", "throttleForLab",
    "throttleForitems", "throttleRevLab", "throttleRevitems", "startAccLab", "startAccitems",
    "neutralRanLab", "neutralRanitems", "MotorDirLab", "MotorDirItems", "turbotiming",
    "turbotimingItems"};
const std::vector<const char*> kBecKeys = {"Airbec", "AirbecItems"};
const std::vector<const char*> kTurboKeys = {"boostStartRpm", "boostStartRpmItems", "turboDelay",
                                             "turboDelayItems", "motortimingitemsTurbo",
                                             "startAccitemsTurbo"};
const std::vector<const char*> kBatteryKeys = {"battTypeLab", "battTypeItems"};

// Builds the list of keys a section must hold: the 22 common ones plus the groups its rows need.
// That makes 24 for the air sections, 26 for the muti sections and 30 for english and chinese. An
// unknown section name gets the common keys only, so a new section needs a line here.
std::vector<const char*> ParamKeys(const std::string& section) {
    std::vector<const char*> keys = kCommonKeys;
    auto add = [&](const std::vector<const char*>& more) { keys.insert(keys.end(), more.begin(), more.end()); };
    if (section == "air_field_E" || section == "air_field_C") add(kBecKeys);
    if (section == "muti_field_E" || section == "muti_field_C") { add(kBecKeys); add(kBatteryKeys); }
    if (section == "english" || section == "chinese") { add(kTurboKeys); add(kBatteryKeys); }
    return keys;
}

// Cuts at every bar and keeps empty pieces, so n bars give n + 1 items: "a||b" gives "a", "" and
// "b", and an empty text gives one empty item. The result is never an empty vector, which lets
// callers find a blank value by looking at the items.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> items;
    std::size_t start = 0, bar;
    while ((bar = text.find('|', start)) != std::string::npos) {
        items.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    items.push_back(text.substr(start));
    return items;
}

// Reads one section directly, without LanguageFile, so that no fallback to another section can
// hide a gap. The marker tells an absent key from one that is present with an empty value.
std::string ReadExact(const std::string& section, const char* key) {
    return ini::ReadString(kShipped, section, key, "<missing>");
}

TEST(ShippedLanguageFile, EveryKeyInEverySection) {
    for (const char* section : {"english", "chinese"}) {
        for (const char* key : kCaptionKeys) {
            SCOPED_TRACE(std::string(section) + "." + key);
            const std::string value = ReadExact(section, key);
            EXPECT_NE(value, "<missing>");
            EXPECT_FALSE(value.empty());
        }
        for (const char* key : kMessageKeys) {
            SCOPED_TRACE(std::string(section) + "." + key);
            EXPECT_NE(ReadExact(section, key), "<missing>");
        }
    }
    for (const char* section :
         {"english", "chinese", "air_field_E", "muti_field_E", "air_field_C", "muti_field_C"}) {
        for (const char* key : ParamKeys(section)) {
            SCOPED_TRACE(std::string(section) + "." + key);
            const std::string value = ReadExact(section, key);
            EXPECT_NE(value, "<missing>");
            // Catches a doubled, leading or trailing bar, and also a blank value, since that
            // splits into one empty item.
            for (const std::string& item : Split(value)) EXPECT_FALSE(item.empty()) << value;
        }
    }
    // With 99 as the default, a missing lang_sel fails here instead of passing as 0.
    EXPECT_EQ(ini::ReadInt(kShipped, "set", "lang_sel", 99), 0);
}

TEST(ShippedLanguageFile, ChineseIsTranslatedWithTheSameItemCounts) {
    for (const char* key : kCaptionKeys) {
        if (std::string(key) == "english") continue;  // "English" reads the same in both
        SCOPED_TRACE(key);
        EXPECT_NE(ReadExact("english", key), ReadExact("chinese", key));
    }
    for (const char* key : ParamKeys("english")) {
        SCOPED_TRACE(key);
        // Selections are handled by position, so a list that is shorter in one language would lack
        // a position the other offers. A label without a bar counts as one item on both sides.
        EXPECT_EQ(Split(ReadExact("english", key)).size(), Split(ReadExact("chinese", key)).size());
    }
}

// The air and multirotor kinds' Chinese sections: the same item counts as
// their English ones, and each label translated.
TEST(ShippedLanguageFile, ChineseKindSectionsMatchTheEnglishOnes) {
    const std::pair<const char*, const char*> sections[] = {{"air_field_E", "air_field_C"},
                                                            {"muti_field_E", "muti_field_C"}};
    for (const auto& [english, chinese] : sections) {
        for (const char* key : ParamKeys(english)) {
            SCOPED_TRACE(std::string(chinese) + "." + key);
            EXPECT_EQ(Split(ReadExact(english, key)).size(), Split(ReadExact(chinese, key)).size());
            const std::string name(key);
            // The length test comes first because size() - 3 would wrap around for a shorter name
            // and compare() would throw. Labels whose key does not end in "Lab", such as Airbec
            // and turbotiming, are not compared.
            if (name.size() > 3 && name.compare(name.size() - 3, 3, "Lab") == 0) {
                EXPECT_NE(ReadExact(english, key), ReadExact(chinese, key));
            }
        }
    }
}

TEST(ShippedLanguageFile, Utf8WithoutBomAndEveryValueWithinTheRoom) {
    // Binary mode keeps the bytes as they are on disk, with no change of line ends.
    std::ifstream in(kShipped, std::ios::binary);
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string bytes = whole.str();
    // A file that could not be opened reads as empty, and every check below would then pass
    // without having looked at anything.
    ASSERT_FALSE(bytes.empty());
    EXPECT_NE(bytes.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(text::Utf16LeToUtf8(text::Utf8ToUtf16Le(bytes)), bytes) << "not valid UTF-8";

    std::istringstream lines(bytes);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t eq = line.find('=');
        // Section headers have no equals sign and are skipped along with blank lines and comments.
        // The value starts after the first equals sign, so later ones belong to it.
        if (eq == std::string::npos || line.empty() || line[0] == ';') continue;
        const std::string value = line.substr(eq + 1);
        SCOPED_TRACE(line.substr(0, eq));
        // A value that fits comes back unchanged; one that is cut fails under its key's name.
        EXPECT_EQ(text::CutToCharacters(value, 259), value);
    }
}

struct KindCase {
    std::uint8_t kind;
    std::uint8_t replyLength;
    std::map<int, int> defaults;  // list -> position the default block selects
};

// Each map gives the expected positions and also names the lists the round trip walks through, so
// a list left out of it is not tested for that kind.
const KindCase kKinds[] = {
    {1, 11, {{1030, 0}, {1045, 1}, {1032, 0}, {1034, 2}, {1036, 2}, {1038, 0}, {1029, 1}, {1060, 0}, {1042, 0}}},
    {2, 11, {{1036, 3}, {1038, 2}, {1032, 1}, {1030, 4}, {1034, 0}, {1029, 2}, {1042, 4}, {1040, 1},
             {1060, 0}, {1045, 2}, {1095, 1}}},
    {3, 14, {{1036, 6}, {1038, 2}, {1032, 1}, {1030, 4}, {1034, 0}, {1029, 2}, {1042, 4}, {1040, 1},
             {1060, 0}, {1045, 2}, {1095, 1}, {1049, 4}, {1047, 5}, {1051, 4}}},
    {4, 12, {{1030, 0}, {1045, 1}, {1032, 0}, {1034, 2}, {1036, 2}, {1038, 0}, {1029, 1}, {1060, 0},
             {1042, 0}, {1061, 0}}},
    {5, 6, {{1030, 1}, {1038, 0}, {1034, 0}, {1042, 0}}},
};

// The panel as the engine leaves it after an accepted reply: filled, then decoded.
void FillAndDecode(const LanguageFile& language, PanelModel& panel, const KindCase& c,
                   const FrameBuffer& frame) {
    // Filling must come first: it replaces the items and clears the selection, so a selection
    // decoded earlier would be lost. The decoder is given the block from the frame's second byte
    // on.
    FillParamTexts(language, panel, c.kind, c.replyLength);
    ApplyParamReply(c.kind, frame.bytes.data() + 1, panel, kGearingMax);
}

TEST(ShippedLanguageFile, DefaultsAndEveryPositionRoundTripForEachKind) {
    test::TempFolder folder;
    for (int langSel : {0, 1}) {
        // Each language starts from a fresh copy, as StoreLangSel writes to the file.
        test::WriteBytes(folder.File("language.ini"), test::ReadBytes(kShipped));
        LanguageFile language;
        language.SetBaseFolder(folder.Path());
        ASSERT_TRUE(language.StoreLangSel(langSel));
        // The flag has to be loaded after the store, before any text is looked up, so that the
        // fill uses the language just chosen.
        language.LoadLangFlag();
        for (const KindCase& c : kKinds) {
            SCOPED_TRACE("kind " + std::to_string(c.kind) + ", lang_sel " + std::to_string(langSel));
            FrameBuffer defaults;
            LoadDefaultBlock(c.kind, defaults);
            // The whole default frame is two bytes longer than the reply: 13 for kind 1, 16 for
            // kind 3.
            ASSERT_EQ(defaults.length, c.replyLength + 2);
            PanelModel panel;
            FillAndDecode(language, panel, c, defaults);
            for (const auto& [list, position] : c.defaults) {
                SCOPED_TRACE("list " + std::to_string(list));
                EXPECT_EQ(panel.ListSelection(list), position);
            }
            // Every item of every list the kind carries survives encode and decode.
            for (const auto& [list, unused] : c.defaults) {
                for (int index = 0; index < panel.ListCount(list); ++index) {
                    SCOPED_TRACE("list " + std::to_string(list) + " item " + std::to_string(index));
                    // Starting again from the defaults means each trial changes one list only.
                    PanelModel edited;
                    FillAndDecode(language, edited, c, defaults);
                    edited.ListSelect(list, index);
                    FrameBuffer frame;
                    EncodePanel(c.kind, edited, kGearingMax, frame);
                    PanelModel readBack;
                    FillAndDecode(language, readBack, c, frame);
                    // The second panel is new, so the position can only have come from the frame.
                    // If two items were encoded alike, both would decode to one position and one
                    // of them would fail here.
                    EXPECT_EQ(readBack.ListSelection(list), index);
                }
            }
        }
    }
}

}  // namespace
}  // namespace quorvex
