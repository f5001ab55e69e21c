// The light: its colour at a point (falloff, second colour, arc, height
// bounds), its flicker, its switches, the entity it follows, and its records.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/entity/unusable/Light.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/math/StrictMath.h"
#include "halcyx/memory/RefCount.h"
#include "tests/game/core/combat/CombatFixture.h"

namespace kyv {
namespace {

using halcyx::ColorVector;
using halcyx::Vector3;
using halcyx::WideString;

// An entity whose current sequence the test names.
class TestBarrel : public Entity {
public:
    // Writes the inherited name field directly, so a test can change the sequence without giving
    // the barrel a sprite that holds it. The attached-light test depends on this to produce a
    // change on demand.
    void showSequence(const char* name) { sequenceName_ = WideString(name); }
};

// An actor that shows a sequence the test names.
class TestWalker : public test::TestFighter {
public:
    void showSequence(const char* name) { sequenceName_ = WideString(name); }
};

class LightTest : public test::CombatFixture {
protected:
    // A light made in the world (init run) at the position.
    Light& makeLight(const Vector3& at = Vector3(10.0f, 0.0f, 10.0f))
    {
        // The class type hands back a general entity, and the cast holds because this type makes a
        // Light. The position is set after creation, so nothing done during creation can have seen
        // it. The reference is good only until the light is destroyed; tests that outlive the
        // light take its handle first.
        auto* light = static_cast<Light*>(Light::ClassTypeLight.create(true));
        light->position = at;
        return *light;
    }
    // Runs the light's update at the world time its next flicker step is due.
    void stepFlicker(Light& light)
    {
        // Moves the clock to exactly the due time, so one call takes one step and the test needs
        // no ticks. It also means a step must be taken when the time is equal to the due time, not
        // only past it.
        world().worldTime = light.nextEngineThink();
        light.update();
    }
    static ColorVector tintAt(Light& light, const Vector3& point)
    {
        // tint wants the squared distance along with the point, and the dot product of the offset
        // with itself gives it: a light at the origin and a point (0, 1, 1) give 2. Both arguments
        // must describe the same point, because the arc and height checks use the point and the
        // falloff uses the square.
        const Vector3 way = point - light.position;
        return light.tint(point, way.dot(way));
    }
    bool listed(EntityHandle light) const
    {
        // Compares handles and never follows them, so the question can still be asked about a
        // light that is already gone.
        const std::vector<EntityHandle>& lights = World::current->lights;
        return std::find(lights.begin(), lights.end(), light) != lights.end();
    }
};

void expectColour(const ColorVector& actual, const ColorVector& expected, const std::string& what)
{
    // Compares with the few-ulp tolerance of EXPECT_FLOAT_EQ. The checks are not fatal, so one
    // wrong colour reports all its channels, labelled with the caller's text.
    EXPECT_FLOAT_EQ(actual.r, expected.r) << what;
    EXPECT_FLOAT_EQ(actual.g, expected.g) << what;
    EXPECT_FLOAT_EQ(actual.b, expected.b) << what;
}

TEST_F(LightTest, TheDefaultLightFallsOffWithTheSquaredDistance)
{
    Light& light = makeLight();
    EXPECT_TRUE(listed(light.handle())) << "init joins the world's lights";
    struct Case {
        float d2;
        float expected;
    };
    // The factor is k = 1 - d2 / radius squared. The rows fit a default radius of 2: d2 2 gives 1
    // - 2/4 = 0.5 and d2 4 gives 0. At 4.5 the formula would give -0.125, so the last row holds
    // the clamp that keeps a light from darkening what lies beyond it. The light's own position is
    // passed as the point, which leaves d2 alone to decide.
    for (const Case& c : {Case{0.0f, 1.0f}, Case{2.0f, 0.5f}, Case{4.0f, 0.0f}, Case{4.5f, 0.0f}})
        expectColour(light.tint(light.position, c.d2), ColorVector(c.expected, c.expected, c.expected),
                     "d2 " + std::to_string(c.d2));
}

TEST_F(LightTest, TheSecondColourTakesOverTowardsTheEdge)
{
    Light& light = makeLight();
    light.useColor2 = true;
    light.color1 = Vector3(1.0f, 1.0f, 1.0f);
    light.color2 = Vector3(0.0f, 0.0f, 1.0f);
    // k = 0.5: colour (c1 - c2) x k + c2 = (0.5, 0.5, 1), times k.
    expectColour(light.tint(light.position, 2.0f), ColorVector(0.25f, 0.25f, 0.5f), "half way");
    // At the centre k is 1, so the blend is (c1 - c2) x 1 + c2 = c1 and the second colour drops
    // out completely.
    expectColour(light.tint(light.position, 0.0f), ColorVector(1.0f, 1.0f, 1.0f), "centre: the first colour");

    ColorVector fog;
    // Starts at a value fogAt cannot produce from these inputs, so an alpha left unwritten would
    // fail the check below. The expected 0.25 is k 0.5 x flicker 1 x fog alpha 0.5.
    float alpha = -1.0f;
    light.fogAlpha = 0.5f;
    ASSERT_TRUE(light.fogAt(light.position, 2.0f, fog, alpha));
    expectColour(fog, ColorVector(1.0f, 1.0f, 1.0f), "fog takes the first colour only");
    EXPECT_FLOAT_EQ(alpha, 0.25f) << "k x flicker x fog alpha";
    EXPECT_FALSE(light.fogAt(light.position, 5.0f, fog, alpha)) << "out of reach";
}

TEST_F(LightTest, TheArcAndTheHeightBoundsCutTheLight)
{
    Light& light = makeLight(Vector3(0.0f, 0.0f, 0.0f));
    light.radius = 10.0f;
    // The squared radius is a stored value derived from the radius, so it must be brought up to
    // date after the radius is changed by hand. With 100 as the square, a point one metre away
    // still has k = 0.99. A result of 0 below therefore comes from the arc and not from the
    // falloff.
    light.completeValues();
    light.useArc = true;
    light.arcDegrees = 90; // facing (0, 0, 1): 45 degrees each side
    // The constants are 60 and 30 degrees in radians. Since the cosine of 30 degrees is the sine
    // of 60, (s30, 0, s60) is a unit vector 30 degrees off the facing direction, and swapping the
    // two gives 60 degrees.
    const float s60 = halcyx::strictSin(1.0471976f);
    const float s30 = halcyx::strictSin(0.5235988f);
    EXPECT_GT(tintAt(light, Vector3(0.0f, 0.0f, 1.0f)).r, 0.9f) << "straight ahead";
    EXPECT_GT(tintAt(light, Vector3(s30, 0.0f, s60)).r, 0.9f) << "30 degrees off";
    EXPECT_EQ(tintAt(light, Vector3(s60, 0.0f, s30)).r, 0.0f) << "60 degrees off";
    EXPECT_EQ(tintAt(light, Vector3(0.0f, 0.0f, -1.0f)).r, 0.0f) << "behind";
    EXPECT_FLOAT_EQ(tintAt(light, light.position).r, 1.0f) << "at the light itself: no direction, lit";

    // The arc goes off first because the points below would otherwise be judged by both limits.
    // The bounds are positive distances from the light, one upwards and one downwards: heights
    // from -2 to 1 are lit, with both ends included.
    light.useArc = false;
    light.highBound = 1.0f;
    light.lowBound = 2.0f;
    EXPECT_GT(tintAt(light, Vector3(0.0f, 1.0f, 1.0f)).r, 0.0f) << "at the high bound";
    EXPECT_EQ(tintAt(light, Vector3(0.0f, 1.5f, 1.0f)).r, 0.0f) << "above it";
    EXPECT_GT(tintAt(light, Vector3(0.0f, -2.0f, 1.0f)).r, 0.0f) << "at the low bound";
    EXPECT_EQ(tintAt(light, Vector3(0.0f, -2.5f, 1.0f)).r, 0.0f) << "below it";
}

TEST_F(LightTest, ARadiusOfZeroOrLessGivesNoLight)
{
    Light& light = makeLight();
    // Zero would make the falloff divide by a squared radius of 0. A negative radius is the
    // subtler case: -1 squares to 1, so d2 0.5 would give half light if the square alone were
    // looked at. The sign of the radius has to be tested as well.
    for (float radius : {0.0f, -1.0f}) {
        light.radius = radius;
        light.completeValues();
        for (float d2 : {0.0f, 0.5f}) {
            const ColorVector c = light.tint(light.position, d2);
            EXPECT_TRUE(c.r == 0.0f && c.g == 0.0f && c.b == 0.0f) << "radius " << radius << " d2 " << d2;
            ColorVector fog;
            float alpha = 0.0f;
            EXPECT_FALSE(light.fogAt(light.position, d2, fog, alpha)) << "radius " << radius;
        }
    }
}

TEST_F(LightTest, TheFlickerTextStepsAtItsRateAndRepeatsOrEnds)
{
    for (bool repeating : {true, false}) {
        Light& light = makeLight();
        light.intensityString = WideString("az");
        light.repeatIntensity = repeating;
        light.completeValues();
        // Taken while the light lives. In the pass that does not repeat, the second step removes
        // the light, and from then on the checks go through the handle and not the reference.
        const EntityHandle handle = light.handle();
        EXPECT_FLOAT_EQ(light.tint(light.position, 0.0f).r, 1.0f) << "a: full";
        stepFlicker(light);
        EXPECT_FLOAT_EQ(light.tint(light.position, 0.0f).r, 0.0f) << "z: dark";
        EXPECT_FLOAT_EQ(light.nextEngineThink(), world().worldTime + 0.066f) << "66 ms on";
        stepFlicker(light);
        if (repeating) {
            ASSERT_TRUE(handle.isValid());
            EXPECT_FLOAT_EQ(light.tint(light.position, 0.0f).r, 1.0f) << "back to a";
        } else {
            EXPECT_FALSE(handle.isValid()) << "a light whose text ran out is gone";
            EXPECT_FALSE(listed(handle));
        }
    }
}

TEST_F(LightTest, FlickerLettersOutsideTheAlphabetStayWithinFullAndDark)
{
    Light& light = makeLight();
    struct Case {
        const char* text;
        float factor;
    };
    // The letters run from a = 1 down to z = 0 in 25 equal steps, so b is 1 - 1/25 = 0.96.
    // Unclamped, 'A' lies 32 codes before 'a' and would give 2.28, while '{' lies just after 'z'
    // and would give -0.04. The other two rows are further out on either side.
    for (const Case& c : {Case{"b", 0.96f}, Case{"A", 1.0f}, Case{"0", 1.0f}, Case{"~", 0.0f}, Case{"{", 0.0f}}) {
        light.intensityString = WideString(c.text);
        light.intensityPos = 0;
        EXPECT_FLOAT_EQ(light.flickerFactor(), c.factor) << c.text;
        EXPECT_FLOAT_EQ(light.tint(light.position, 0.0f).g, c.factor) << c.text;
    }
    light.intensityString = WideString("az");
    // Position 7 lies beyond the two letters, as it could after a longer text was replaced. Asking
    // for the factor is enough to write the position back to 0, so this call changes the light.
    light.intensityPos = 7;
    EXPECT_FLOAT_EQ(light.flickerFactor(), 1.0f) << "a position past the end starts again";
    EXPECT_EQ(light.intensityPos, 0);
}

TEST_F(LightTest, SwitchesAndNightDecideWhetherTheLightShines)
{
    Light& light = makeLight();
    struct Case {
        bool on;
        bool nightOnly;
        bool night;
        bool shines;
    };
    // The rule in the rows is: on, or night only and night. The second row shows that a light
    // switched on shines by day even when it is marked night only; the mark adds the night to a
    // switched-off light and takes nothing away.
    for (const Case& c :
         {Case{true, false, false, true}, Case{true, true, false, true}, Case{false, true, false, false},
          Case{false, true, true, true}, Case{false, false, true, false}}) {
        light.setActive(c.on);
        light.nightOnly = c.nightOnly;
        EXPECT_EQ(light.isActive(), c.on);
        EXPECT_EQ(light.isLightShining(c.night), c.shines)
            << "on " << c.on << " night only " << c.nightOnly << " night " << c.night;
    }
    // The world's clock: a night-only light takes part at dusk, not at noon.
    light.setActive(false);
    light.nightOnly = true;
    world().clock.flags = 0;
    EXPECT_EQ(world().lightAt(light.position), Vector3());
    world().clock.flags = WorldClock::Dusk;
    EXPECT_EQ(world().lightAt(light.position), Vector3(1.0f, 1.0f, 1.0f));
}

TEST_F(LightTest, AnAttachedLightFollowsItsEntityUntilItChangesSequence)
{
    TestBarrel& barrel = add<TestBarrel>(Vector3(20.0f, 0.0f, 20.0f));
    // Named before the light is attached, so that Death further down is the one change of sequence
    // the light meets.
    barrel.showSequence("default");
    Light& light = makeLight();
    const EntityHandle handle = light.handle();
    light.setAttached(barrel.handle());
    light.setAttachFrame(halcyx::Matrix34(Vector3(0.0f, 1.0f, -1.0f)));
    light.update();
    EXPECT_EQ(light.position, Vector3(20.0f, 1.0f, 19.0f)) << "placed by the barrel's frame and the offset";
    barrel.position = Vector3(22.0f, 0.0f, 20.0f);
    light.update();
    EXPECT_EQ(light.position, Vector3(22.0f, 1.0f, 19.0f));
    ASSERT_TRUE(handle.isValid());

    barrel.showSequence("Death");
    light.update();
    EXPECT_FALSE(handle.isValid()) << "switched off and gone with the sequence change";
    EXPECT_FALSE(listed(handle));

    // An actor changes sequences all the time: its light stays.
    TestWalker& walker = add<TestWalker>(Vector3(30.0f, 0.0f, 30.0f));
    walker.showSequence("stand");
    Light& carried = makeLight();
    // No attach frame is set for this light, which is why it ends exactly at the walker's position
    // with no offset.
    carried.setAttached(walker.handle());
    walker.showSequence("walk");
    carried.update();
    EXPECT_TRUE(carried.handle().isValid());
    EXPECT_EQ(carried.position, walker.position);

    // The followed entity gone: the light goes on its next update.
    const EntityHandle carriedHandle = carried.handle();
    walker.destroy();
    carried.update();
    EXPECT_FALSE(carriedHandle.isValid());
}

TEST_F(LightTest, PassesThatOnlyReadTheLightLeaveItsFrameAlone)
{
    TestBarrel& barrel = add<TestBarrel>(Vector3(20.0f, 0.0f, 20.0f));
    Light& light = makeLight();
    light.setAttached(barrel.handle());
    light.setAttachFrame(halcyx::Matrix34(Vector3(0.0f, 0.0f, -1.0f)));
    auto sink = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    halcyx::BOStream out(sink.get(), true);
    // Each writer runs on an attached light before its first update. The update then computes the
    // position from the stored offset, so an offset altered by a writer would show there: (20, 0,
    // 20) plus (0, 0, -1) is (20, 0, 19). What was written is not looked at.
    ASSERT_TRUE(light.writeChecksumProperties(out));
    ASSERT_TRUE(light.writeProperties(out, false));
    ASSERT_TRUE(light.writeStreamRecord(out, false));
    light.update();
    EXPECT_EQ(light.position, Vector3(20.0f, 0.0f, 19.0f)) << "the follower's offset stands";
}

TEST_F(LightTest, AWorldResetRemovesOnlyAttachedLights)
{
    TestBarrel& barrel = add<TestBarrel>(Vector3(20.0f, 0.0f, 20.0f));
    Light& placed = makeLight();
    Light& attached = makeLight();
    attached.setAttached(barrel.handle());
    // The reset only requests removal and does not destroy, so both references can still be read
    // below.
    placed.reset();
    attached.reset();
    EXPECT_FALSE(placed.isRemovalRequested());
    EXPECT_TRUE(attached.isRemovalRequested());
}

// Every value of the light with something other than its default.
void setOddValues(Light& light)
{
    // Sets the fields directly and does not call completeValues. The derived square and the raised
    // rate that expectOddValues asks for must therefore come out of the write and read. A new
    // field needs a line here and one there, with a value different from its default.
    light.lightOn = false;
    light.nightOnly = true;
    light.radius = 3.5f;
    light.rateMs = 10;
    light.color1 = Vector3(0.1f, 0.2f, 0.3f);
    light.intensityString = WideString("mmaz");
    light.repeatIntensity = false;
    light.intensityPos = 2;
    light.useColor2 = true;
    light.color2 = Vector3(0.4f, 0.5f, 0.6f);
    light.useArc = true;
    light.arcDegrees = 120;
    light.highBound = 1.5f;
    light.lowBound = 2.5f;
    light.useFog = true;
    light.fogAlpha = 0.75f;
}

void expectOddValues(const Light& light, const char* how)
{
    EXPECT_FALSE(light.lightOn) << how;
    EXPECT_TRUE(light.nightOnly) << how;
    EXPECT_EQ(light.radius, 3.5f) << how;
    EXPECT_EQ(light.radiusSq, 12.25f) << how;
    EXPECT_EQ(light.rateMs, Light::MinimumRateMs) << how << ": 10 ms is raised to 66";
    EXPECT_EQ(light.color1, Vector3(0.1f, 0.2f, 0.3f)) << how;
    EXPECT_EQ(light.intensityString, WideString("mmaz")) << how;
    EXPECT_FALSE(light.repeatIntensity) << how;
    EXPECT_EQ(light.intensityPos, 2) << how;
    EXPECT_TRUE(light.useColor2) << how;
    EXPECT_EQ(light.color2, Vector3(0.4f, 0.5f, 0.6f)) << how;
    EXPECT_TRUE(light.useArc) << how;
    EXPECT_EQ(light.arcDegrees, 120) << how;
    EXPECT_EQ(light.highBound, 1.5f) << how;
    EXPECT_EQ(light.lowBound, 2.5f) << how;
    EXPECT_TRUE(light.useFog) << how;
    EXPECT_EQ(light.fogAlpha, 0.75f) << how;
}

TEST_F(LightTest, TheRecordAndThePropertyBlockCarryEveryValue)
{
    Light& source = makeLight();
    setOddValues(source);
    auto record = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    auto block = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        // The inner scope ends both writers before the readers open the same files.
        halcyx::BOStream out(record.get(), true);
        ASSERT_TRUE(source.writeStreamRecord(out, false));
        halcyx::BOStream blockOut(block.get(), true);
        ASSERT_TRUE(source.writeProperties(blockOut, false));
    }
    Light& fromRecord = makeLight();
    halcyx::BIStream in(record.get(), true);
    // Reader and writer share the file object, whose position stands after the written data, so it
    // is moved back first. Each form is read into a fresh light, so a value that was not carried
    // shows up as the default.
    in.seek(0);
    ASSERT_TRUE(fromRecord.readStreamRecord(in));
    expectOddValues(fromRecord, "record");

    Light& fromBlock = makeLight();
    halcyx::BIStream blockIn(block.get(), true);
    blockIn.seek(0);
    ASSERT_TRUE(fromBlock.readProperties(blockIn, false, false));
    expectOddValues(fromBlock, "property block");
}

} // namespace
} // namespace kyv
