// The breakable: the blast's damage against thresholds and resistances, who
// the blast reaches, chains of breakables, the wreck, the explosion sounds,
// the trigger quantities and the records.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/CombatMessage.h"
#include "game/core/Derived.h"
#include "game/entity/unusable/Breakable.h"
#include "game/world/WorldZone.h"
#include "halcyx/file/FileDevice.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/map/MapSearch.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/sound/SoundManager.h"
#include "game/script/QuantityDescription.h"
#include "tests/game/core/combat/CombatFixture.h"
#include "tests/support/TestFiles.h"

namespace kyv {
namespace {

using halcyx::Vector3;
using halcyx::WideString;

// A living target that keeps the damage of every message it takes.
class TestVictim : public test::TestFighter {
public:
    // Keeps the message and does not hand it on to the base class, so this override takes no hit
    // points and each blast can be counted.
    void takeDamage(CombatMessage& message) override
    {
        taken.push_back(message.damage);
        attackers.push_back(message.attacker);
    }
    std::vector<int32_t> taken;
    std::vector<EntityHandle> attackers;
};

// A breakable whose sound type the test names.
class TypedBreakable : public Breakable {
public:
    // Writes the inherited member directly. The name has to be set before reset, which picks the
    // idle sound from it.
    void setTypeName(const WideString& name) { itemType_ = name; }
};

// Serves a short silent wave for every ".wav" name it is asked for.
class AnyWaveDevice : public halcyx::FileDevice {
public:
    halcyx::RefPtr<halcyx::File> open(const halcyx::String& path, halcyx::OpenMode) override
    {
        const std::string name(path.c_str());
        // The length is checked first: for a name shorter than four characters the subtraction
        // would wrap around and compare would throw.
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".wav") != 0)
            return nullptr;
        const std::string wav = halcyx::test::silentWave(11025); // half a second
        return halcyx::RefPtr<halcyx::File>::adopt(
            new halcyx::StringFile(halcyx::String::fromBytes(wav.data(), static_cast<uint32_t>(wav.size()))));
    }
};

class BreakableTest : public test::CombatFixture {
protected:
    // A breakable made in the world (init run), placed on the map with a box of 4 x 8 x 4 map units.
    TypedBreakable& makeBreakable(const Vector3& at, int32_t hitPoints = 10)
    {
        // The world's entity list takes ownership and the test only keeps a reference. The cast
        // back holds because the object was created as this type in the same call.
        auto* breakable =
            static_cast<TypedBreakable*>(world().entities().addEntity(std::make_unique<TypedBreakable>()));
        breakable->init();
        breakable->box = halcyx::IntegerBox{{0, 0, 0}, {4, 8, 4}};
        // Four map units make one unit of position, so the box is one unit wide and this offset
        // centres it on the position.
        breakable->offset = Vector3(-0.5f, 0.0f, -0.5f);
        breakable->position = at;
        // Comes after box, offset and position, because the place on the map depends on all three.
        breakable->updateMapPlacement();
        // Maximum and current hit points start equal, so the breakable is intact. They are set
        // after init so that the test's numbers stand.
        breakable->attributes.derived.values[Derived::MaxHitPoints] = hitPoints;
        breakable->status.hitPoints = hitPoints;
        return *breakable;
    }
    // A fire blast of exactly the damage, reaching the radius.
    static void arm(Breakable& breakable, int32_t damage, float radius)
    {
        // With equal lower and upper limits the damage roll has only one outcome, which makes the
        // blast predictable.
        breakable.minDamage = damage;
        breakable.maxDamage = damage;
        breakable.damageRadius = radius;
        breakable.damageBaseType = WideString("fire");
    }
    // A message of the damage, as a shot hands it over.
    static void hit(Breakable& breakable, int32_t damage)
    {
        // The attacker is left unset. Only the target and the amount matter to these tests.
        CombatMessage message;
        message.target = breakable.handle();
        message.damage = damage;
        breakable.takeDamage(message);
    }
};

TEST_F(BreakableTest, TheBlastLosesTheVictimsThresholdAndResistanceNeverBelowZero)
{
    Breakable& barrel = makeBreakable(Vector3(10.0f, 0.0f, 10.0f));
    arm(barrel, 10, 5.0f);
    TestVictim& victim = add<TestVictim>(Vector3(12.0f, 0.0f, 10.0f));
    struct Case {
        int32_t threshold;
        int32_t resistance;
        int32_t expected;
    };
    // The threshold comes off first and the resistance takes its percentage of the rest: with
    // threshold 4 and resistance 50, 10 - 4 = 6 and half of that is 3. The other order would give
    // 1. With threshold 20 the rest would be negative, and the result stays at 0.
    for (const Case& c :
         {Case{0, 50, 5}, Case{0, 0, 10}, Case{4, 50, 3}, Case{20, 50, 0}, Case{20, 0, 0}, Case{0, 100, 0}}) {
        victim.attributes.derived.values[Derived::FireThresh] = c.threshold;
        victim.attributes.derived.values[Derived::FireResist] = c.resistance;
        EXPECT_EQ(barrel.blastDamageFor(victim), c.expected)
            << "threshold " << c.threshold << " resistance " << c.resistance;
    }
    // Another damage type reads other values.
    victim.attributes.derived.values[Derived::FireResist] = 50;
    // The fire values are now threshold 0 and resistance 50, which would give 5 for fire. Energy
    // damage must ignore them and stay at 10.
    barrel.damageBaseType = WideString("energy");
    EXPECT_EQ(barrel.blastDamageFor(victim), 10);
}

TEST_F(BreakableTest, BreakingBlastsTheLivingInSightAndOnlyThem)
{
    Breakable& barrel = makeBreakable(Vector3(10.0f, 0.0f, 10.0f));
    // The radius of 5 takes in the near victim at distance 2, the sheltered one at 3 and the dead
    // one at 2. The far one stands at 6.
    arm(barrel, 10, 5.0f);
    TestVictim& near = add<TestVictim>(Vector3(12.0f, 0.0f, 10.0f));
    near.attributes.derived.values[Derived::FireResist] = 50;
    TestVictim& sheltered = add<TestVictim>(Vector3(10.0f, 0.0f, 13.0f));
    // In units of position the wall spans x from 9 to 12 and z from 11.5 to 11.75, so it crosses
    // the straight line from z 10 to z 13.
    tile({36, 0, 46}, {48, 16, 47}); // a wall between the barrel and the sheltered one
    TestVictim& dead = add<TestVictim>(Vector3(8.0f, 0.0f, 10.0f));
    // It stands as close as the near victim with nothing in between, so being dead is the only
    // reason for it to be spared.
    dead.alive = false;
    TestVictim& far = add<TestVictim>(Vector3(16.0f, 0.0f, 10.0f));

    // Takes 4 of the 10 hit points. The 6 below bring them to exactly 0, which already counts as
    // broken.
    hit(barrel, 4);
    EXPECT_TRUE(barrel.isAlive());
    EXPECT_TRUE(near.taken.empty()) << "no blast while intact";

    hit(barrel, 6);
    EXPECT_FALSE(barrel.isAlive());
    EXPECT_EQ(near.taken, std::vector<int32_t>{5}) << "10 fire against resistance 50";
    // The breakable itself is named as the attacker, not whoever shot at it.
    EXPECT_EQ(near.attackers, std::vector<EntityHandle>{barrel.handle()});
    EXPECT_TRUE(sheltered.taken.empty()) << "behind the wall";
    EXPECT_TRUE(dead.taken.empty()) << "not alive";
    EXPECT_TRUE(far.taken.empty()) << "out of the radius";

    // Without the check for a broken target this would leave -5 hit points and set off a second
    // blast.
    hit(barrel, 5);
    EXPECT_EQ(barrel.status.hitPoints, 0) << "a broken breakable ignores damage";
    EXPECT_EQ(near.taken.size(), 1u);
}

TEST_F(BreakableTest, TwoBreakablesChainOnce)
{
    Breakable& first = makeBreakable(Vector3(10.0f, 0.0f, 10.0f), 5);
    arm(first, 10, 3.0f);
    Breakable& second = makeBreakable(Vector3(12.0f, 0.0f, 10.0f), 5);
    arm(second, 10, 3.0f);
    // Stands about 1.4 units from both breakables, so each of the two blasts reaches it.
    TestVictim& victim = add<TestVictim>(Vector3(11.0f, 0.0f, 11.0f));

    // The first goes from 5 to -95, and its blast of 10 takes the second from 5 to -5. The second
    // then blasts back while the first is still being handled. The first must count as broken
    // before its blast goes out, or the two would set each other off without end.
    hit(first, 100);
    EXPECT_FALSE(second.isAlive()) << "set off by the first";
    EXPECT_EQ(second.status.hitPoints, -5);
    EXPECT_EQ(first.status.hitPoints, -95) << "the second's blast passes over the broken first";
    ASSERT_EQ(victim.attackers.size(), 2u) << "each blast hurts the bystander once";
    // Different attackers prove that the two hits came from the two breakables and not from one
    // blast counted twice.
    EXPECT_NE(victim.attackers[0], victim.attackers[1]);
}

TEST_F(BreakableTest, ABrokenBreakableWithoutRadiusIsAFlatEtherealWreck)
{
    Breakable& barrel = makeBreakable(Vector3(10.0f, 0.0f, 10.0f));
    // Only half a unit away, so it would certainly be hit if a radius of 0 still reached anyone.
    // The barrel is deliberately not armed.
    TestVictim& victim = add<TestVictim>(Vector3(10.5f, 0.0f, 10.0f));
    EXPECT_EQ(barrel.drawingFlags & halcyx::MapEntity::DrawingSeen, halcyx::MapEntity::DrawingSeen);
    hit(barrel, 10);
    EXPECT_TRUE(victim.taken.empty()) << "radius 0: nobody hurt";
    // The box is flattened by bringing its two heights together. Width and offset stay, so the
    // wreck lies where the breakable stood.
    EXPECT_EQ(barrel.box.minimum.y, barrel.box.maximum.y) << "no height left";
    EXPECT_EQ(barrel.box.maximum.x - barrel.box.minimum.x, 4) << "the ground plan stays";
    EXPECT_EQ(barrel.offset, Vector3(-0.5f, 0.0f, -0.5f));
    EXPECT_NE(barrel.flags & halcyx::MapSearch::FlagEthereal, 0) << "no longer blocking";

    Breakable& solid = makeBreakable(Vector3(20.0f, 0.0f, 20.0f));
    // With this switched off the broken breakable keeps its full height of 8 and goes on blocking.
    solid.etherealOnDeath = false;
    hit(solid, 10);
    EXPECT_EQ(solid.box.maximum.y - solid.box.minimum.y, 8);
    EXPECT_EQ(solid.flags & halcyx::MapSearch::FlagEthereal, 0);
}

TEST_F(BreakableTest, ExplosionSoundNumbersNeverRepeat)
{
    // Without sound files no death sound plays, so every break draws an explosion number.
    Breakable& barrel = makeBreakable(Vector3(10.0f, 0.0f, 10.0f));
    barrel.isMetal = true;
    hit(barrel, 10);
    // The first break has already drawn a number. The last one is shared by all breakables, so the
    // comparison has to start from it.
    int32_t previous = Breakable::lastExplosionSound;
    // Five places, so that the numbers 1 to 4 can be used as indexes directly. Place 0 stays
    // unused.
    std::vector<int32_t> seen(5, 0);
    for (int32_t i = 0; i < 40; ++i) {
        // Called directly because the breakable is already broken: further damage would be ignored
        // and no new number drawn.
        barrel.explode();
        const int32_t n = Breakable::lastExplosionSound;
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 4);
        // Only two breaks in a row must differ. The same number may return later, as it must with
        // four numbers and forty breaks.
        EXPECT_NE(n, previous) << "break " << i;
        ++seen[static_cast<size_t>(n)];
        previous = n;
    }
    // The product is above zero only if each of the four numbers was drawn at least once.
    EXPECT_GT(seen[1] * seen[2] * seen[3] * seen[4], 0) << "all four are heard";
}

TEST_F(BreakableTest, SoundsFollowTheSoundTypeAndStayInsideTheContentFolders)
{
    auto device = halcyx::RefPtr<AnyWaveDevice>::adopt(new AnyWaveDevice);
    halcyx::fileManager.addDevice(device.get());
    halcyx::soundManager.useOfflineMixer(true);
    ASSERT_TRUE(halcyx::soundManager.init());
    // Looks up the sound that is playing for the breakable by its table index. "none" stands for
    // no sound at all, so a missing sound fails the comparison instead of crashing the test.
    const auto soundOf = [](Breakable& breakable) {
        const halcyx::PlayingSound* sound = halcyx::soundManager.findSound(breakable.tableIndex());
        return sound != nullptr ? sound->name.toUtf8() : std::string("none");
    };

    TypedBreakable& generator = makeBreakable(Vector3(10.0f, 0.0f, 10.0f));
    // The sound files are named after this type: "Generator" gives GeneratorDefault.wav while idle
    // and GeneratorDeath.wav when it breaks.
    generator.setTypeName(WideString("Generator"));
    generator.reset();
    EXPECT_EQ(soundOf(generator), "sound/game/GeneratorDefault.wav");
    EXPECT_TRUE(halcyx::soundManager.findSound(generator.tableIndex())->loop) << "the idle hum loops";
    // Kept so that an unchanged number afterwards shows that the death sound took the place of the
    // numbered explosion.
    const int32_t explosions = Breakable::lastExplosionSound;
    hit(generator, 10);
    EXPECT_EQ(soundOf(generator), "sound/game/GeneratorDeath.wav");
    EXPECT_EQ(Breakable::lastExplosionSound, explosions) << "the death sound played: no explosion drawn";

    // A sound type that climbs out of the sound folder plays none of its own files.
    TypedBreakable& stray = makeBreakable(Vector3(20.0f, 0.0f, 20.0f));
    // The device serves any name that ends in ".wav", so silence here comes from the name being
    // refused, not from a missing file. Breaking then falls back on the numbered explosion.
    stray.setTypeName(WideString("../../../secret/x"));
    stray.reset();
    EXPECT_EQ(soundOf(stray), "none");
    hit(stray, 10);
    EXPECT_EQ(soundOf(stray), "sound/game/DebrisExplosion" + std::to_string(Breakable::lastExplosionSound) + ".wav");

    // Both managers are global, so the sound system is shut down and the device taken out again
    // before the next test runs.
    halcyx::soundManager.uninit();
    halcyx::fileManager.removeDevice(device.get());
}

TEST_F(BreakableTest, TriggerQuantitiesAnswerForTheBreakable)
{
    Breakable& barrel = makeBreakable(Vector3(10.0f, 0.0f, 10.0f), 40);
    // 30 of 40 hit points, so the attribute query must answer 75: a percentage, not the points
    // themselves.
    barrel.status.hitPoints = 30;
    const WorldZone anywhere = world().findZone(WideString("Anywhere"));
    WorldZone elsewhere;
    // A zone with nothing but a name, which does not contain the barrel.
    elsewhere.name = WideString("Elsewhere");
    const auto ask = [&](const char* type, const char* subject, const WorldZone& zone) {
        QuantityDescription quantity;
        quantity.type = WideString(type);
        quantity.subject = WideString(subject);
        return barrel.queryQuantity(quantity, zone);
    };
    EXPECT_EQ(ask("Attribute", "hitPoints", anywhere), 75);
    EXPECT_EQ(ask("Attribute", "hitPoints", elsewhere), 0) << "outside the zone";
    EXPECT_EQ(ask("Attribute", "radPoints", anywhere), 0);
    EXPECT_EQ(ask("Alive", "", anywhere), 1);
    EXPECT_EQ(ask("Alive", "", elsewhere), 0);
    // Deaths are counted without regard to the zone. The same question after the break gives 1,
    // although the barrel is not in this zone.
    EXPECT_EQ(ask("Deaths", "", elsewhere), 0);
    EXPECT_EQ(ask("Kills", "", anywhere), 0) << "unknown here";

    // No maximum: no share to tell, rather than a division by zero.
    barrel.attributes.derived.values[Derived::MaxHitPoints] = 0;
    EXPECT_EQ(ask("Attribute", "hitPoints", anywhere), 0);

    // Takes exactly the 30 points that are left. Being alive is then answered with 0 even in the
    // zone that holds the barrel.
    hit(barrel, 30);
    EXPECT_EQ(ask("Deaths", "", elsewhere), 1);
    EXPECT_EQ(ask("Alive", "", anywhere), 0);
}

TEST_F(BreakableTest, TheRecordCarriesTheBlastAndBlocksTheBlockCarriesTheRest)
{
    Breakable& source = makeBreakable(Vector3(10.0f, 0.0f, 10.0f), 40);
    arm(source, 7, 2.5f);
    // Set apart from the minimum of 7, so that a reader that swapped or merged the two would be
    // caught. The hit points of 33 against a maximum of 40 do the same for that pair.
    source.maxDamage = 9;
    source.damageSpecialType = WideString("stun");
    source.ammoVariant = WideString("AP");
    source.status.hitPoints = 33;
    source.isMetal = true;
    source.etherealOnDeath = false;

    auto record = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    auto block = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        // The writers live only in this scope and are gone before the files are read back.
        halcyx::BOStream out(record.get(), true);
        ASSERT_TRUE(source.writeStreamRecord(out, false));
        halcyx::BOStream blockOut(block.get(), true);
        ASSERT_TRUE(source.writeProperties(blockOut, false));
    }
    for (bool fromRecord : {true, false}) {
        // Made with 10 hit points and without a blast, so the values checked below can only come
        // from the bytes that are read.
        Breakable& copy = makeBreakable(Vector3(20.0f, 0.0f, 20.0f));
        halcyx::BIStream in(fromRecord ? record.get() : block.get(), true);
        // Reading has to start at the first byte, wherever the writing left off.
        in.seek(0);
        ASSERT_TRUE(fromRecord ? copy.readStreamRecord(in) : copy.readProperties(in, false, false));
        const char* how = fromRecord ? "record" : "property block";
        EXPECT_EQ(copy.damageRadius, 2.5f) << how;
        EXPECT_EQ(copy.minDamage, 7) << how;
        EXPECT_EQ(copy.maxDamage, 9) << how;
        EXPECT_EQ(copy.damageBaseType, WideString("fire")) << how;
        EXPECT_EQ(copy.damageSpecialType, WideString("stun")) << how;
        EXPECT_EQ(copy.ammoVariant, WideString("AP")) << how;
        EXPECT_EQ(copy.status.hitPoints, 33) << how;
        EXPECT_EQ(copy.attributes.derived.values[Derived::MaxHitPoints], 40) << how;
        // Only the property block carries these two.
        EXPECT_EQ(copy.isMetal, !fromRecord) << how;
        // The source has this switched off. The record does not carry it, so the copy keeps its
        // own true there, while the property block brings the false.
        EXPECT_EQ(copy.etherealOnDeath, fromRecord) << how;
    }
}

} // namespace
} // namespace kyv
