// Every write command by its stable name, the names older files hold, and
// its label in both languages of the shipped language file and in one that
// lacks the labels.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "files/settings_history.h"
#include "files/write_command.h"
#include "i18n/language_file.h"
#include "support/temp_folder.h"

namespace quorvex::test {
namespace {

// Checks the write commands' names and labels against one table of expected values, then the same
// names inside a stored history entry. The table drives the tests both ways, from command to name
// and from name to command, and its size is the count the program's own table must reach. Labels
// are read through a LanguageFile loaded either from the source tree or from a small file written
// for the test. The history test keeps one real entry and swaps the command name in its text to
// stand for entries of other versions.
struct CommandCase {
    WriteCommand command;
    const char* name;
    const char* english;
    const char* chinese;
};

// A new command needs a row here as well, since the size of this table is compared with the
// program's.
const CommandCase kCommands[] = {
    {WriteCommand::SendSetting, "send-setting", "Send Setting", "发送参数"},
    {WriteCommand::RestoreDefaults, "restore-defaults", "Restore Default Data", "恢复默认参数"},
    {WriteCommand::Write, "write", "write", "写入参数"},
    {WriteCommand::ApplySet, "apply", "Apply Set", "应用参数组"},
    {WriteCommand::ImportSend, "import-send", "import and send", "导入并发送"},
    {WriteCommand::RestoreBackup, "restore-backup", "backup written back", "写回备份"},
    {WriteCommand::RestoreHistory, "restore-history", "history entry written back", "写回历史记录"},
    {WriteCommand::Undo, "undo", "Undo", "撤销"},
    {WriteCommand::SettingsAfterUpdate, "settings-after-update", "settings written back after an update",
     "升级后写回参数"},
    {WriteCommand::FirmwareUpdate, "update", "firmware update", "固件升级"},
};

// Flag 0 gives the English labels and 1 the Chinese ones. The file comes from the source tree, so
// the result does not depend on the working directory.
LanguageFile Shipped(std::uint8_t langFlag) {
    LanguageFile texts;
    texts.SetBaseFolder(QUORVEX_SOURCE_DIR);
    texts.Reload();
    texts.SetLangFlag(langFlag);
    return texts;
}

TEST(WriteCommands, EachNameReadsBackAsItsCommandAndTheTableHoldsEachOnce) {
    std::set<std::string> names;
    for (const CommandCase& c : kCommands) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(WriteCommandName(c.command), c.name);
        EXPECT_EQ(WriteCommandNamed(c.name), c.command);
        names.insert(c.name);
    }
    // Two commands sharing a name would leave the set smaller than the table.
    EXPECT_EQ(names.size(), std::size(kCommands));
    std::set<WriteCommand> tabled;
    for (const WriteCommandRow& row : WriteCommandTable()) {
        // insert() reports false for a command already present, so a second row for it fails here
        // and names itself.
        EXPECT_TRUE(tabled.insert(row.command).second) << row.name;
        EXPECT_TRUE(names.count(row.name)) << row.name;
    }
    EXPECT_EQ(tabled.size(), std::size(kCommands));
    EXPECT_FALSE(tabled.count(WriteCommand::Unknown));
    // An unknown command gives an empty string, not a null pointer; EXPECT_STREQ tells the two
    // apart.
    EXPECT_STREQ(WriteCommandName(WriteCommand::Unknown), "");
}

TEST(WriteCommands, OlderNamesReadAsTheCommandTheyStoodFor) {
    // The command line's restore and the window's Restore Default Data are one command.
    EXPECT_EQ(WriteCommandNamed("restore"), WriteCommand::RestoreDefaults);
    EXPECT_EQ(WriteCommandNamed("restore-defaults"), WriteCommand::RestoreDefaults);
    // Applies of named sets were kept under Send Setting's name; they read as it.
    EXPECT_EQ(WriteCommandNamed("send-setting"), WriteCommand::SendSetting);
    // Names match exactly: a capital, an underscore for the hyphen or one trailing space already
    // makes the name unknown.
    for (const char* other : {"", "Restore", "send_setting", "flash", "restore-defaults "})
        EXPECT_EQ(WriteCommandNamed(other), WriteCommand::Unknown) << '"' << other << '"';
}

TEST(WriteCommands, LabelsInEitherLanguageOfTheShippedFile) {
    const LanguageFile english = Shipped(0);
    const LanguageFile chinese = Shipped(1);
    for (const CommandCase& c : kCommands) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WriteCommandLabel(english, c.command), c.english);
        EXPECT_EQ(WriteCommandLabel(chinese, c.command), c.chinese);
        // This label is looked up without any language file.
        EXPECT_EQ(WriteCommandEnglishLabel(c.command), c.english);
    }
}

TEST(WriteCommands, AFileWithoutTheLabelsGivesTheEnglishOnesAndAnUnknownNameShowsAsItStands) {
    TempFolder folder;
    // The file selects Chinese and has both sections, but neither holds a command label, so the
    // lookup has to fall back.
    WriteBytes(folder.File("language.ini"), "[set]\nlang_sel=1\n[english]\nokey=OK\n[chinese]\nokey=完成\n");
    LanguageFile older;
    older.SetBaseFolder(folder.Path());
    for (std::uint8_t lang : {0, 1}) {
        older.Reload();
        older.SetLangFlag(lang);
        for (const CommandCase& c : kCommands) EXPECT_EQ(WriteCommandLabel(older, c.command), c.english) << c.name;
    }
    const LanguageFile chinese = Shipped(1);
    // For an unknown command the third argument is shown as it stands; without it the label is
    // empty.
    EXPECT_EQ(WriteCommandLabel(chinese, WriteCommand::Unknown, "calibrate"), "calibrate");
    EXPECT_EQ(WriteCommandLabel(chinese, WriteCommand::Unknown), "");
}

// An entry of an older version under the command line's old name lists as
// Restore Default Data; one of a name this version does not know keeps it.
TEST(WriteCommands, HistoryEntriesOfOlderNamesListAsTheirCommand) {
    TempFolder folder;
    SettingsHistoryStore store(folder.File("history"));
    ParamSet set;
    set.kind = 2;
    // Eleven values, the length of reply the backup tests expect too.
    set.reply = {1, 1, 0, 4, 1, 2, 0, 1, 3, 0, 1};
    std::string path, error;
    ASSERT_TRUE(store.Keep(set, WriteCommand::Write, {}, path, error)) << error;
    const struct {
        const char* written;
        WriteCommand read;
    } kOld[] = {{"restore", WriteCommand::RestoreDefaults},
                {"send-setting", WriteCommand::SendSetting},
                {"calibrate", WriteCommand::Unknown}};
    // Each round starts from this untouched text, because "write" is gone from the file after the
    // first replacement.
    const std::string kept = ReadBytes(path);
    for (const auto& old : kOld) {
        SCOPED_TRACE(old.written);
        std::string text = kept;
        // The quotes belong to the search, so a longer word containing write does not match. The 7
        // characters replaced below are the five letters and both quotes.
        const std::size_t at = text.find("\"write\"");
        ASSERT_NE(at, std::string::npos) << text;
        text.replace(at, 7, std::string("\"") + old.written + "\"");
        WriteBytes(path, text);
        // The entry is overwritten under its own path, so the store still lists one item in every
        // round.
        const std::vector<HistoryItem> items = store.Items();
        ASSERT_EQ(items.size(), 1u);
        ASSERT_TRUE(items[0].readable) << items[0].problem;
        EXPECT_EQ(items[0].command, old.read);
        // The name stays as written even where the command is recognised: "restore" reads as
        // RestoreDefaults but is still reported as "restore".
        EXPECT_EQ(items[0].commandName, old.written);
    }
}

}  // namespace
}  // namespace quorvex::test
