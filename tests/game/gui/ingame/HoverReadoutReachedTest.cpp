// What the world view tells about a hovered unit: a real actor's health
// description under its name, each line of the name readout a line of its
// own pop-up line, the whole crew of a friendly vehicle, and the camera
// following the player's current actor.
#include <string>
#include <vector>

#include "game/core/Attributes.h"
#include "game/entity/actor/Actor.h"
#include "game/gui/ingame/WGameWorld.h"
#include "game/gui/ingame/WPopupLine.h"
#include "halcyx/gui/WTextList.h"
#include "tests/game/gui/ingame/InGameViewKit.h"
#include "tests/game/gui/ingame/TextViewKit.h"

namespace ingameviewtest {
namespace {

using namespace kyv;

// An actor of a race at so many of its most hit points.
class HurtActor : public Actor {
public:
    HurtActor(const char* name, const char* race, int32_t hitPoints, int32_t most)
    {
        displayName_ = WideString(name);
        itemType_ = WideString(race);
        playerIndex_ = 2;
        attributes_.final.derived.values[Derived::MaxHitPoints] = most;
        status_.hitPoints = hitPoints;
    }
};

class HoverReadoutReachedTest : public InGameViewFixture {
protected:
    HoverReadoutReachedTest()
    {
        loadTables("", "healthStatus1 = {Wounded}\r\nrobothealthStatus1 = {Dented}\r\n");
        // The readouts' lines take the outlined console font of their view: a test font that lays text out.
        screen->setStyle(outlineStyle());
        view = new WGameWorld(screen, nullptr, Rect{0, 0, 640, 480});
        view->setLocalPlayer(&localSeat());
        world().resizePlayers(3);
    }

    // One style for the whole run: the lines keep its font.
    static halcyx::Style* outlineStyle()
    {
        static const halcyx::RefPtr<textviewkit::OutlineStyle> style = halcyx::makeRef<textviewkit::OutlineStyle>();
        return style.get();
    }
    // The texts of the lines the name readout's pop-up line laid out, without their markup.
    std::vector<std::string> nameLines() const
    {
        std::vector<std::string> lines;
        WPopupLine* line = view->readoutLine(WGameWorld::NameReadout);
        for (const auto& l : line->textList()->formattedText().lines()) {
            std::string text = l.text.toUtf8();
            // Markup tags lead the first line.
            while (!text.empty() && text.front() == '<')
                text.erase(0, text.find('>') + 1);
            if (!text.empty() && text.back() == '\n')
                text.pop_back();
            lines.push_back(text);
        }
        return lines;
    }

    WGameWorld* view = nullptr;
};

TEST_F(HoverReadoutReachedTest, AHoveredActorShowsItsHealthOnALineOfItsOwn)
{
    struct Case {
        const char* race;
        const char* health;
    };
    const Case cases[] = {{"KYV", "Wounded"}, {"RobotHumanoid", "Dented"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.race);
        auto* brute = world().entities().addEntity(std::make_unique<HurtActor>("Brute", c.race, 15, 20));
        pick({brute});
        bed.frames(1);
        EXPECT_EQ(narrow(view->readout(WGameWorld::NameReadout).text), std::string("Brute\n") + c.health);
        WPopupLine* line = view->readoutLine(WGameWorld::NameReadout);
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->isVisible());
        EXPECT_EQ(line->parent(), view) << "the readout is a pop-up line over the view";
        EXPECT_EQ(nameLines(), (std::vector<std::string>{"Brute", c.health}));
        pick({});
        bed.frames(1);
    }
}

TEST_F(HoverReadoutReachedTest, AFriendlyVehicleListsEveryOccupant)
{
    Unit* me = addUnit("Actor", "me", kLocalSeat, true);
    me->setSelected(true, 1);
    Unit* driver = addUnit("Actor", "Ann", kLocalSeat);
    Unit* gunner = addUnit("Actor", "Bo", kLocalSeat);
    Unit* rider = addUnit("Actor", "Cy", kLocalSeat);
    Unit* car = addUnit("Vehicle", "car", kLocalSeat);
    car->actor = false;
    car->vehicle = true;
    car->driver = driver->handle();
    car->crew = {driver->handle(), gunner->handle(), rider->handle()};
    pick({car});
    bed.frames(1);
    const std::string text = narrow(view->readout(WGameWorld::NameReadout).text);
    EXPECT_NE(text.find("\n- Ann\n- Bo\n- Cy"), std::string::npos) << text;
}

TEST_F(HoverReadoutReachedTest, TheCameraFollowsThePlayersCurrentActorBeforeTheSelection)
{
    Unit* me = addUnit("Actor", "me", kLocalSeat, true);
    Unit* mate = addUnit("Actor", "mate", kLocalSeat, true);
    me->position = Vector3(10.0f, 0.0f, 10.0f);
    mate->position = Vector3(30.0f, 0.0f, 40.0f);
    me->setSelected(true, 1);
    localSeat().currentActor = mate->handle();
    bed.frames(1);
    EXPECT_EQ(world().map().cameraFocus, mate->position);

    // Without a current actor the selected one leads.
    localSeat().currentActor = EntityHandle();
    bed.frames(1);
    EXPECT_EQ(world().map().cameraFocus, me->position);
}

} // namespace
} // namespace ingameviewtest
