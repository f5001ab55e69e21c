// The brains', the vehicle controller's and the actor's own complaints name
// the source each class reports under: a record of another version, and an
// attack with a weapon that has no sound.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "game/entity/ai/BaseAI.h"
#include "game/entity/ai/SentryAI.h"
#include "game/entity/vehicle/VehicleController.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "tests/game/entity/vehicle/VehicleFixture.h"
#include "tests/support/TestFiles.h"

namespace kyv::test {
namespace classreportsource {

using halcyx::WideString;

// A loaded weapon whose item gives no sound type.
class SoundlessGun : public Entity {
public:
    WideString getRustleSound() override { return WideString("None"); }
    int32_t getMagazineCapacity() override { return 6; }
};

// An actor whose attack record a test fills.
class Gunner : public Actor {
public:
    using Actor::attackRecord_;
    using Actor::currentAction_;
    using Actor::posture_;
};

class ClassReportSourceTest : public VehicleTest {
protected:
    // Reads a record that starts with version 2 into the entity.
    static void readOtherVersion(Entity& entity)
    {
        auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String::fromBytes("\2\0\0\0", 4));
        halcyx::BIStream in(file.get(), true);
        EXPECT_FALSE(entity.readStreamRecord(in));
    }
    template <class T> T& add()
    {
        auto* made = static_cast<T*>(world().entities().addEntity(std::make_unique<T>()));
        made->init();
        return *made;
    }
};

TEST_F(ClassReportSourceTest, EachClassReportsUnderItsOwnSource)
{
    struct Case {
        const char* what;
        std::function<void()> trigger;
        std::string line; // pattern of the whole line
    };
    const Case cases[] = {
        {"a brain's record of another version", [&] { readOtherVersion(add<BaseAI>()); },
         R"(game/entity/estream\(328\): warning: incorrect version)"},
        {"a sentry's record of another version", [&] { readOtherVersion(*SentryAI::createInWorld()); },
         R"(game/entity/estream\(328\): warning: incorrect version)"},
        {"a vehicle controller's record of another version",
         [&] { readOtherVersion(*VehicleController::createInWorld()); },
         R"(game\\entity/estream\.hpp\(328\): warning: incorrect version)"},
        {"an attack with a weapon without a sound type",
         [&] {
             Gunner& gunner = add<Gunner>();
             gunner.currentAction_ = WideString("Attack");
             gunner.posture_ = WideString("Stand");
             gunner.attackRecord_.weapon = add<SoundlessGun>().handle();
             gunner.playSound(-44);
         },
         R"(game/entity/actor/actor-sound\(\d+\): warning: weapon: .* has no sound type)"},
    };
    for (const Case& c : cases) {
        halcyx::test::WarningCapture warnings;
        c.trigger();
        ASSERT_EQ(warnings.count(), 1u) << c.what << "\n" << warnings.text();
        EXPECT_TRUE(std::regex_match(warnings.all()[0], std::regex(c.line + "\n"))) << c.what << "\n"
                                                                                    << warnings.all()[0];
    }
}

} // namespace classreportsource
} // namespace kyv::test
