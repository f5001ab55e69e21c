// A settings file damaged by a hand edit: the settings after a line that
// cannot be read are read (and so written back as they were at the end of the
// run), and the first title screen tells the player which line of which file
// could not be read, as the log does.
#include "tests/main_menu/MenuTestSupport.h"

#include <string>
#include <vector>

namespace menutest {
namespace {

class SettingsBadLine : public FrontEndTest {
protected:
    // The game runs in the scratch folder, whose "locale" the file manager finds.
    SettingsBadLine() : saved(options), runFolder(fs::current_path())
    {
        writeLocale("{log_settingsBadLine} = {%s: line %d could not be read.}\n"
                    "{log_settingsRunOn} = {%s: line %d runs on.}\n");
        fs::current_path(folder);
    }
    ~SettingsBadLine() override
    {
        fs::current_path(runFolder);
        options = saved;
    }

    // A run's start: the settings file and the text tables, read as start-up reads them.
    static void startRun()
    {
        options = Options();
        options.loadConfig();
    }

    // The text of the message box over a title screen ("" without one).
    static std::string boxOver(WWindow* title)
    {
        for (WWindow* c = title ? title->firstChild() : nullptr; c; c = c->nextSibling())
            if (auto* box = dynamic_cast<WKYVMessageBox*>(c))
                return listText(box->textList());
        return "";
    }

    const Options saved;
    const fs::path runFolder;
};

TEST_F(SettingsBadLine, TheSettingsAfterABadLineAreReadKeptByTheSaveAndTheLineIsToldOnTheTitleScreen)
{
    struct Case {
        const char* name;
        std::string text;
        std::string playerName;
        int32_t difficulty;
        int32_t musicVolume;
        std::string told; // the box's text over the title screen
    };
    const Options defaults;
    const std::string head = "{display.width} = {800}\r\n{game.difficulty} = {2}\r\n";
    const std::string tail = "{misc.playerName} = {Tamsin}\r\n{sound.musicVolume} = {25}\r\n";
    const Case cases[] = {
        {"a stray '=' at line 3", head + "= {1}\r\n" + tail, "Tamsin", 2, 25, "kyv.cfg: line 3 could not be read."},
        {"a quote left open at line 2", "{display.width} = {800}\r\n{game.difficulty} = \"2\r\n" + tail, "Tamsin",
         defaults.gameOptions.difficulty, 25, "kyv.cfg: line 2 could not be read."},
        {"a brace left open at line 3", head + "{misc.lastIP} = {10.0.0.1\r\n" + tail,
         defaults.playerName.toUtf8(), 2, defaults.sound.musicVolume, "kyv.cfg: line 3 runs on."},
        {"a whole file", head + tail, "Tamsin", 2, 25, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("kyv.cfg", c.text);
        startRun();
        const auto expectSettings = [&c] {
            EXPECT_EQ(options.playerName.toUtf8(), c.playerName);
            EXPECT_EQ(options.gameOptions.difficulty, c.difficulty);
            EXPECT_EQ(options.sound.musicVolume, c.musicVolume);
        };
        expectSettings();
        // The front end's first title screen, as start-up makes it.
        startFrontEnd();
        EXPECT_EQ(boxOver(menuManager->firstChild()), c.told);
        // Told once: the run's next title screen has no box.
        EXPECT_EQ(boxOver(new WMainMenu(menuManager)), "");
        // The save at the end of the run writes what was read, and the next run reads it again.
        ASSERT_TRUE(options.saveConfig());
        startRun();
        expectSettings();
    }
}

} // namespace
} // namespace menutest
