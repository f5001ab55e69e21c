// The name readout over another player's unit in a network game names the
// player who plays its seat, not the seat the mission gave it; over a friendly
// vehicle it lists its crew by the names the player knows them by.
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

TEST_F(HoverPlayerNameTest, AFriendlyVehicleListsItsCrewByTheirNames)
{
    world().multiplayer = 0;
    Unit* buggy = addUnit("Vehicle", "Dune Buggy", kLocalSeat);
    buggy->vehicle = true;
    buggy->actor = false;
    // A character made with New: the portrait the player chose is his display name, his own name the custom one.
    Unit* driver = addUnit("Actor", "Member 1", kLocalSeat);
    driver->setCustomName(WideString("Hilde"));
    buggy->crew = {driver->handle(), me->handle()};
    const std::string text = narrow(view->nameText(*buggy, me->handle()));
    EXPECT_NE(text.find("\n- Hilde"), std::string::npos) << text;
    EXPECT_NE(text.find("\n- me"), std::string::npos) << text;
    EXPECT_EQ(text.find("Member 1"), std::string::npos) << text;
}

} // namespace
} // namespace ingameviewtest
