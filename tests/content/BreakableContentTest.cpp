// The breakable objects' content as the generator wrote it: every picture
// read from the core sprite archive and broken by a breakable, which ends on
// its wreck, and the hum and break of every sound type the breakable offers,
// with the explosions it falls back on.
#include <gtest/gtest.h>

#include "tests/content/ContentTestSupport.h"

#include <memory>
#include <string>

#include "game/core/CombatMessage.h"
#include "game/core/Derived.h"
#include "game/entity/EntityTable.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/unusable/Breakable.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/sprite/Sprite.h"
#include "tests/support/TestPaths.h"

namespace {

using halcyx::WideString;

using BreakableContentWorld = kyvcontenttest::ContentEntityWorld;

// Both tests name their files relative to the generated core folder, so the search path is set
// before each one runs.
class BreakableContentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The empty sink swallows reports while a test runs; TearDown takes it out again so that
        // it does not outlast the test.
        halcyx::setReportSink([](const char*) {});
        halcyx::fileManager.setCreated(true);
        halcyx::fileManager.setSearchPath(WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str()));
    }
    void TearDown() override { halcyx::setReportSink(nullptr); }
    // True when the search path yields a file of that name; the content itself is not read.
    static bool opens(const std::string& name)
    {
        return halcyx::fileManager.open(WideString::fromUtf8(name.c_str()), halcyx::openRead).get() != nullptr;
    }
};

TEST_F(BreakableContentTest, EveryBreakablePictureBreaksIntoItsWreck)
{
    // The table lives in the world and takes over each breakable added below, so the references
    // hold as long as the world does.
    BreakableContentWorld world;
    for (const char* name : {"barrel", "fueltank", "generator", "terminal"}) {
        const std::string path = std::string("sprites/breakables/") + name + ".spr";
        SCOPED_TRACE(path);
        auto& breakable = *static_cast<kyv::Breakable*>(world.table.addEntity(std::make_unique<kyv::Breakable>()));
        breakable.init();
        ASSERT_TRUE(breakable.setSprite(WideString::fromUtf8(path.c_str())));
        // The hit below deals this same 5, so one message is enough to break the object. The
        // maximum is set before reset, which prepares the object for use.
        breakable.attributes.derived.values[kyv::Derived::MaxHitPoints] = 5;
        breakable.reset();
        EXPECT_EQ(breakable.sequenceName(), WideString("default"));

        kyv::CombatMessage message;
        message.target = breakable.handle();
        message.damage = 5;
        breakable.takeDamage(message);
        EXPECT_EQ(breakable.sequenceName(), WideString("Death"));
        // Frames count from 0, so a death animation of 8 frames must rest on frame 7.
        const uint32_t frames = breakable.sprite()->getAnimationLength(breakable.animationIndex());
        // More steps than the animation needs: a sequence that holds its last frame stays there,
        // while a looping one would move off it.
        for (int step = 0; step < 20; ++step)
            breakable.advanceSequence();
        EXPECT_EQ(breakable.animationFrame, frames - 1) << "the wreck stays";
    }
}

TEST_F(BreakableContentTest, EverySoundTypeHumsAndBreaksAndTheExplosionsAreThere)
{
    // The types come from the breakable itself, so one added there is checked here without a
    // change. "none" is skipped, as it names no sound.
    for (const WideString& type : kyv::Breakable::soundTypes()) {
        const std::string name = type.toUtf8();
        if (name == "none")
            continue;
        EXPECT_TRUE(opens("sound/game/" + name + "Default.wav")) << name;
        EXPECT_TRUE(opens("sound/game/" + name + "Death.wav")) << name;
    }
    // Both explosion families are numbered from 1 to 4, without padding.
    for (int n = 1; n <= 4; ++n) {
        EXPECT_TRUE(opens("sound/game/DebrisExplosion" + std::to_string(n) + ".wav")) << n;
        EXPECT_TRUE(opens("sound/game/MetalExplosion" + std::to_string(n) + ".wav")) << n;
    }
}

} // namespace
