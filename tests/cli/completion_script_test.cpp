// The shell completion scripts offer every parameter's stable name with the
// values of the parameter table: all list positions of every kind that has
// the parameter, the end points in their steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "params/param_table.h"

namespace quorvex::cli {
namespace {

// Binary mode keeps the script's line breaks as stored, which matters to the zsh check for a line
// break right after a row. A file that cannot be opened yields empty text and no error, so the
// tests have to notice that themselves.
std::string ReadSource(const std::string& relative) {
    std::ifstream in(std::string(QUORVEX_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Name -> positions its lists take across the kinds (0 for a field).
std::map<std::string, int> MostPositions() {
    std::map<std::string, int> most;
    // A name that several kinds share keeps its longest list: 3 items in one kind and 5 in another
    // leave 5. A new name starts at 0 through operator[].
    for (const std::uint8_t kind : TableKinds())
        for (const ParamSpec& spec : ParamTable(kind))
            most[spec.name] = std::max(most[spec.name], spec.items);
    return most;
}

// Positions(3) gives "0 1 2" with no space at either end, and 0 gives an empty text.
std::string Positions(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? " " : "") + std::to_string(i);
    return text;
}

TEST(CompletionScripts, BashOffersEveryNameWithItsPositions) {
    const std::string script = ReadSource("packaging/completion/quorvex-cli.bash");
    ASSERT_FALSE(script.empty());
    // The names offered, as words.
    const std::string opening = "_quorvex_cli_names=\"";
    const std::size_t at = script.find(opening);
    ASSERT_NE(at, std::string::npos);
    const std::size_t from = at + opening.size();
    // Words split at any white space, so the names may run over several lines up to the closing
    // quote.
    std::istringstream words(script.substr(from, script.find('"', from) - from));
    std::set<std::string> offered{std::istream_iterator<std::string>(words), {}};
    const std::map<std::string, int> most = MostPositions();
    // Equal sizes, together with every table name being found below, mean the script offers no
    // name that the table lacks.
    EXPECT_EQ(offered.size(), most.size());
    for (const auto& [name, count] : most) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(offered.count(name));
        if (count > 0) {
            EXPECT_NE(script.find("        " + name + ") echo \"" + Positions(count) + "\" ;;"),
                      std::string::npos);
        }
    }
}

TEST(CompletionScripts, ZshOffersEveryNameWithItsPositions) {
    const std::string script = ReadSource("packaging/completion/_quorvex-cli");
    ASSERT_FALSE(script.empty());
    for (const auto& [name, count] : MostPositions()) {
        SCOPED_TRACE(name);
        if (count > 0) {
            EXPECT_NE(script.find("        " + name + " \"" + Positions(count) + "\"\n"), std::string::npos);
        } else {
            // The space after the name keeps a longer name that begins the same way from passing
            // as this one.
            EXPECT_NE(script.find("        " + name + " "), std::string::npos);
        }
    }
}

TEST(CompletionScripts, EndPointsFollowTheTable) {
    const std::string bash = ReadSource("packaging/completion/quorvex-cli.bash");
    const std::string zsh = ReadSource("packaging/completion/_quorvex-cli");
    for (const ParamSpec& spec : ParamTable(5)) {
        if (spec.form == ParamForm::List) continue;
        SCOPED_TRACE(spec.name);
        // seq takes first, step and last: low 10, step 5 and high 20 give "10 5 20", which expands
        // to 10 15 20.
        const std::string range = std::to_string(spec.low) + " " + std::to_string(spec.step) + " " +
                                  std::to_string(spec.high);
        EXPECT_NE(bash.find(std::string(spec.name) + ") seq " + range + " ;;"), std::string::npos);
        EXPECT_NE(zsh.find(std::string(spec.name) + " \"$(seq -s ' ' " + range + ")\""), std::string::npos);
    }
}

}  // namespace
}  // namespace quorvex::cli
