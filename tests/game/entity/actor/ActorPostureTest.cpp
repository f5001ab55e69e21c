// The actor's posture and stance: footprints, boxes, the sequence a posture
// and an action play on a generated character sprite, the stance steps and
// their modifier blocks, and the death kind.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>

#include "game/core/Derived.h"
#include "game/core/Traits.h"
#include "game/entity/actor/Actor.h"
#include "game/world/World.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapObjectCore.h"
#include "tests/game/entity/actor/ActorFixture.h"
#include "tests/support/TestPaths.h"

namespace kyv::test {
namespace {

using halcyx::Integer3;
using halcyx::IntegerBox;
using halcyx::Vector3;
using halcyx::WideString;

// An item of a type, to be the actor's active item.
class TypedItem : public Entity {
public:
    explicit TypedItem(const char* type) { itemType_ = WideString(type); }
};

class PostureActor : public Actor {
public:
    using Actor::attributes_;
    using Actor::canCrouch_;
    using Actor::currentAction_;
    using Actor::isTippable_;
    using Actor::itemType_;
    using Actor::makeDead_;
    using Actor::posture_;
    using Actor::reachTarget_;
    using Actor::running_;
    using Actor::standHeight_;
    using Actor::status_;
    using Actor::useTarget_;
    using Actor::wantedStance_;

    EntityHandle getActiveItem() override { return activeItem; }
    WideString activeAnimationName() override { return WideString(animationName.c_str()); }

    EntityHandle activeItem;
    std::string animationName;
};

class ActorPostureTest : public ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        world().map().buildGrid(IntegerBox{{0, -256, 0}, {1024, 256, 1024}});
        halcyx::fileManager.setSearchPath(WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str()));
    }
    void TearDown() override
    {
        for (halcyx::MapObjectCore& t : tiles)
            world().map().unlinkFromCells(t);
        // An empty text would keep the data folder among the search entries (";" leaves the current folder alone).
        halcyx::fileManager.setSearchPath(WideString(";"));
        ActorTest::TearDown();
    }

    // A standing soldier ("KYV") at (10, 0, 10) with a 6 x 14 x 6 box and no sprite, alive, able to crouch.
    PostureActor& soldier()
    {
        auto* actor = static_cast<PostureActor*>(world().entities().addEntity(std::make_unique<PostureActor>()));
        actor->init();
        actor->onSpawn();
        actor->itemType_ = WideString("KYV");
        actor->attributes_.final.derived.values[Derived::MaxHitPoints] = 20;
        actor->status_.hitPoints = 20;
        actor->canCrouch_ = 1;
        actor->position = Vector3(10.0f, 0.0f, 10.0f);
        actor->box = IntegerBox{{37, 0, 37}, {43, 14, 43}};
        actor->standHeight_ = 14;
        actor->posture_ = WideString("Stand");
        return *actor;
    }
    // The same soldier showing its generated sprite ("sprites/characters/TribalMale.spr": a male without armour).
    PostureActor& drawnSoldier()
    {
        PostureActor& actor = soldier();
        actor.attributes_.final.traits.values[Traits::Sex] = Traits::Male;
        EXPECT_TRUE(actor.setSprite(WideString()));
        EXPECT_EQ(actor.spriteName().toUtf8(), "sprites/characters/TribalMale.spr");
        return actor;
    }
    // A placed tile with the box, listed in the cells it covers.
    void tile(const Integer3& minimum, const Integer3& maximum)
    {
        halcyx::MapObjectCore& t = tiles.emplace_back();
        t.kind = halcyx::MapObjectCore::KindPlacedTile;
        t.box = IntegerBox{minimum, maximum};
        world().map().linkToCells(t);
    }
    int32_t armourClassModifier(PostureActor& actor)
    {
        return actor.attributeBlocks().modifiers.derived.values[Derived::ArmorClass];
    }

    std::deque<halcyx::MapObjectCore> tiles;
};

TEST_F(ActorPostureTest, StanceBoxesFollowTheStandHeight)
{
    struct Case {
        int32_t standHeight;
        int32_t crouch;
        int32_t prone;
    };
    // 5/9 and 2/9 of the height, rounded half up: 90 gives 50 and 20 (90 x 2/9 + 0.5 = 20.5).
    const Case cases[] = {{90, 50, 20}, {14, 8, 3}, {9, 5, 2}, {1, 1, 0}, {0, 0, 0}};
    PostureActor& actor = soldier();
    for (const Case& c : cases) {
        actor.standHeight_ = c.standHeight;
        EXPECT_EQ(actor.standBox(), Integer3(6, c.standHeight, 6)) << c.standHeight;
        EXPECT_EQ(actor.crouchBox(), Integer3(6, c.crouch, 6)) << c.standHeight;
        EXPECT_EQ(actor.proneBox(), Integer3(6, c.prone, 6)) << c.standHeight;
    }
}

TEST_F(ActorPostureTest, FootprintsFitFreeSupportedSpace)
{
    PostureActor& actor = soldier();
    const Vector3 here(10.0f, 0.0f, 10.0f);
    // Nothing on the map: every stance fits; with support asked for, nothing carries the actor.
    EXPECT_TRUE(actor.canStandAt(here, false));
    EXPECT_TRUE(actor.canLieAt(here, false));
    EXPECT_FALSE(actor.canStandAt(here, true)) << "floating";
    // A floor right below carries it; one more than 0.25 below does not.
    tile({30, -4, 30}, {50, 0, 50});
    EXPECT_TRUE(actor.canStandAt(here, true));
    EXPECT_FALSE(actor.canStandAt(Vector3(10.0f, 0.5f, 10.0f), true)) << "0.5 above the floor";
    // A race without crouch animations fits neither crouched nor prone, whatever the map holds.
    actor.canCrouch_ = 0;
    EXPECT_FALSE(actor.canCrouchAt(here, false));
    EXPECT_FALSE(actor.canLieAt(here, false));
    EXPECT_TRUE(actor.canStandAt(here, false));
    actor.canCrouch_ = 1;
    // A beam 5 units up over the footprint blocks standing and crouching, not lying; a blocked footprint
    // answers false with support asked for too.
    tile({36, 5, 36}, {44, 20, 44});
    EXPECT_FALSE(actor.canStandAt(here, false));
    EXPECT_FALSE(actor.canStandAt(here, true));
    EXPECT_FALSE(actor.canCrouchAt(here, false));
    EXPECT_TRUE(actor.canLieAt(here, false));
    // The actor's own box is never found.
    actor.updateMapPlacement();
    EXPECT_TRUE(actor.canLieAt(here, true));
}

TEST_F(ActorPostureTest, SequenceTrialOnTheGeneratedSprite)
{
    PostureActor& actor = drawnSoldier();
    EXPECT_EQ(actor.standHeight_, 14) << "the stand height comes from the sprite's box";
    EXPECT_EQ(actor.box.maximum.y - actor.box.minimum.y, 14);
    Entity* rifle = world().entities().addEntity(std::make_unique<TypedItem>("Rifle"));
    Entity* grenade = world().entities().addEntity(std::make_unique<TypedItem>("Grenade"));
    struct Case {
        Entity* item;
        const char* animation;
        const char* action;
        const char* sequence;
        const char* actionAfter;
    };
    const Case cases[] = {
        {rifle, "Single", "Attack", "StandAttackRifleSingle", "Attack"}, // type and animation
        {rifle, "Swing", "Attack", "StandAttackRifle", "Attack"},        // type only
        {grenade, "Throw", "Attack", "StandAttackThrow", "Attack"},      // animation only
        {grenade, "Zap", "Attack", "StandAttack", "Attack"},             // neither
        {nullptr, "", "Breathe", "StandBreathe", "Breathe"},
        {rifle, "Burst", "Recoil", "StandRecoil", "Recoil"},
        {nullptr, "", "Nonsense", "Stand", ""}, // no such sequence: rest, tried once more
    };
    for (const Case& c : cases) {
        actor.activeItem = c.item != nullptr ? c.item->handle() : EntityHandle();
        actor.animationName = c.animation;
        actor.setPosture(WideString(c.action), WideString());
        EXPECT_EQ(actor.sequenceName().toUtf8(), c.sequence) << c.action << " " << c.animation;
        EXPECT_EQ(actor.getCurrentAction().toUtf8(), c.actionAfter) << c.action << " " << c.animation;
        EXPECT_EQ(actor.getPosture().toUtf8(), "Stand");
    }
    // A death kind plays under "Death", which then stays.
    actor.activeItem = EntityHandle();
    actor.setPosture(WideString("Death"), WideString("Riddled"));
    EXPECT_EQ(actor.sequenceName().toUtf8(), "DeathRiddled");
    EXPECT_EQ(actor.getPosture().toUtf8(), "Death");
    actor.setPosture(WideString("Stand"), WideString());
    EXPECT_EQ(actor.getPosture().toUtf8(), "Death") << "a death is final";
}

TEST_F(ActorPostureTest, SpriteChoiceKeepsTheOldSpriteWhenTheNewOneIsMissing)
{
    PostureActor& actor = drawnSoldier();
    // A name the world has no sprite for: the previous sprite is set again.
    EXPECT_TRUE(actor.setSprite(WideString("sprites/characters/Nowhere.spr")));
    EXPECT_EQ(actor.spriteName().toUtf8(), "sprites/characters/TribalMale.spr");
    // The race's sprite follows the race word; a tippable yakhorn shows its own sprite whatever is asked.
    actor.itemType_ = WideString("Wolf");
    EXPECT_TRUE(actor.setSprite(WideString()));
    EXPECT_EQ(actor.spriteName().toUtf8(), "sprites/critters/Wolf.spr");
    EXPECT_EQ(actor.standHeight_, 5) << "a small critter";
    actor.isTippable_ = 1;
    EXPECT_TRUE(actor.setSprite(WideString("sprites/characters/LeatherMale.spr")));
    EXPECT_EQ(actor.spriteName().toUtf8(), "sprites/critters/YakhornTippable.spr");
}

TEST_F(ActorPostureTest, RunIsWalkWhenCrouchedOrProne)
{
    PostureActor& actor = drawnSoldier();
    for (const char* posture : {"Crouch", "Prone"}) {
        actor.posture_ = WideString(posture);
        actor.running_ = 1;
        actor.setPosture(WideString("Run"), WideString());
        EXPECT_EQ(actor.getCurrentAction().toUtf8(), "Walk") << posture;
        EXPECT_FALSE(actor.isRunning()) << posture;
        EXPECT_EQ(actor.sequenceName().toUtf8(), std::string(posture) + "Walk");
    }
    actor.posture_ = WideString("Stand");
    actor.running_ = 1;
    actor.setPosture(WideString("Run"), WideString());
    EXPECT_EQ(actor.getCurrentAction().toUtf8(), "Run");
    EXPECT_TRUE(actor.isRunning());
}

TEST_F(ActorPostureTest, MagicPlaysByTargetHeightAndIsStoredBack)
{
    PostureActor& actor = drawnSoldier();
    PostureActor& corpse = soldier();
    corpse.status_.hitPoints = 0;
    PostureActor& tall = soldier();
    Entity* box = world().entities().addEntity(std::make_unique<TypedItem>("Crate"));
    box->box = IntegerBox{{0, 0, 0}, {4, 4, 4}};
    struct Case {
        const char* posture;
        Entity* target;
        Entity* skillTarget;
        const char* sequence;
    };
    const Case cases[] = {
        {"Stand", &corpse, nullptr, "StandMagiclow"}, {"Stand", box, nullptr, "StandMagiclow"},
        {"Stand", &tall, nullptr, "StandMagichigh"},  {"Stand", nullptr, nullptr, "StandMagichigh"},
        {"Stand", &tall, box, "StandMagiclow"},       {"Stand", nullptr, &tall, "StandMagichigh"},
        {"Crouch", &corpse, nullptr, "CrouchMagic"},  {"Prone", &tall, nullptr, "ProneMagic"},
    };
    for (const Case& c : cases) {
        actor.posture_ = WideString(c.posture);
        actor.useTarget_ = c.target != nullptr ? c.target->handle() : EntityHandle();
        actor.reachTarget_ = c.skillTarget != nullptr ? c.skillTarget->handle() : EntityHandle();
        actor.setPosture(WideString("Magic"), WideString());
        EXPECT_EQ(actor.sequenceName().toUtf8(), c.sequence);
        EXPECT_EQ(actor.getCurrentAction().toUtf8(), "Magic") << c.sequence;
    }
}

TEST_F(ActorPostureTest, StanceStepsCarryTheirModifierBlocks)
{
    PostureActor& actor = drawnSoldier();
    const int32_t bare = armourClassModifier(actor);
    actor.changePosture(WideString("Crouch"));
    EXPECT_EQ(actor.getPosture().toUtf8(), "Crouch");
    EXPECT_EQ(armourClassModifier(actor), bare + 2);
    EXPECT_EQ(actor.box.maximum.y - actor.box.minimum.y, 8);
    actor.changePosture(WideString("Prone"));
    EXPECT_EQ(actor.getPosture().toUtf8(), "Prone");
    EXPECT_EQ(armourClassModifier(actor), bare + 4) << "the prone block replaces the crouch block";
    EXPECT_EQ(actor.box.maximum.y - actor.box.minimum.y, 3);

    // Prone to stand: one step now, the next when the step's sequence ends.
    actor.changePosture(WideString("Stand"));
    EXPECT_EQ(actor.getPosture().toUtf8(), "Crouch");
    EXPECT_EQ(actor.wantedStance_, 0);
    EXPECT_EQ(armourClassModifier(actor), bare + 2);
    actor.onSequenceEnd();
    EXPECT_EQ(actor.getPosture().toUtf8(), "Stand");
    EXPECT_EQ(armourClassModifier(actor), bare);
    EXPECT_EQ(actor.box.maximum.y - actor.box.minimum.y, 14);

    // The stance number form and forcePosture move the blocks the same way.
    actor.changePosture(1);
    EXPECT_EQ(actor.getPosture().toUtf8(), "Crouch");
    actor.forcePosture(WideString("Prone"));
    EXPECT_EQ(armourClassModifier(actor), bare + 4);
    EXPECT_EQ(actor.getSelectedStance(), 2);
    actor.forcePosture(WideString("Stand"));
    EXPECT_EQ(armourClassModifier(actor), bare);
    EXPECT_EQ(actor.getPosture().toUtf8(), "Stand");
}

TEST_F(ActorPostureTest, AStepWithoutRoomChangesNothing)
{
    PostureActor& actor = drawnSoldier();
    actor.forcePosture(WideString("Prone"));
    actor.fitBoxToPosture(false);
    const int32_t proneClass = armourClassModifier(actor);
    const IntegerBox proneBox = actor.box;
    // A beam 5 units up over the actor: room to lie, none to crouch.
    tile({36, 5, 36}, {44, 20, 44});
    actor.changePosture(WideString("Crouch"));
    actor.raiseStance(true);
    EXPECT_EQ(actor.getPosture().toUtf8(), "Prone");
    EXPECT_EQ(armourClassModifier(actor), proneClass);
    EXPECT_EQ(actor.box.minimum, proneBox.minimum);
    EXPECT_EQ(actor.box.maximum, proneBox.maximum);
    EXPECT_EQ(actor.getSelectedStance(), 2);
}

TEST_F(ActorPostureTest, DeathKind)
{
    struct Case {
        const char* name;
        int32_t violence;
        bool multiplayer;
        const char* type;
        int32_t count;
        int32_t damage;
        bool bloodyMess;
        const char* kind;
    };
    const Case cases[] = {
        {"explosion", 2, false, "explode", 1, 30, false, "Explode"},
        {"electricity", 2, false, "electrical", 1, 30, false, "Electrify"},
        {"fire", 2, false, "fire", 1, 30, false, "Fire"},
        {"energy from a weapon without range", 2, false, "energy", 1, 30, false, "Cutinhalf"},
        {"many rounds", 2, false, "normal", 4, 5, false, "Riddled"},
        {"one big round", 2, false, "normal", 1, 20, false, "Bighole"},
        {"a small hit", 2, false, "normal", 3, 19, false, ""},
        {"a small hit by a bloody killer", 2, false, "normal", 1, 1, true, "Bighole"},
        {"multiplayer below violence 2", 1, true, "explode", 9, 90, true, ""},
        {"multiplayer at violence 2", 2, true, "explode", 9, 90, false, "Explode"},
        {"a person below violence 2", 1, false, "explode", 9, 90, true, ""},
    };
    PostureActor& actor = soldier();
    for (const Case& c : cases) {
        world().options.violenceLevel = c.violence;
        world().multiplayer = c.multiplayer ? 1 : 0;
        actor.deathKind(WideString(c.type), c.count, c.damage, c.bloodyMess);
        EXPECT_EQ(actor.getDeathType().toUtf8(), c.kind) << c.name;
    }
}

TEST_F(ActorPostureTest, DeathSequenceEndMakesTheActorDead)
{
    PostureActor& actor = drawnSoldier();
    actor.setPosture(WideString("Death"), WideString());
    EXPECT_EQ(actor.sequenceName().toUtf8(), "Death");
    actor.setNextEngineThink(5.0f);
    actor.onSequenceEnd();
    EXPECT_EQ(actor.makeDead_, 1);
    EXPECT_EQ(actor.nextEngineThink(), 0.0f);
    EXPECT_FALSE(actor.isInterruptible());
}

} // namespace
} // namespace kyv::test
