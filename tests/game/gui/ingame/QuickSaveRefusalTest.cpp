// A quick save refused for the game's state is told to the player on the
// message line: a panel such as the briefing open, a squad with nobody alive,
// a network game. The file is not written. Under a tutor pop-up a save key
// does nothing at all.
#include <filesystem>
#include <string>

#include "common/Language.h"
#include "game/gui/ingame/WTutor.h"
#include "tests/game/gui/ingame/InGameFixture.h"

namespace ingametest {
namespace {

class QuickSaveRefusalTest : public InGameFixture {
protected:
    QuickSaveRefusalTest()
    {
        std::filesystem::create_directories(folder / "user/save");
        writeFile("keys.cfg", "{F6} = {quickSave}\n{F5} = {save}\n{escape} = {menu}\n");
    }

    bool saved() const { return std::filesystem::exists(folder / "user/save/quicksave.sav"); }
    // The window with a living squad member, past the opening cooldown.
    WGameMain& openReady()
    {
        addUnit(Local);
        WGameMain& screen = openMain();
        bed.frames(10);
        return screen;
    }
    // The line a game text key puts in the message log.
    static WideString told(const char* key)
    {
        const WideString text = language.text(WideString(key));
        return text.isEmpty() ? WideString(key) : text;
    }
    static uint8_t code(const char* key) { return WGameMain::keyCodeFromName(WideString(key)); }
};

TEST_F(QuickSaveRefusalTest, EachRefusalIsToldOnTheMessageLine)
{
    WGameMain& screen = openReady();
    const struct {
        const char* name;
        int32_t mode;
        bool dead;
        bool network;
        const char* key;
    } rows[] = {
        {"briefing open", WGameMain::ModeKadlet, false, false, "log_saveRefusedPanel"},
        {"game menu open", WGameMain::ModeGameMenu, false, false, "log_saveRefusedPanel"},
        {"nobody alive", WGameMain::ModeNone, true, false, "log_saveRefusedNoSquad"},
        {"network game", WGameMain::ModeNone, false, true, "log_saveRefusedNetwork"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        screen.setMode(row.mode);
        for (EntityHandle member : player(Local).members)
            static_cast<TestUnit*>(member.get())->alive = !row.dead;
        world().multiplayer = row.network ? 1 : 0;
        const size_t before = screen.messageLog().size();
        screen.onKeyPress(code("F6"), 0, 0);
        EXPECT_FALSE(saved());
        ASSERT_EQ(screen.messageLog().size(), before + 1);
        EXPECT_EQ(screen.messageLog().back(), told(row.key));
        screen.setMode(WGameMain::ModeNone);
    }
    world().multiplayer = 0;
    for (EntityHandle member : player(Local).members)
        static_cast<TestUnit*>(member.get())->alive = true;
    // Nothing stands in the way: the game is saved and no refusal is told.
    const size_t before = screen.messageLog().size();
    screen.onKeyPress(code("F6"), 0, 0);
    EXPECT_TRUE(saved());
    for (size_t i = before; i < screen.messageLog().size(); ++i)
        EXPECT_NE(screen.messageLog()[i], told("log_saveRefusedPanel"));
}

// The tutor pop-up holds the keyboard: a save key, like any key but the three that close it,
// does nothing and goes no further (no save, no word on the message line).
TEST_F(QuickSaveRefusalTest, ASaveKeyUnderATutorPopUpDoesNothing)
{
    WGameMain& screen = openReady();
    WTutor* tutor = showTutor(&screen, WideString("Read this first."));
    ASSERT_NE(tutor, nullptr);
    bed.frames(2);
    const size_t before = screen.messageLog().size();
    for (const char* key : {"F6", "F5", "F1"}) {
        SCOPED_TRACE(key);
        bed.input().key(code(key), 0);
        bed.play(2);
        EXPECT_FALSE(saved());
        EXPECT_EQ(screen.messageLog().size(), before);
        EXPECT_EQ(WTutor::active, tutor) << "the pop-up stays open";
    }
    tutor->close(0);
}

} // namespace
} // namespace ingametest
