// The JSON parameter document: written from a snapshot, read back, refused when malformed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/param_document.h"
#include "params/control_ids.h"
#include "params/panel_model.h"
#include "base/frames.h"

namespace quorvex::cli {
namespace {

// The second of two items is selected in each list, so brakeitems must come back with index 1.
// Position 4 of the six assignments is low_end_point, which carries a number and not a list
// choice.
TEST(ParamDocument, RoundTripGivesOneAssignmentPerValue) {
    PanelModel view;
    for (const ParamSpec& spec : ParamsOfKind(5)) {
        if (spec.form != ParamForm::List) continue;
        for (const char* item : {"a", "b\xC3\xA9"}) view.ListAppend(spec.control, item);
        view.ListSelect(spec.control, 1);
    }
    view.SetText(ids::kLowEndField, "1100");
    view.SetText(ids::kHighEndField, "1912");
    // Bytes and field texts are separate inputs: the raw high end in the document is the last
    // byte, 228, while the low end reads back as 1100, its field's text, not as the byte 25.
    const ParamSet s = ReadParamSet(view, 5, {3, 1, 1, 1, 25, 228}, 4160);
    const std::string text = ParamDocumentText(s);
    const auto json = nlohmann::json::parse(text);
    EXPECT_EQ(json["esc_kind_name"], EscKindName(5));
    EXPECT_EQ(json["high_end_point"]["raw"], 228);

    ParsedDocument doc;
    std::string error;
    ASSERT_TRUE(ParseDocument(text, doc, error)) << error;
    EXPECT_EQ(doc.kind, 5);
    ASSERT_EQ(doc.assignments.size(), 6u);
    EXPECT_EQ(doc.assignments[0].name, "brakeitems");
    EXPECT_EQ(doc.assignments[0].index, std::optional<int>(1));
    EXPECT_EQ(doc.assignments[4].name, "low_end_point");
    EXPECT_EQ(doc.assignments[4].index, std::optional<int>(1100));
}

// The core writes the document by hand; a JSON library reads it.  Texts from
// a hand-edited language file may hold quotes, control characters and bytes
// that are not UTF-8: the result must still parse, with those bytes replaced.
TEST(ParamDocument, HandWrittenJsonParsesWithAnyLabelText) {
    // Each pair is a label and the text expected after parsing. A sequence cut short, such as E4
    // B8, becomes one U+FFFD and an x after it survives; surrogates and overlong forms are
    // replaced byte by byte, so ED A0 80 gives three. The literal is split before "del" because a
    // hex escape would swallow the d and e.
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
        // The ordered type keeps the keys in the text's order, which comparing the whole dump
        // needs. With exceptions off, bad JSON gives a discarded value and the failure can print
        // the text.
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
    // Besides broken JSON and a wrong format or version, these cover a kind above 255, missing
    // parameters, an entry without a key, one with neither index nor value, an index of 1e9 and a
    // speed given as text.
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
        // Declared inside the loop so that an error left by one text cannot satisfy the check for
        // the next.
        ParsedDocument doc;
        std::string error;
        EXPECT_FALSE(ParseDocument(text, doc, error));
        EXPECT_FALSE(error.empty());
    }
}

// An index of -1 yields no assignment, so dragbrakeitems takes position 0 with its text and no
// index, and the top-level speed follows the parameters as an assignment of its own.
TEST(ParamDocument, ListsWithoutSelectionAreSkippedAndTextsAccepted) {
    ParsedDocument doc;
    std::string error;
    ASSERT_TRUE(ParseDocument(
        R"({"format":"quorvex-params","version":1,"esc_kind":2,"parameters":[
            {"key":"brakeitems","index":-1},{"key":"dragbrakeitems","value":"10%"}],"speed":3000})",
        doc, error)) << error;
    ASSERT_EQ(doc.assignments.size(), 2u);
    EXPECT_EQ(doc.assignments[0].text, "10%");
    EXPECT_FALSE(doc.assignments[0].index.has_value());
    EXPECT_EQ(doc.assignments[1].name, "speed");
}

}  // namespace
}  // namespace quorvex::cli
