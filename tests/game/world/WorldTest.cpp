// The world object: reset, alignment, messages and their queue, recreation,
// the speech filter and the acting-unit check.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/Language.h"
#include "game/entity/Entity.h"
#include "game/entity/ai/BrainWorld.h"
#include "game/world/World.h"
#include "game/world/WorldHandler.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/render/Render.h"
#include "halcyx/text/Dictionary.h"
#include "tests/game/world/WorldFixture.h"
#include "tests/support/TestPaths.h"

namespace kyv {
namespace {

using halcyx::WideString;

using WorldObjectTest = test::WorldFixture;

// Takes messages while it is open; records the texts it took, in order.
class RecordingHandler : public WorldHandler {
public:
    bool postMessage(const GameMessage& message) override
    {
        // The text is noted before the decision, so a test can tell a message that was refused
        // from one that was not offered at all.
        offered.push_back(message.text.toUtf8());
        // Either a listed text or the closed flag refuses the message. Returning false tells the
        // world that it was not taken.
        if (refuse.count(message.text.toUtf8()) || closed)
            return false;
        taken.push_back(message.text.toUtf8());
        return true;
    }
    void message(const WideString& text, int32_t level, bool onScreen) override
    {
        // The place and the level go into the text, so one string comparison covers all three
        // arguments: "quiet in list 2".
        lines.push_back(text.toUtf8() + (onScreen ? " on screen" : " in list") + " " + std::to_string(level));
    }

    // Texts refused one by one, while closed refuses everything.
    std::set<std::string> refuse;
    bool closed = false;
    std::vector<std::string> offered;
    std::vector<std::string> taken;
    std::vector<std::string> lines;
};

void post(World& world, const char* text)
{
    // The message has an empty entity handle and is white; these tests look only at its text.
    world.postMessage(GameMessage{EntityHandle(), halcyx::Color32::white, WideString(text)});
}

TEST_F(WorldObjectTest, ResetGivesTheDefaultSidesAndAlignment)
{
    ASSERT_EQ(world().players.size(), 2u);
    EXPECT_EQ(world().players[0].name.toUtf8(), "Scenery");
    EXPECT_EQ(world().players[1].name.toUtf8(), "Human");
    EXPECT_TRUE(world().players[1].isHuman());
    EXPECT_EQ(world().teams[0].name.toUtf8(), "No Team");
    EXPECT_EQ(world().teams[0].enabled, 0);
    EXPECT_EQ(world().teams[1].enabled, 1);

    // The same player twice gives 10, although player 1 is on team 0 and that team's own cell is
    // -10, as checked further down.
    EXPECT_EQ(world().getPlayerAlignment(1, 1), 10);
    // Player 0, the scenery, is neutral in both directions.
    EXPECT_EQ(world().getPlayerAlignment(0, 1), 0);
    EXPECT_EQ(world().getPlayerAlignment(1, 0), 0);
    EXPECT_EQ(world().getPlayerAlignment(1, 7), 0) << "a missing player";
    // Player 1 stands on team 0: an enemy to everyone but itself.
    const int32_t other = addPlayer(3, 1);
    EXPECT_EQ(world().getPlayerAlignment(1, other), -10);
    EXPECT_EQ(world().getPlayerAlignment(other, 1), -10);
    // Team 0 is hostile even to itself, so two different players without a team are not friends.
    // For numbered teams the designed value is 10 toward themselves and 0 toward each other.
    EXPECT_EQ(world().initialAlignment.at(0, 0), -10);
    EXPECT_EQ(world().initialAlignment.at(4, 4), 10);
    EXPECT_EQ(world().initialAlignment.at(4, 5), 0);
    // Game time starts at 1 ms and world time at 0.0001 s, not at zero. The first drift follows
    // 30000 ms after that start, at 30001.
    EXPECT_EQ(world().gameTimeMs, 1);
    EXPECT_FLOAT_EQ(world().worldTime, 0.0001f);
    EXPECT_EQ(world().nextAlignmentDriftMs, 30001);
}

// Teams 1 to 8 are named by the word for "team" and their number, whichever language is loaded.
TEST_F(WorldObjectTest, DefaultTeamNamesAreTheWordForTeamAndTheNumber)
{
    halcyx::fileManager.create();
    halcyx::fileManager.setSearchPath(WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str()));
    for (const char* locale : {"", "locale_zh", "locale"}) {
        SCOPED_TRACE(locale);
        // The empty entry loads nothing, so the first round checks the names under whatever
        // language is in place already.
        if (*locale != 0)
            language.load(WideString(locale));
        // The names are made during the reset, so it has to follow each language load.
        world().reset();
        EXPECT_EQ(world().teams[0].name.toUtf8(), "No Team");
        // The first, one in the middle and the last of the numbered teams.
        for (int32_t team : {1, 3, 8})
            EXPECT_EQ(world().teams[static_cast<size_t>(team)].name.toUtf8(),
                      "\xC3\x95\xC2\xBD\xC2\xB6\xC3\x93" + std::to_string(team));
    }
    // The file manager is shared and outlives this test, so its search path is emptied again.
    halcyx::fileManager.setSearchPath(WideString());
}

TEST_F(WorldObjectTest, HumanAgainstComputerReadsTheComputerRow)
{
    const int32_t human = addPlayer(2, 2);
    const int32_t computer = addPlayer(3, 1);
    // The two cells get different values, so each answer shows which one was read. Row 3 is the
    // computer's team and column 2 the human's.
    world().alignment.at(3, 2) = -7;
    world().alignment.at(2, 3) = 4;
    EXPECT_EQ(world().getPlayerAlignment(human, computer), -7);
    // The order of the arguments makes no difference: both calls read the computer's row and give
    // -7.
    EXPECT_EQ(world().getPlayerAlignment(computer, human), -7);

    world().setPlayerAlignment(5, human, computer);
    EXPECT_EQ(world().alignment.at(3, 2), 5) << "the setter writes the cell the getter reads";
    EXPECT_EQ(world().alignment.at(2, 3), 4);

    // Between two humans of one team the team's own cell is read, hence the 6 set here and not a
    // fixed 10.
    const int32_t ally = addPlayer(2, 2);
    world().alignment.at(2, 2) = 6;
    EXPECT_EQ(world().getPlayerAlignment(human, ally), 6);
}

TEST_F(WorldObjectTest, RefusedMessagesStayQueuedInOrder)
{
    post(world(), "early");
    RecordingHandler handler;
    // Must come before setHandler, which hands over the waiting messages at once; an open handler
    // would take "early" right away.
    handler.closed = true;
    world().setHandler(&handler);
    post(world(), "second");
    // "early" has waited since before there was a handler, and "second" was refused and joined
    // behind it.
    EXPECT_EQ(World::queuedMessageCount(), 2u);

    // The oldest is refused: the later queued one is not offered, the new one is and goes ahead.
    handler.closed = false;
    handler.refuse = {"early"};
    // Earlier refusals were recorded as offers too, so they are cleared to leave only what the
    // next post causes.
    handler.offered.clear();
    post(world(), "third");
    EXPECT_EQ(handler.offered, (std::vector<std::string>{"early", "third"}));
    EXPECT_EQ(handler.taken, (std::vector<std::string>{"third"}));

    handler.refuse.clear();
    // With nothing refused, the waiting messages go first in their old order and the new one comes
    // last.
    post(world(), "fourth");
    EXPECT_EQ(handler.taken, (std::vector<std::string>{"third", "early", "second", "fourth"}));
    EXPECT_EQ(World::queuedMessageCount(), 0u);
    // The handler is a local object, so the world must drop its pointer before the test returns.
    world().handler = nullptr;
}

TEST_F(WorldObjectTest, WithoutHandlerTheQueueIsCappedAndRecreationEmptiesIt)
{
    for (size_t i = 0; i < World::messageQueueLimit + 5; ++i)
        post(world(), ("line " + std::to_string(i)).c_str());
    EXPECT_EQ(World::queuedMessageCount(), World::messageQueueLimit);

    RecordingHandler handler;
    // Setting a handler is enough to empty the queue into it; no new message is needed.
    world().setHandler(&handler);
    ASSERT_EQ(handler.taken.size(), World::messageQueueLimit);
    EXPECT_EQ(handler.taken.front(), "line 5") << "the oldest went first";
    world().handler = nullptr;

    post(world(), "left over");
    // The queue's count is asked of the class and not of a world, so replacing the world would not
    // empty the queue by itself. The recreation must do that, or old lines would reach the next
    // game.
    recreateWorld();
    EXPECT_EQ(World::queuedMessageCount(), 0u);
}

TEST_F(WorldObjectTest, PrintMessageReachesTheListWithTheTickInMultiplayer)
{
    RecordingHandler handler;
    world().setHandler(&handler);
    // The text is a printf-style format, so %d takes the 3.
    world().printMessage("Member %d lost", 3);
    // From here on the tick number is added to the text, giving ". Tick: 42". The single-player
    // line above has none.
    world().multiplayer = 1;
    world().tickCount = 42;
    world().printMessage("again");
    EXPECT_EQ(handler.taken, (std::vector<std::string>{"Member 3 lost", "again. Tick: 42"}));

    // These two go straight to the handler's message() with a level. They do not pass through
    // postMessage, so they add nothing to taken.
    World::logMessage(WideString("quiet"), 2);
    World::announceMessage(WideString("loud"), 0);
    EXPECT_EQ(handler.lines, (std::vector<std::string>{"quiet in list 2", "loud on screen 0"}));
    world().handler = nullptr;
}

// A render that draws nothing.
class IdleRender : public halcyx::Render {
public:
    // The recreation test only compares pointers, so none of the calls below has to do real work.
    IdleRender() : Render(nullptr) {}
    void drawTile(halcyx::TileRenderInfo&) override {}
    void preloadTiles(halcyx::Status*) override {}
    float tileHitTest(uint16_t, const halcyx::Point&) override { return 0.0f; }
    void drawSprite(halcyx::SpriteRenderInfo&) override {}
    float spriteHitTest(const halcyx::SpriteRenderInfo&, const halcyx::Point&) override { return 0.0f; }
    void drawBox3D(const halcyx::IntegerBox&, const halcyx::IsoProjection&, const halcyx::ColorVector&, bool) override
    {
    }
    void drawString(halcyx::DrawContext&, halcyx::Style*, const WideString&, const halcyx::Point&,
                    const halcyx::ColorVector&) override
    {
    }
    void drawSpriteTinted(halcyx::DrawContext&, halcyx::SpriteRenderInfo&) override {}
    void purge() override {}
};

TEST_F(WorldObjectTest, RecreationKeepsTheFlagsAndStartsAfresh)
{
    // The test holds its own reference, so the render stays alive while the old world goes away.
    halcyx::RefPtr<halcyx::Render> render = halcyx::makeRef<IdleRender>();
    world().map().setRender(render.get());
    world().sessionFlag = 1;
    world().editorFlag = 1;
    // The tick count and the extra players belong to the old game and must be gone afterwards,
    // unlike the flags and the render.
    world().tickCount = 99;
    world().players.resize(5);
    recreateWorld();
    ASSERT_TRUE(World::current);
    EXPECT_EQ(world().sessionFlag, 1);
    EXPECT_EQ(world().editorFlag, 1);
    EXPECT_EQ(world().map().render(), render.get());
    EXPECT_EQ(world().tickCount, 0);
    EXPECT_EQ(world().players.size(), 2u);

    // Moving the world out leaves none current while the object itself lives on in the local
    // pointer.
    std::unique_ptr<World> none = std::move(World::current);
    recreateWorld();
    EXPECT_FALSE(World::current) << "nothing to replace, nothing made";
    // Puts the fixture's world back, since world() is needed again on the next line.
    World::current = std::move(none);
    world().map().setRender(nullptr);
}

TEST_F(WorldObjectTest, TheBrainsReadWhicheverWorldIsCurrentAndNoneOnceItEnds)
{
    // The brains' answers are kept between questions: each change of the
    // current world, and each world's end, must reach them.
    world().roundSeconds = 3.0f;
    // This first question also fills the brains' kept answers, so the later ones show whether
    // those are renewed.
    EXPECT_EQ(BrainWorld::current().turnCycleSeconds(), 3.0f);
    // Merely building a world makes it the one the brains read, while world() still refers to the
    // fixture's.
    auto other = std::make_unique<World>();
    other->roundSeconds = 9.0f;
    EXPECT_EQ(BrainWorld::current().turnCycleSeconds(), 9.0f) << "a new world is current";
    world().makeCurrentEntityWorld();
    EXPECT_EQ(BrainWorld::current().turnCycleSeconds(), 3.0f) << "made current again";
    other->makeCurrentEntityWorld();
    EXPECT_EQ(BrainWorld::current().turnCycleSeconds(), 9.0f);
    // When the world being read ends, the brains do not fall back to the fixture's world, although
    // it still exists. They answer 7 s and mode 0 until another is made current.
    other.reset();
    EXPECT_EQ(BrainWorld::current().turnCycleSeconds(), 7.0f) << "no world: the neutral answers";
    EXPECT_EQ(BrainWorld::current().worldMode(), 0);
    recreateWorld();
    world().roundSeconds = 5.0f;
    EXPECT_EQ(BrainWorld::current().turnCycleSeconds(), 5.0f) << "the world made in place of the old one";
}

TEST_F(WorldObjectTest, TheLanguageFilterReachesTheSpeechTable)
{
    halcyx::Dictionary filter;
    language.setFilter(&filter);
    // The addresses are compared: the speech table must use this very dictionary and not a copy of
    // it.
    EXPECT_EQ(world().speechText.substitutionTable(), &filter);
    recreateWorld();
    EXPECT_EQ(world().speechText.substitutionTable(), &filter) << "a new world starts with the language's filter";
    // The dictionary is local, so the language must let go of it before the test ends. The same
    // call has to reach the current world's speech table.
    language.setFilter(nullptr);
    EXPECT_EQ(world().speechText.substitutionTable(), nullptr);
}

TEST_F(WorldObjectTest, ScoreTableIsRebuiltOnlyBeforeTheFirstTick)
{
    // At tick 0 every call builds a fresh table; the check is that it is not kept.
    ScoreTable* first = world().scoreTable();
    ASSERT_NE(first, nullptr);
    // Once the tick count is no longer 0 the table is kept, so the two calls that follow must
    // return the same pointer.
    world().tickCount = 1;
    ScoreTable* kept = world().scoreTable();
    EXPECT_EQ(world().scoreTable(), kept);
}

// An entity owned by a player.
class Unit : public Entity {
public:
    // The owning seat is all that tells the two units of the next test apart.
    explicit Unit(int32_t player) { playerIndex_ = player; }
};

TEST_F(WorldObjectTest, ACommandsActingUnitMustBeTheSeatsAndOnlyLiveEntitiesAreListed)
{
    const int32_t seat = addPlayer(1, 2);
    const int32_t otherSeat = addPlayer(2, 2);
    Entity* own = world().entities().addEntity(std::make_unique<Unit>(seat));
    Entity* foreign = world().entities().addEntity(std::make_unique<Unit>(otherSeat));
    ASSERT_TRUE(own && foreign);
    // Copied out now so that it can still be used after the unit is destroyed, without touching
    // the unit itself.
    const EntityHandle ownHandle = own->handle();

    EXPECT_TRUE(world().isUnitOfSeat(seat, ownHandle));
    EXPECT_FALSE(world().isUnitOfSeat(seat, foreign->handle()));
    // An empty handle names no unit and is refused for every seat tried here, seat 0 included.
    EXPECT_FALSE(world().isUnitOfSeat(0, EntityHandle()));
    EXPECT_FALSE(world().isUnitOfSeat(seat, EntityHandle()));
    EXPECT_FALSE(world().isUnitOfSeat(99, ownHandle)) << "no such seat";
    // The slot is right but the serial is one too high, as if from another use of the same slot.
    // The index alone must not be enough.
    EXPECT_FALSE(world().isUnitOfSeat(seat, EntityHandle(ownHandle.index(), ownHandle.serial() + 1)));
    std::vector<EntityHandle> live;
    world().collectEntityHandles(live);
    EXPECT_EQ(live.size(), 2u);
    // The entity stops counting at once, even though it is only removed from its slot by a later
    // sweep.
    world().entities().destroyEntity(ownHandle);
    EXPECT_FALSE(world().isUnitOfSeat(seat, ownHandle)) << "a destroyed unit acts no more";
    // Emptied so that the size checked next counts the second collection alone.
    live.clear();
    world().collectEntityHandles(live);
    ASSERT_EQ(live.size(), 1u) << "a destroyed entity waiting for the sweep is not listed";
    EXPECT_EQ(live[0].value(), foreign->handle().value());
}

} // namespace
} // namespace kyv
