// The name readout over another player's unit in a network game names the
// player who plays its seat, not the seat the mission gave it.
#include "game/gui/ingame/WGameWorld.h"
#include "tests/game/gui/ingame/InGameViewKit.h"

namespace ingameviewtest {
namespace {

using namespace kyv;

class HoverPlayerNameTest : public InGameViewFixture {
protected:
    HoverPlayerNameTest()
    {
        loadTables("", "");
        view = new WGameWorld(screen, nullptr, Rect{0, 0, 640, 480});
        view->setLocalPlayer(&localSeat());
        me = addUnit("Actor", "me", kLocalSeat, true);
        world().resizePlayers(3);
        foe = addUnit("Actor", "foe", 2);
        me->setSelected(true, 1);
        world().multiplayer = 1;
        world().players[2].setHuman();
    }
    ~HoverPlayerNameTest() override { world().multiplayer = 0; }

    WGameWorld* view = nullptr;
    Unit* me = nullptr;
    Unit* foe = nullptr;
};

TEST_F(HoverPlayerNameTest, AnotherPlayersUnitCarriesThePlayersNameNotTheSeats)
{
    struct Case {
        const char* seat;
        const char* player; // as the lobby record holds it; empty: nobody gave one
        const char* text;
    };
    for (const Case& c : {Case{"Second Attacker", "Ashgrove", "foe(Ashgrove)\n"},
                          Case{"generated player", "Bert", "foe(Bert)\n"},
                          Case{"Defender", "", "foe(Defender)\n"}}) {
        SCOPED_TRACE(c.seat);
        Player& seat = world().players[2];
        seat.name = WideString(c.seat);
        seat.info.setName(c.player);
        EXPECT_EQ(narrow(view->nameText(*foe, me->handle())), c.text);
    }
}

} // namespace
} // namespace ingameviewtest
