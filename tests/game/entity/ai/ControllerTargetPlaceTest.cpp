// A known target read back from a controller's record takes its target's place as it stands.
#include <gtest/gtest.h>

#include <string>

#include "game/entity/ai/Controller.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/string/String.h"
#include "tests/game/entity/ai/ControllerFixture.h"

namespace kyv::controllertest {
namespace {

class ControllerTargetPlaceTest : public ControllerTest {};

TEST_F(ControllerTargetPlaceTest, AReadTargetStartsFromWhereItsTargetStandsNow)
{
    TestUnit* member = addUnit(1, {});
    TestUnit* enemy = addUnit(2, {4.0f, 0.0f, 4.0f});
    controller->onGameEvent(event("seeTarget", member, enemy, 3.0f));
    ASSERT_EQ(controller->knownTargets().size(), 1u);
    // The enemy walks on after the report; the record still holds where it was seen.
    enemy->position = {9.0f, 1.0f, -2.0f};

    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(file.get(), true);
        controller->writeExtra(out);
    }
    const std::string bytes(file->text().c_str(), file->text().length());
    auto copyFile = halcyx::makeRef<halcyx::StringFile>(
        halcyx::String::fromBytes(bytes.data(), static_cast<uint32_t>(bytes.size())));
    halcyx::BIStream in(copyFile.get(), true);
    Controller* copy = Controller::createInWorld();
    copy->readExtra(in);

    ASSERT_EQ(copy->knownTargets().size(), 1u);
    EXPECT_EQ(copy->knownTargets().front().target, enemy->handle());
    EXPECT_EQ(copy->knownTargets().front().value, 3.0f);
    EXPECT_EQ(copy->knownTargets().front().lastPosition, enemy->position);
}

} // namespace
} // namespace kyv::controllertest
