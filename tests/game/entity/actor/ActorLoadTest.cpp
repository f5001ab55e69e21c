// Readying a loaded actor: what a saved game keeps and a mission starts
// afresh, in the editor and in a multiplayer session; the equipment
// overrides; and a dead actor shown on its last death frame as a flat corpse.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/Options.h"
#include "game/core/Traits.h"
#include "game/world/World.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/map/MapSearch.h"
#include "tests/game/entity/actor/ActorFixture.h"
#include "tests/support/TestPaths.h"

namespace kyv::test {

namespace {

using halcyx::Integer3;
using halcyx::IntegerBox;
using halcyx::WideString;

// An entity that is a collectable item or not, as the test says.
class LoadedSlotItem : public Entity {
public:
    bool isCollectable() override { return collectable; }
    bool collectable = true;
};

class LoadedActor : public ProbeActor {
public:
    using Actor::currentAction_;
    using Actor::deathType_;
    using Actor::equipped_;
    using Actor::itemType_;
    using Actor::overrideFlags_;
    using Actor::overrideItems_;
    using Actor::startBurrowed_;
    using Actor::startPosture_;
    using Actor::wantedStance_;

    void setPosture(const WideString& name, const WideString& second) override
    {
        postures.push_back(name.toUtf8());
        Actor::setPosture(name, second);
    }
    std::vector<std::string> postures; // the postures and actions asked for
};

class ActorLoadTest : public ActorTest {
protected:
    void TearDown() override
    {
        World::savedGameMode = 0;
        options.violenceLocked = false;
        // An empty text would only add the current folder to the data folder: ";" leaves the current folder alone,
        // so later tests find no character sprites.
        halcyx::fileManager.setSearchPath(WideString(";"));
        ActorTest::TearDown();
    }

    LoadedActor& addLoaded()
    {
        auto* actor = static_cast<LoadedActor*>(world().entities().addEntity(std::make_unique<LoadedActor>()));
        actor->init();
        actor->onSpawn();
        actor->attributes_.final.derived.values[Derived::MaxHitPoints] = 20;
        actor->status_.hitPoints = 20;
        return *actor;
    }

    EntityHandle addSlotItem(bool collectable)
    {
        auto* item = static_cast<LoadedSlotItem*>(world().entities().addEntity(std::make_unique<LoadedSlotItem>()));
        item->init();
        item->collectable = collectable;
        return item->handle();
    }

    // Sets the load flags: multiplayer session, saved game being read, game running, editor.
    void setLoad(bool multiplayer, bool savedGame, bool inGame, bool editor)
    {
        world().multiplayer = multiplayer ? 1 : 0;
        World::savedGameMode = savedGame ? 1 : 0;
        world().sessionFlag = inGame ? 1 : 0;
        world().editorFlag = editor ? 1 : 0;
    }
};

// An actor saved prone that starts its missions crouching and burrowed, with an override
// for its first hand and something in its second hand that is no item.
TEST_F(ActorLoadTest, TheLoadFlagsDecideWhatALoadKeepsAndWhatStartsAfresh)
{
    struct Case {
        const char* name;
        bool multiplayer, savedGame, inGame, editor;
        const char* posture; // after the load
        int32_t stance;
        bool overridden;  // the override item took the first hand
        bool invalidGone; // the non-item in the second hand was destroyed
        bool burrowed;    // the start burrow ran
    };
    const Case cases[] = {
        {"saved game", false, true, true, false, "Prone", 2, false, false, false},
        {"mission", false, false, true, false, "Crouch", 1, true, true, true},
        {"multiplayer", true, false, false, false, "Crouch", 1, true, true, true},
        {"multiplayer saved game", true, true, false, false, "Prone", 2, false, false, true},
        {"editor", false, false, false, true, "Crouch", 1, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadedActor& actor = addLoaded();
        actor.startPosture_ = WideString("Crouch");
        actor.posture_ = WideString("Prone");
        actor.selectedStance_ = actor.wantedStance_ = 2;
        actor.startBurrowed_ = 1;
        const EntityHandle hand = addSlotItem(true);
        const EntityHandle replacement = addSlotItem(true);
        const EntityHandle notAnItem = addSlotItem(false);
        actor.equipped_[0] = hand;
        actor.overrideItems_[0] = replacement;
        actor.overrideFlags_[0] = 1;
        actor.equipped_[1] = notAnItem;
        setLoad(c.multiplayer, c.savedGame, c.inGame, c.editor);

        actor.postLoad();
        EXPECT_EQ(actor.posture_.toUtf8(), c.posture);
        EXPECT_EQ(actor.selectedStance_, c.stance);
        EXPECT_EQ(actor.wantedStance_, c.stance);
        EXPECT_EQ(actor.equipped_[0], c.overridden ? replacement : hand);
        EXPECT_EQ(hand.isValid(), !c.overridden);
        EXPECT_TRUE(replacement.isValid());
        EXPECT_EQ(notAnItem.isValid(), !c.invalidGone);
        EXPECT_EQ(actor.startBurrowed_, c.burrowed ? 0 : 1);
        EXPECT_EQ(std::count(actor.postures.begin(), actor.postures.end(), "Burrowed"), c.burrowed ? 1 : 0);
        EXPECT_EQ(actor.getHitPoints(), 20) << "a living actor keeps its hit points";
    }
}

// The override item moves into its place and leaves the override: one owner field holds it,
// so it is listed (stored, destroyed) once.
TEST_F(ActorLoadTest, AnAppliedOverrideItemIsHeldInItsPlaceAlone)
{
    LoadedActor& actor = addLoaded();
    const EntityHandle armour = addSlotItem(true);
    actor.overrideItems_[2] = armour;
    actor.overrideFlags_[2] = 1;
    setLoad(false, false, true, false);

    actor.postLoad();
    EXPECT_EQ(actor.equippedAt(2), armour);
    EXPECT_TRUE(actor.overrideItems_[2].isNull());
    EXPECT_EQ(actor.overrideFlags_[2], 0);
    std::vector<EntityHandle> owned;
    actor.collectOwnedEntities(owned);
    EXPECT_EQ(std::count(owned.begin(), owned.end(), armour), 1);

    // A second mission load leaves the armour in its place.
    actor.postLoad();
    EXPECT_EQ(actor.equippedAt(2), armour);
    EXPECT_TRUE(armour.isValid());
}

// A soldier who died with the given death kind, read into a running mission.
TEST_F(ActorLoadTest, ADeadActorLoadsOnItsLastDeathFrameWithABoxOneUnitHigh)
{
    halcyx::fileManager.setSearchPath(WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str()));
    struct Case {
        const char* name;
        bool violenceFilter;
        bool multiplayer;
        const char* deathType; // shown
    };
    const Case cases[] = {
        {"melted", false, false, "Melt"},
        {"filtered", true, false, ""},
        {"filter ignored in multiplayer", true, true, "Melt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadedActor& actor = addLoaded();
        actor.itemType_ = WideString("KYV");
        actor.attributes_.base.traits.values[Traits::Sex] = Traits::Male;
        actor.attributes_.recompute();
        actor.status_.hitPoints = 5;
        actor.makeDead_ = 1;
        actor.deathType_ = WideString("Melt");
        actor.box = IntegerBox{{40, 0, 40}, {46, 14, 46}};
        options.violenceLocked = c.violenceFilter;
        setLoad(c.multiplayer, false, true, false);

        actor.postLoad();
        ASSERT_EQ(actor.spriteName().toUtf8(), "sprites/characters/TribalMale.spr");
        EXPECT_EQ(actor.posture_.toUtf8(), "Death");
        EXPECT_EQ(actor.currentAction_.toUtf8(), c.deathType);
        EXPECT_EQ(actor.getHitPoints(), 0) << "a dead actor has no hit points";
        // The sequence has ended and shows its last frame.
        const std::vector<int16_t>& frames = actor.frameList();
        ASSERT_FALSE(frames.empty());
        EXPECT_GE(actor.sequenceFrame, frames.size());
        const auto last = std::find_if(frames.rbegin(), frames.rend(), [](int16_t entry) { return entry >= 0; });
        ASSERT_NE(last, frames.rend());
        EXPECT_EQ(actor.animationFrame, *last);
        EXPECT_EQ(actor.box.minimum, Integer3(40, 0, 40));
        EXPECT_EQ(actor.box.maximum, Integer3(46, 1, 46));
        EXPECT_FLOAT_EQ(actor.offset.x, -0.75f);
        EXPECT_FLOAT_EQ(actor.offset.z, -0.75f);
        EXPECT_NE(actor.flags & halcyx::MapSearch::FlagEthereal, 0) << "a corpse blocks nobody";
    }
}

} // namespace

} // namespace kyv::test
