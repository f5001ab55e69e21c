// Quick save and quick load: the panel modes that allow it, the cooldown, the
// tough-guy option and bunkers, a squad with nobody alive, a save that
// throws, the missing file, the hand-over to the front end, and the name of
// the quick-save file that the in-game window and the title screen share.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/Language.h"
#include "common/WKYVMessageBox.h"
#include "common/WKYVStatus.h"
#include "halcyx/string/Exception.h"
#include "halcyx/window/ExitCode.h"
#include "main_menu/FrontEnd.h"
#include "game/gui/saveload/QuickSaveFile.h"
#include "tests/game/gui/ingame/InGameFixture.h"

namespace ingametest {
namespace {

// A unit that throws when the save asks for its class, once armed.
class UnwritableUnit : public TestUnit {
public:
    const ClassType& getClassType() override
    {
        if (armed)
            throw halcyx::XRuntime(WideString("disk_full"));
        return TestUnit::getClassType();
    }
    bool armed = false;
};

class QuickSaveTest : public InGameFixture {
protected:
    QuickSaveTest()
    {
        std::filesystem::create_directories(folder / "user/save");
        pendingSaveGame = WideString();
    }
    ~QuickSaveTest() override { pendingSaveGame = WideString(); }

    std::filesystem::path saveFile() const { return folder / "user/save/quicksave.sav"; }
    bool saved() const { return std::filesystem::exists(saveFile()); }
    // The window with a living squad member, past the opening cooldown.
    WGameMain& openReady()
    {
        addUnit(Local);
        WGameMain& screen = openMain();
        waitCooldown();
        return screen;
    }
    void waitCooldown() { bed.frames(10); }
    // Runs the action; true when an error box came up meanwhile (it is answered).
    template <typename Action> bool errorBoxDuring(Action action)
    {
        bool shown = false;
        bed.input().idle(1).then([&] {
            for (halcyx::WWindow* w = bed.manager().firstChild(); w; w = w->nextSibling())
                if (auto* box = dynamic_cast<WKYVMessageBox*>(w)) {
                    shown = true;
                    box->close(1);
                }
        });
        action();
        bed.input().clear();
        return shown;
    }
};

TEST_F(QuickSaveTest, SavesInModesNoneEquipmentAndSkillsOnly)
{
    WGameMain& screen = openReady();
    const struct {
        int32_t mode;
        bool saves;
    } rows[] = {{WGameMain::ModeGameMenu, false}, {WGameMain::ModeOptions, false}, {WGameMain::ModeEquipment, true},
                {WGameMain::ModeSkills, true},    {WGameMain::ModeNone, true}};
    addUnit(Local)->setSelected(true, 1); // the equipment screen needs a selected actor
    for (const auto& row : rows) {
        std::filesystem::remove(saveFile());
        screen.setMode(row.mode);
        const int32_t pauseBefore = world().pauseCount;
        screen.quickSave();
        EXPECT_EQ(saved(), row.saves) << "mode " << row.mode;
        EXPECT_EQ(world().pauseCount, pauseBefore) << "mode " << row.mode;
        EXPECT_FALSE(screen.isBusy());
        screen.setMode(WGameMain::ModeNone);
        waitCooldown();
    }
    // The file is a saved game with its header in front.
    std::string head(7, '\0');
    std::ifstream(saveFile(), std::ios::binary).read(head.data(), 7);
    EXPECT_EQ(head, "<saveh>");
}

TEST_F(QuickSaveTest, TheCooldownHoldsBothAfterOpeningAndAfterASave)
{
    addUnit(Local);
    WGameMain& screen = openMain();
    screen.quickSave();
    EXPECT_FALSE(saved()) << "within 100 ms of opening";
    waitCooldown();
    screen.quickSave();
    ASSERT_TRUE(saved());
    std::filesystem::remove(saveFile());
    screen.quickSave();
    EXPECT_FALSE(saved()) << "within 100 ms of the last save";
    screen.quickLoad();
    EXPECT_FALSE(screen.isClosing()) << "a quick load within 100 ms of a save";
    EXPECT_TRUE(pendingSaveGame.isEmpty());
}

TEST_F(QuickSaveTest, TheToughGuyOptionRefusesOutsideBunkersAndADeadSquadSilently)
{
    WGameMain& screen = openReady();
    campaignData->toughGuy = 1;
    EXPECT_TRUE(errorBoxDuring([&] { screen.quickSave(); }));
    EXPECT_FALSE(saved());
    EXPECT_FALSE(screen.canSave());

    world().missionFlagC = 1; // a bunker
    EXPECT_FALSE(errorBoxDuring([&] { screen.quickSave(); }));
    EXPECT_TRUE(saved());

    campaignData->toughGuy = 0;
    std::filesystem::remove(saveFile());
    waitCooldown();
    for (EntityHandle member : player(Local).members)
        static_cast<TestUnit*>(member.get())->alive = false;
    EXPECT_FALSE(errorBoxDuring([&] { screen.quickSave(); }));
    EXPECT_FALSE(saved());
    EXPECT_FALSE(screen.canSave());
}

TEST_F(QuickSaveTest, ASaveThatThrowsGivesEverythingBackAndKeepsTheOldFile)
{
    WGameMain& screen = openReady();
    writeFile("user/save/quicksave.sav", "old");
    auto* unit = static_cast<UnwritableUnit*>(world().entities().addEntity(std::make_unique<UnwritableUnit>()));
    unit->setOwner(Local);
    unit->armed = true;

    EXPECT_TRUE(errorBoxDuring([&] { screen.quickSave(); }));
    EXPECT_FALSE(screen.isBusy());
    EXPECT_TRUE(screen.canClose());
    EXPECT_EQ(world().pauseCount, 0);
    EXPECT_TRUE(screen.cooldownTimer().isRunning());
    std::ifstream in(saveFile(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    EXPECT_FALSE(std::filesystem::exists(folder / "user/save/quicksave.sav.tmp"));
    // The wait window went with the save.
    for (halcyx::WWindow* w = screen.firstChild(); w; w = w->nextSibling())
        EXPECT_EQ(dynamic_cast<WKYVStatus*>(w), nullptr);
}

TEST_F(QuickSaveTest, ASaveThatFailsIsShownAndKeepsTheOldFile)
{
    WGameMain& screen = openReady();
    writeFile("user/save/quicksave.sav", "old");
    std::filesystem::create_directories(folder / "user/save/quicksave.sav.tmp"); // no temporary file can be made
    EXPECT_TRUE(errorBoxDuring([&] { screen.quickSave(); })) << "the player is told";
    std::ifstream in(saveFile(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
}

TEST_F(QuickSaveTest, QuickLoadHandsTheFileToTheFrontEndOrShowsThatThereIsNone)
{
    WGameMain& screen = openReady();
    EXPECT_TRUE(errorBoxDuring([&] { screen.quickLoad(); }));
    EXPECT_FALSE(screen.isClosing());
    EXPECT_TRUE(pendingSaveGame.isEmpty());

    writeFile("user/save/quicksave.sav", "saved");
    screen.quickLoad();
    EXPECT_TRUE(screen.isClosing());
    EXPECT_EQ(screen.exitCode(), halcyx::kExitCancel);
    EXPECT_EQ(pendingSaveGame, WideString("user/save/quicksave.sav"));
}

TEST_F(QuickSaveTest, TheQuickSaveNameMustBeASimpleFileName)
{
    const struct {
        const char* text;
        const char* name;
    } rows[] = {
        {"quicksave", "quicksave"},
        {"My quick save-2", "My quick save-2"},
        {"", "quicksave"},
        {"../../keys", "quicksave"},
        {"save/inner", "quicksave"},
        {"c:boot", "quicksave"},
        {"..\\up", "quicksave"},
        {".hidden", "quicksave"},
        {"%s%n", "quicksave"},
        {"name\nline", "quicksave"},
        {"0123456789012345678901234567890123456789012345678901234567890123456789", "quicksave"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(quickSaveName(WideString(row.text)).toUtf8(), row.name) << row.text;
    // Without a game text the path takes the default name.
    EXPECT_EQ(quickSavePath(), WideString("user/save/quicksave.sav"));
}

} // namespace
} // namespace ingametest
