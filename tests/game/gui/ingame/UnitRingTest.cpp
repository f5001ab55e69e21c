// The rings the map view draws under units for the local player: white
// under a selected unit of the squad, red under an enemy it can see, green
// under any other player's unit in a network game, none under the dead and
// under a vehicle.
#include <memory>
#include <vector>

#include "game/gui/ingame/WMapWindow.h"
#include "halcyx/file/FileManager.h"
#include "tests/game/gui/ingame/InGameViewKit.h"
#include "tests/halcyx/map/RecordingRender.h"
#include "tests/support/TestPaths.h"

namespace ingameviewtest {
namespace {

using namespace kyv;

// Keeps the sprites the map hands it, with their base tint and opacity.
class SpriteRecorder : public maptest::RecordingRender {
public:
    struct Sprite {
        uint16_t sprite = 0;
        halcyx::ColorVector base;
        float opacity = 0.0f;
    };
    SpriteRecorder() : RecordingRender(640, 480) {}
    void drawSprite(SpriteRenderInfo& info) override
    {
        sprites.push_back(
            Sprite{info.sprite, info.tints != nullptr ? info.tints->layers[0].colour : halcyx::ColorVector(),
                   info.opacity});
    }
    std::vector<Sprite> sprites;
};

class UnitRingTest : public InGameViewFixture {
protected:
    UnitRingTest()
    {
        // The generated sprites come from the build's data folder.
        halcyx::fileManager.setSearchPath(
            WideString::fromUtf8((folder_.string() + ";" + KYV_DATA_DIR + "/core").c_str()));
        world().map().buildGrid(IntegerBox{{0, -256, 0}, {512, 256, 512}});
        world().loadSelectionSprite();
        render = makeRef<SpriteRecorder>();
        world().map().setRender(render.get());
        view = new WMapWindow(screen, nullptr, Rect{0, 0, 640, 480});
        view->centerOn(Vector3(50, 0, 50));
        // The in-game screen names the local player.
        World::setLocalPlayerSource([](World& w) -> Player* { return &w.players[kLocalSeat]; });
    }
    ~UnitRingTest() override
    {
        World::setLocalPlayerSource(nullptr);
        world().map().setRender(nullptr);
    }

    // A standing soldier of the player with its sprite, on the map at the point.
    Unit& soldier(int32_t player, const Vector3& at)
    {
        Unit& unit = *addUnit("Actor", "soldier", player, true);
        EXPECT_TRUE(unit.setSprite(WideString("sprites/characters/TribalMale.spr")));
        unit.position = at;
        unit.updateMapPlacement();
        return unit;
    }
    // The rings of the last frame, in drawing order.
    std::vector<SpriteRecorder::Sprite> rings() const
    {
        std::vector<SpriteRecorder::Sprite> found;
        for (const SpriteRecorder::Sprite& s : render->sprites)
            if (s.sprite == world().circleSprite)
                found.push_back(s);
        return found;
    }
    // A frame in which everything is drawn afresh.
    void drawFrame()
    {
        render->sprites.clear();
        ++world().frameNumber;
        view->invalidate();
        bed.frames(1);
    }

    RefPtr<SpriteRecorder> render;
    WMapWindow* view = nullptr;
};

TEST_F(UnitRingTest, RingsMarkTheSelectionEnemiesAndAlliesOfTheLocalPlayer)
{
    ASSERT_NE(world().circleSprite, 0) << "the ring sprite is loaded";
    // Another seat of another team beside the local one.
    const int32_t otherSeat = static_cast<int32_t>(world().players.size());
    Player& other = world().players.emplace_back();
    other.playerIndex = otherSeat;
    other.setHuman();
    other.info.team = 2;
    localSeat().info.team = 1;
    struct Case {
        const char* name;
        int32_t owner;
        bool selected;
        int8_t feeling; // of the other seat towards the local one
        bool network;
        bool alive;
        bool vehicle;
        int32_t rings;
        halcyx::ColorVector colour;
    };
    const halcyx::ColorVector white(3.0f, 3.0f, 3.0f);
    const halcyx::ColorVector red(3.0f, 0.0f, 0.0f);
    const halcyx::ColorVector green(0.0f, 1.0f, 0.0f);
    const Case cases[] = {
        {"selected squad member", kLocalSeat, true, 0, false, true, false, 1, white},
        {"unselected squad member", kLocalSeat, false, 0, false, true, false, 0, white},
        {"enemy", otherSeat, false, -5, false, true, false, 1, red},
        {"neutral alone", otherSeat, false, 0, false, true, false, 0, white},
        {"ally in a network game", otherSeat, false, 5, true, true, false, 1, green},
        {"dead enemy", otherSeat, false, -5, false, false, false, 0, red},
        {"selected vehicle", kLocalSeat, true, 0, false, true, true, 0, white},
    };
    soldier(kLocalSeat, Vector3(44, 0, 50)); // the first squad member: whose enemies are red
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world().multiplayer = c.network ? 1 : 0;
        world().setPlayerAlignment(c.feeling, otherSeat, kLocalSeat);
        world().setPlayerAlignment(c.feeling, kLocalSeat, otherSeat);
        Unit& unit = soldier(c.owner, Vector3(50, 0, 50));
        unit.setSelected(c.selected, 1);
        unit.alive = c.alive;
        unit.vehicle = c.vehicle;
        bed.clock().advance(2000); // faded in
        drawFrame();
        drawFrame();
        const auto found = rings();
        ASSERT_EQ(static_cast<int32_t>(found.size()), c.rings);
        if (c.rings > 0) {
            EXPECT_EQ(found[0].base, c.colour);
            EXPECT_FLOAT_EQ(found[0].opacity, 0.75f);
        }
        unit.destroy();
    }
}

} // namespace
} // namespace ingameviewtest
