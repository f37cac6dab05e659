// The JSON parameter document: written from a snapshot, read back, refused
// when malformed, and what it writes to an ESC by the rule of every write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "files/document_write.h"
#include "files/param_document.h"
#include "i18n/language_file.h"
#include "panel/control_ids.h"
#include "panel/param_controls.h"
#include "panel/param_set_panel.h"
#include "params/panel_model.h"
#include "params/param_codec.h"
#include "base/frames.h"

namespace quorvex::test {
namespace {

TEST(ParamDocument, RoundTripGivesOneAssignmentPerValue) {
    PanelModel view;
    for (const ParamSpec& spec : ParamsOfKind(5)) {
        if (spec.form != ParamForm::List) continue;
        for (const char* item : {"a", "b\xC3\xA9"}) view.ListAppend(ControlOf(spec.id), item);
        view.ListSelect(ControlOf(spec.id), 1);
    }
    view.SetText(ids::kLowEndField, "1100");
    view.SetText(ids::kHighEndField, "1912");
    const ParamSet s = ReadParamSet(view, 5, {3, 1, 1, 1, 25, 228}, 4160);
    const std::string text = ParamDocumentText(s);
    const auto json = nlohmann::json::parse(text);
    EXPECT_EQ(json["esc_kind_name"], EscKindName(5));
    EXPECT_EQ(json["high_end_point"]["raw"], 228);

    ParamDocument doc;
    std::string error;
    ASSERT_TRUE(ParseParamDocument(text, doc, error)) << error;
    EXPECT_EQ(doc.kind, 5);
    ASSERT_EQ(doc.entries.size(), 6u);
    EXPECT_EQ(doc.entries[0].key, "brakeitems");
    EXPECT_EQ(doc.entries[0].index, std::optional<int>(1));
    EXPECT_EQ(doc.entries[4].key, "low_end_point");
    EXPECT_EQ(doc.entries[4].index, std::optional<int>(1100));
}

// The core writes the document by hand; a JSON library reads it.  Texts from
// a hand-edited language file may hold quotes, control characters and bytes
// that are not UTF-8: the result must still parse, with those bytes replaced.
TEST(ParamDocument, HandWrittenJsonParsesWithAnyLabelText) {
    const std::pair<std::string, std::string> labels[] = {
        {"plain", "plain"},
        {"quote \" and \\ back", "quote \" and \\ back"},
        {"tab\tline\nbell\x07" "del\x7F", "tab\tline\nbell\x07" "del\x7F"},
        {"\xE4\xB8\xAD\xE6\x96\x87", "\xE4\xB8\xAD\xE6\x96\x87"},
        {"cut \xE4\xB8", "cut \xEF\xBF\xBD"},
        {"lone \xFF byte", "lone \xEF\xBF\xBD byte"},
        {"surrogate \xED\xA0\x80", "surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"overlong \xC0\xAF", "overlong \xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xE4\xB8x", "\xEF\xBF\xBDx"},
    };
    for (const auto& [label, expected] : labels) {
        SCOPED_TRACE(label);
        PanelModel view;
        view.SetText(ids::kBrakeLabel, label);
        view.ListAppend(ids::kBrakeList, label);
        view.ListSelect(ids::kBrakeList, 0);
        const ParamSet s = ReadParamSet(view, 2, std::vector<std::uint8_t>(11, 0), 4160);
        const std::string text = ParamDocumentText(s);
        const auto json = nlohmann::ordered_json::parse(text, nullptr, false);
        ASSERT_FALSE(json.is_discarded()) << text;
        const auto& brake = json["parameters"][3];
        EXPECT_EQ(brake["key"], "brakeitems");
        EXPECT_EQ(brake["label"].get<std::string>(), expected);
        EXPECT_EQ(brake["value"].get<std::string>(), expected);
        // Laid out as before: two-space indent, "key": value, a final line break.
        EXPECT_EQ(json.dump(2) + "\n", text);
    }
}

TEST(ParamDocument, MalformedDocumentsAreRefused) {
    const char* bad[] = {
        "",
        "[1,2]",
        "{\"format\":\"quorvex-params\"",
        R"({"format":"other","version":1,"esc_kind":2,"parameters":[]})",
        R"({"format":"quorvex-params","version":2,"esc_kind":2,"parameters":[]})",
        R"({"format":"quorvex-params","version":"1","esc_kind":2,"parameters":[]})",
        R"({"format":"quorvex-params","version":1,"esc_kind":300,"parameters":[]})",
        R"({"format":"quorvex-params","version":1,"esc_kind":2})",
        R"({"format":"quorvex-params","version":1,"esc_kind":2,"parameters":[{"index":1}]})",
        R"({"format":"quorvex-params","version":1,"esc_kind":2,"parameters":[{"key":"brakeitems"}]})",
        R"({"format":"quorvex-params","version":1,"esc_kind":2,"parameters":[{"key":"brakeitems","index":1e9}]})",
        R"({"format":"quorvex-params","version":1,"esc_kind":1,"parameters":[],"speed":"fast"})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        ParamDocument doc;
        std::string error;
        EXPECT_FALSE(ParseParamDocument(text, doc, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(ParamDocument, ListsWithoutSelectionAreSkippedAndTextsAccepted) {
    ParamDocument doc;
    std::string error;
    ASSERT_TRUE(ParseParamDocument(
        R"({"format":"quorvex-params","version":1,"esc_kind":1,"parameters":[
            {"key":"brakeitems","index":-1},{"key":"dragbrakeitems","value":"10%"}],"speed":3000})",
        doc, error)) << error;
    ASSERT_EQ(doc.entries.size(), 3u);
    EXPECT_EQ(doc.entries[1].text, std::optional<std::string>("10%"));
    EXPECT_FALSE(doc.entries[1].index.has_value());
    EXPECT_EQ(doc.entries[2].key, "speed");
    EXPECT_TRUE(doc.entries[2].field);

    // The list without a position or byte names nothing.
    LanguageFile language;
    language.SetBaseFolder(QUORVEX_SOURCE_DIR);
    const ParamSet air = DecodeParamSet(language, 1, {0, 1, 0, 4, 3, 1, 1, 1, 1, 12, 12}, 4160);
    std::vector<DocumentValue> values;
    ASSERT_TRUE(ResolveParamDocument(doc, air, values, error)) << error;
    ASSERT_EQ(values.size(), 2u);
    EXPECT_STREQ(values[0].spec->name, "drag-brake");
    EXPECT_STREQ(values[1].spec->name, "speed");
    EXPECT_EQ(values[1].value, 3000);
}

// Each entry and field carries its stable name; an entry may give the name
// instead of the key.
TEST(ParamDocument, StableNamesAreWrittenAndRead) {
    LanguageFile language;
    language.SetBaseFolder(QUORVEX_SOURCE_DIR);
    const ParamSet multi = DecodeParamSet(language, 5, {3, 1, 1, 1, 25, 228}, 4160);
    const auto json = nlohmann::json::parse(ParamDocumentText(multi));
    EXPECT_EQ(json["parameters"][0]["name"], "active-braking");
    EXPECT_EQ(json["parameters"][0]["key"], "brakeitems");
    EXPECT_EQ(json["high_end_point"]["name"], "high-end");
    EXPECT_EQ(json["high_end_point"]["value"], 1912);

    ParamDocument doc;
    std::string error;
    ASSERT_TRUE(ParseParamDocument(
        R"({"format":"quorvex-params","version":1,"esc_kind":2,"parameters":[
            {"name":"drag-brake","index":3},{"key":"brakeitems","name":"cutoff","index":2}]})",
        doc, error)) << error;
    ASSERT_EQ(doc.entries.size(), 2u);
    EXPECT_EQ(doc.entries[0].key, "drag-brake");
    EXPECT_EQ(doc.entries[1].key, "brakeitems");  // the key names an entry that has one

    ParamSet car = DecodeParamSet(language, 2, std::vector<std::uint8_t>(11, 0), 4160);
    std::vector<DocumentValue> values;
    ASSERT_TRUE(ResolveParamDocument(doc, car, values, error)) << error;
    ApplyDocumentValues(car, values);
    EXPECT_EQ(car.values[4].index, 3);  // drag brake
    EXPECT_EQ(car.values[3].index, 2);  // brake
}

using Bytes = std::vector<std::uint8_t>;

Bytes DefaultReply(std::uint8_t kind) {
    FrameBuffer frame;
    LoadDefaultBlock(kind, frame);
    return Bytes(frame.bytes.begin() + 1, frame.bytes.begin() + frame.length - 1);
}

Bytes SentBytes(const ParamSet& set) {
    FrameBuffer frame;
    EncodeParamSet(set, frame);
    return Bytes(frame.bytes.begin() + 1, frame.bytes.begin() + frame.length - 1);
}

// A document written onto the ESC that holds target: its values resolved
// against the set read and applied; false with the reason when refused.
bool ApplyDocument(const std::string& text, ParamSet& target, std::string& error) {
    ParamDocument doc;
    if (!ParseParamDocument(text, doc, error)) return false;
    std::vector<DocumentValue> values;
    if (!ResolveParamDocument(doc, target, values, error)) return false;
    ApplyDocumentValues(target, values);
    return true;
}

// A set as read while the language file lacked the kind's section: every
// list without items, so without a position; only the bytes say what it holds.
ParamSet WithoutTexts(ParamSet set) {
    for (ParamValue& v : set.values) {
        if (v.spec->form != ParamForm::List) continue;
        v.items.clear();
        SetParamValue(v, -1);
    }
    return set;
}

// Every byte value of every parameter of one kind, read: a write that
// starts from the values read sends them back as read, and the document of
// the read, written onto an ESC holding its defaults, sends exactly those
// bytes too.  With the language file's texts and without them (the document
// then holds only bytes for the lists).  One case per kind and way, so that
// they run side by side.
struct EveryByteCase {
    std::uint8_t kind;
    bool texts;
};

class EveryByteOfAKind : public ::testing::TestWithParam<EveryByteCase> {};

TEST_P(EveryByteOfAKind, ReadGoesBackByWriteAndByDocument) {
    const auto [kind, texts] = GetParam();
    LanguageFile language;
    language.SetBaseFolder(QUORVEX_SOURCE_DIR);
    const Bytes defaults = DefaultReply(kind);
    for (std::size_t at = 0; at < defaults.size(); ++at) {
        for (int value = 0; value <= 255; ++value) {
            Bytes held = defaults;
            held[at] = static_cast<std::uint8_t>(value);
            ParamSet read = DecodeParamSet(language, kind, held, 4160);
            ASSERT_FALSE(read.values.front().items.empty());
            if (!texts) read = WithoutTexts(read);
            ASSERT_EQ(SentBytes(read), held)
                << "kind " << int(kind) << " byte " << at << " holding " << value;
            ParamSet target = DecodeParamSet(language, kind, defaults, 4160);
            std::string error;
            ASSERT_TRUE(ApplyDocument(ParamDocumentText(read), target, error)) << error;
            ASSERT_EQ(SentBytes(target), held)
                << "document of kind " << int(kind) << " byte " << at << " holding " << value;
        }
    }
}

std::vector<EveryByteCase> EveryKindBothWays() {
    std::vector<EveryByteCase> cases;
    for (bool texts : {true, false}) {
        for (std::uint8_t kind = 1; kind <= 5; ++kind) cases.push_back({kind, texts});
    }
    return cases;
}

std::string EveryByteCaseName(const ::testing::TestParamInfo<EveryByteCase>& c) {
    return "Kind" + std::to_string(c.param.kind) + (c.param.texts ? "WithTexts" : "WithoutTexts");
}

INSTANTIATE_TEST_SUITE_P(ParamDocument, EveryByteOfAKind, ::testing::ValuesIn(EveryKindBothWays()),
                         EveryByteCaseName);

struct DocumentCase {
    const char* name;
    std::uint8_t kind;
    std::string parameters;  // the "parameters" list
    std::string fields;      // further members, each with a leading comma
    bool accepted;
    std::size_t at;          // reply byte checked when accepted
    Bytes expected;          // the bytes sent there (one, or two for the speed)
};

// The ESC holds its kind's defaults; car brake default 4, air drag brake 4,
// multi braking 3, air speed ratio 0x0C 0x0C.
const DocumentCase kDocumentCases[] = {
    // A backup taken while the language file lacked the kind's section.
    {"ListWithoutTextKeepsItsByte", 2, R"([{"key":"brakeitems","index":-1,"value":"","raw":7}])",
     "", true, 3, {7}},
    {"AirDragBrakeZeroStaysZero", 1,
     R"([{"key":"dragbrakeitems","index":0,"value":"Off","raw":0}])", "", true, 3, {0}},
    {"MultiBrakingTwoStaysTwo", 5, R"([{"key":"brakeitems","index":1,"raw":2}])", "", true, 0, {2}},
    {"ByteNoItemStandsFor", 2, R"([{"key":"brakeitems","index":-1,"value":"","raw":200}])", "",
     true, 3, {200}},
    {"EditedIndexWithoutTextIsEncoded", 2, R"([{"key":"brakeitems","index":2,"raw":6}])", "", true,
     3, {2}},
    {"SpeedAsReadKeepsItsRatio", 1, "[]", R"(,"speed":{"value":2985,"max":4160,"raw":[7,11]})", true,
     9, {7, 11}},
    {"SpeedReadWithAnotherMaximum", 1, "[]", R"(,"speed":{"value":3686,"max":5000,"raw":[12,11]})",
     true, 9, {12, 11}},
    {"EditedSpeedIsEncoded", 1, "[]", R"(,"speed":{"value":2080,"max":4160,"raw":[7,11]})", true, 9,
     {15, 7}},
    {"EndPointByteBeyondSpinRange", 5, "[]", R"(,"low_end_point":{"value":1800,"raw":200})", true,
     4, {200}},
    {"IndexAndTextDisagree", 2, R"([{"key":"brakeitems","index":2,"value":"100%","raw":2}])", "",
     false, 0, {}},
    {"IndexAsText", 2, R"([{"key":"brakeitems","index":"2","value":"37.5%"}])", "", false, 0, {}},
    {"IndexAsFraction", 2, R"([{"key":"brakeitems","index":2.5,"value":"37.5%"}])", "", false, 0, {}},
    {"RawNotAByte", 2, R"([{"key":"brakeitems","index":2,"raw":300}])", "", false, 0, {}},
    {"SpeedRawOneByte", 1, "[]", R"(,"speed":{"value":2985,"raw":7})", false, 0, {}},
    // The car defaults: 3 2 1 4 0 2 4 1 0 2 1, brake (byte 3) 62.5 %.
    {"ValueAloneEdited", 2, R"([{"key":"brakeitems","value":"100%","raw":4}])", "", true, 3, {7}},
    {"ValueEditedIndexLeftAsRead", 2, R"([{"key":"brakeitems","index":4,"value":"100%","raw":4}])",
     "", false, 0, {}},
    {"ValueOfAnotherLanguage", 2,
     R"([{"key":"brakeitems","index":2,"value":"\u767e\u5206\u4e4b\u4e94\u5341","raw":2}])", "",
     true, 3, {2}},
    // Without an index, a value no item and no number stands for is no edit
    // that could be carried out.
    {"UnknownValueWithoutIndex", 2, R"([{"key":"brakeitems","value":"88%","raw":4}])", "", false, 0,
     {}},
    {"LaterEntryWins", 2, R"([{"key":"brakeitems","index":1},{"name":"brake","index":2}])", "", true,
     3, {2}},
    {"UnknownParameter", 2, R"([{"key":"bogusitems","index":1}])", "", false, 0, {}},
    {"FieldOfAnotherKind", 2, "[]", R"(,"speed":{"value":2985,"raw":[7,11]})", false, 0, {}},
    {"KeptReplyNamesEveryByte", 2, "[]", R"(,"history":{"reply":[3,2,1,6,0,2,4,1,0,2,1]})", true, 3,
     {6}},
    {"EditInAHistoryEntry", 2, R"([{"key":"brakeitems","index":1,"value":"25%","raw":6}])",
     R"(,"history":{"reply":[3,2,1,6,0,2,4,1,0,2,1]})", true, 3, {1}},
    {"EditInABackupWithoutRaw", 2, R"([{"key":"brakeitems","index":1}])",
     R"(,"update":{"completed":false,"reply":[3,2,1,6,0,2,4,1,0,2,1]})", true, 3, {1}},
    {"RawAgainstTheKeptReply", 2, R"([{"key":"brakeitems","index":5,"raw":5}])",
     R"(,"history":{"reply":[3,2,1,6,0,2,4,1,0,2,1]})", false, 0, {}},
    {"KeptReplyOfAnotherLength", 2, "[]", R"(,"update":{"completed":true,"reply":[1,2,3]})", false, 0,
     {}},
};

// Undo, history entries and backups write only documents that hold every
// byte: through their kept reply, or every entry's raw.
TEST(DocumentWrite, AWholeWriteNeedsEveryByte) {
    LanguageFile language;
    language.SetBaseFolder(QUORVEX_SOURCE_DIR);
    const Bytes defaults = DefaultReply(2);
    const ParamSet held = DecodeParamSet(language, 2, defaults, 4160);
    Bytes read = defaults;
    read[3] = 6;
    const std::string head = R"({"format":"quorvex-params","version":1,"esc_kind":2,"parameters":)";
    const struct {
        std::string text;
        bool whole;
    } cases[] = {
        {ParamDocumentText(DecodeParamSet(language, 2, read, 4160)), true},
        {head + R"([],"history":{"reply":[3,2,1,6,0,2,4,1,0,2,1]}})", true},
        {head + R"([{"key":"brakeitems","index":6,"raw":6}]})", false},
        {head + R"([]})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ParamDocument doc;
        std::string error;
        ASSERT_TRUE(ParseParamDocument(c.text, doc, error)) << error;
        Bytes bytes;
        ASSERT_EQ(WholeDocumentBytes(doc, held, 4160, bytes, error), c.whole) << error;
        if (c.whole) EXPECT_EQ(bytes, read);
        else EXPECT_NE(error.find("every parameter byte"), std::string::npos) << error;
    }
}

class DocumentWrite : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(DocumentWrite, SendsWhatTheDocumentHolds) {
    const DocumentCase& c = GetParam();
    LanguageFile language;
    language.SetBaseFolder(QUORVEX_SOURCE_DIR);
    const Bytes defaults = DefaultReply(c.kind);
    ParamSet target = DecodeParamSet(language, c.kind, defaults, 4160);
    const std::string text = R"({"format":"quorvex-params","version":1,"esc_kind":)" +
                             std::to_string(c.kind) + R"(,"parameters":)" + c.parameters +
                             c.fields + "}";
    std::string error;
    const bool accepted = ApplyDocument(text, target, error);
    ASSERT_EQ(accepted, c.accepted) << error;
    if (!accepted) {
        EXPECT_FALSE(error.empty());
        return;
    }
    const Bytes sent = SentBytes(target);
    Bytes expected = defaults;
    std::copy(c.expected.begin(), c.expected.end(), expected.begin() + static_cast<long>(c.at));
    EXPECT_EQ(sent, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, DocumentWrite, ::testing::ValuesIn(kDocumentCases),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace quorvex::test
