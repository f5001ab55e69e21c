// The localised text tables: loading with the sentinel test, the merged rules
// table, error texts, locale paths and the bad-word filter.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "ShellTestSupport.h"
#include "common/Language.h"
#include "common/Options.h"

namespace kyv {
namespace {

using halcyx::WideString;
using namespace kyv::test;

// Paths below the locale folder. They serve as file names, as the "which" entry in each file and
// as the path expected in the fatal message, so the spelling must match what the loader uses.
const char* const checkedTables[] = {
    "gui/gui_text.txt", "gui/help_text.txt", "game/reason.txt", "game/combat.txt", "game/characters.txt",
    "game/items.txt",   "game/ammo.txt",     "game/weapon.txt", "game/taunts.txt",
};

// The tests work on the shared language and options objects, so whatever a test changes there has
// to be undone in TearDown.
class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = scratchFolder();
        search_ = std::make_unique<SearchPathScope>(folder_);
    }
    // Removes the filter and the setting that the bad-word test may have left on; otherwise a
    // later test's load would filter its texts too.
    void TearDown() override
    {
        language.setFilter(nullptr);
        options.languageFilter = false;
        search_.reset();
    }

    // Writes the nine checked tables (each with its sentinel and one entry
    // naming it) plus the extra files, leaving out `missing`.
    void writeLocale(const std::map<std::string, std::string>& extra = {}, const std::string& missing = "")
    {
        // The "which" entry lets a test tell from a table's contents which file it was read from.
        // The text from extra follows the sentinel, so a test need not write the sentinel itself.
        for (const char* table : checkedTables) {
            if (table == missing)
                continue;
            auto it = extra.find(table);
            writeBytes(folder_ / "locale" / table,
                       std::string("sentinel = !\r\nwhich = {") + table + "}\r\n" +
                           (it != extra.end() ? it->second : ""));
        }
        // Writes the files that are not among the nine, such as game/stat.txt. The existence test
        // keeps the checked tables from being overwritten by their bare extra text, without a
        // sentinel. A table named both in extra and as missing would be written here after all.
        for (const auto& [path, text] : extra) {
            if (!fs::exists(folder_ / "locale" / path))
                writeBytes(folder_ / "locale" / path, text);
        }
    }

    fs::path folder_;
    std::unique_ptr<SearchPathScope> search_;
};

TEST_F(LanguageTest, LoadsEveryTableAndAnswersByKey)
{
    writeLocale({
        {"gui/gui_text.txt", "title = {Cindermarch Skirmark}"},
        {"game/stat.txt", "name_str = Strength\r\nname_agi = Agility"},
        {"game/skill.txt", "name_str = {Not this one}\r\nname_guns = Guns"},
        {"game/misc.txt", "term = {last file}"},
        {"game/badwords.txt", "darn = ****"},
    });
    language.load(WideString("locale"));
    EXPECT_EQ(language.localeFolder(), WideString("locale"));
    EXPECT_EQ(language.text(WideString("title")), WideString("Cindermarch Skirmark"));
    // An unknown key gives an empty text here, unlike errorText, which gives back the key.
    EXPECT_TRUE(language.text(WideString("no such key")).isEmpty());
    // Each checked table comes from its own file.
    EXPECT_EQ(language.help().value(WideString("which")), WideString("gui/help_text.txt"));
    EXPECT_EQ(language.characters().value(WideString("which")), WideString("game/characters.txt"));
    EXPECT_EQ(language.taunts().value(WideString("which")), WideString("game/taunts.txt"));
    EXPECT_EQ(language.weapon().value(WideString("which")), WideString("game/weapon.txt"));
    // The rules table merges its files; the earlier file's value wins; missing files are no error.
    EXPECT_EQ(language.rules().value(WideString("name_str")), WideString("Strength"));
    // Found only in skill.txt, which shows that the second file is still merged although its
    // name_str lost to the one in stat.txt.
    EXPECT_EQ(language.rules().value(WideString("name_guns")), WideString("Guns"));
    EXPECT_EQ(language.rules().value(WideString("term")), WideString("last file"));
    EXPECT_EQ(language.badWords().value(WideString("darn")), WideString("****"));
}

TEST_F(LanguageTest, ErrorTextsComeFromTheThreeErrorFilesOrAreTheKey)
{
    writeLocale({
        {"errors/generic.txt", "err_disk = {The disk is full.}"},
        {"errors/game.txt", "mission_read = {The mission could not be read.}\r\nerr_disk = {not this}"},
    });
    language.load(WideString("locale"));
    // Both error files define this key; the one in generic.txt wins over the one in game.txt.
    EXPECT_EQ(language.errorText(WideString("err_disk")), WideString("The disk is full."));
    EXPECT_EQ(language.errorText(WideString("mission_read")), WideString("The mission could not be read."));
    EXPECT_EQ(language.errorText(WideString("err_unknown")), WideString("err_unknown"));
    // An exception is looked up by its own text, so code can throw a key and have it shown in the
    // user's language.
    EXPECT_EQ(language.errorText(halcyx::XRuntime(WideString("mission_read"))),
              WideString("The mission could not be read."));
    // Read afresh at every call.
    writeBytes(folder_ / "locale/errors/network.txt", "err_unknown = {Now known}");
    // network.txt was written after the load and no second load follows, so the answer cannot come
    // from a stored table.
    EXPECT_EQ(language.errorText(WideString("err_unknown")), WideString("Now known"));
}

TEST_F(LanguageTest, LocalePathJoinsTheFolder)
{
    writeLocale();
    language.load(WideString("locale"));
    // An empty name stays empty and does not become the folder itself.
    EXPECT_TRUE(language.localePath(WideString()).isEmpty());
    EXPECT_EQ(language.localePath(WideString("gui/x.txt")), WideString("locale/gui/x.txt"));
    // A leading slash in the name is not doubled when the folder is joined on.
    EXPECT_EQ(language.localePath(WideString("/gui/x.txt")), WideString("locale/gui/x.txt"));
}

TEST_F(LanguageTest, BadWordFilterFollowsTheSettingAndSparesSomeTables)
{
    writeLocale({
        {"gui/gui_text.txt", "line = {darn it, darn. DARN! heck}"},
        {"game/ammo.txt", "line = {darn}"},
        {"gui/help_text.txt", "line = {darn}"},
        {"game/weapon.txt", "line = {darn}"},
        {"game/items.txt", "line = {darn}"},
        {"game/badwords.txt", "darn = ****\r\nheck = {heck heck}"},
    });
    const WideString line("line");
    // Shows three rules at once: a word is found next to punctuation ("darn." becomes "****."),
    // the case must match ("DARN!" stays), and a replacement is not filtered again, or "heck heck"
    // would keep growing.
    const WideString filtered("**** it, ****. DARN! heck heck");

    // The load sets the filter when the setting asks for it.
    options.languageFilter = true;
    // The setting has to be on before this call, because the load is what installs the filter
    // here.
    language.load(WideString("locale"));
    EXPECT_EQ(language.text(line), filtered);
    // Items are filtered like the gui texts, while ammo, help and weapon texts below keep the
    // word.
    EXPECT_EQ(language.items().value(line), WideString("****"));
    EXPECT_EQ(language.ammo().value(line), WideString("darn"));
    EXPECT_EQ(language.help().value(line), WideString("darn"));
    EXPECT_EQ(language.weapon().value(line), WideString("darn"));

    // The settings exchange sets or removes it by game.languageFilter.
    writeBytes(folder_ / "off.cfg", "game.languageFilter = false");
    // Written in capitals to show that the value is read without regard to case.
    writeBytes(folder_ / "on.cfg", "game.languageFilter = TRUE");
    // A separate object, not the shared options; reading a settings file into it still switches
    // the filter of the shared language.
    Options o;
    ASSERT_TRUE(o.readSettingsFile(wide(folder_ / "off.cfg")));
    // The original wording is back without another load, so filtering must not destroy the stored
    // text.
    EXPECT_EQ(language.text(line), WideString("darn it, darn. DARN! heck"));
    ASSERT_TRUE(o.readSettingsFile(wide(folder_ / "on.cfg")));
    EXPECT_EQ(language.text(line), filtered);
    // Restoring the defaults must do both: clear the flag and take the filter off the language.
    o.setGamePreferenceDefaults();
    EXPECT_FALSE(o.languageFilter);
    EXPECT_EQ(language.text(line), WideString("darn it, darn. DARN! heck"));
}

TEST_F(LanguageTest, ExportNameTextsWritesOneFilePerName)
{
    writeLocale();
    // The export writes below gui/kadlo in the search path; the folder is made first, so the test
    // does not depend on the export creating it.
    fs::create_directories(folder_ / "gui/kadlo");
    halcyx::Dictionary table;
    // name_ and desc_ entries with the same ending belong to one file: name_rifle and desc_rifle
    // give rifle.txt. The key x has neither prefix and must give no file.
    ASSERT_TRUE(table.parse(WideString("name_rifle = {Rifle} desc_rifle = {A long gun.} name_knife = Knife x = y"),
                            WideString("test")));
    exportNameTexts(table);
    EXPECT_EQ(readBytes(folder_ / "gui/kadlo/rifle.txt"), "Rifle\r\nA long gun.");
    // Without a description the line break after the name is still written.
    EXPECT_EQ(readBytes(folder_ / "gui/kadlo/knife.txt"), "Knife\r\n");
    EXPECT_FALSE(fs::exists(folder_ / "gui/kadlo/x.txt"));
}

using LanguageDeathTest = LanguageTest;

// Each of the nine tables is tested: a missing file or a wrong sentinel ends
// the process with the table's relative path.
TEST_F(LanguageDeathTest, MissingOrDamagedSentinelTableIsFatal)
{
    for (const char* table : checkedTables) {
        SCOPED_TRACE(table);
        // writeLocale does not delete anything. Without this, the second round would still find
        // the help_text.txt written in the first, and nothing would be missing.
        fs::remove_all(folder_ / "locale");
        writeLocale({}, table);
        // The statement runs in a child process, so the fatal handler set there does not stay in
        // the test program. The last argument is a regular expression, hence the escaped
        // asterisks.
        EXPECT_EXIT(
            {
                halcyx::fatalChannel.setHandler(fatalToStderr);
                language.load(WideString("locale"));
            },
            ::testing::ExitedWithCode(3), std::string("fatal error\\*\\*: Failed to parse: ") + table);
    }
    fs::remove_all(folder_ / "locale");
    writeLocale({{"gui/gui_text.txt", ""}});
    // Must come after writeLocale, which would otherwise overwrite it with a good sentinel. The
    // file exists and can be parsed; only the value "!!" in place of "!" makes the load fail.
    writeBytes(folder_ / "locale/game/combat.txt", "sentinel = {!!}");
    EXPECT_EXIT(
        {
            halcyx::fatalChannel.setHandler(fatalToStderr);
            language.load(WideString("locale"));
        },
        ::testing::ExitedWithCode(3), "Failed to parse: game/combat.txt");
}

} // namespace
} // namespace kyv
