// What a running world shows of the rules' own complaints: an action the
// cost table does not know is a game message in the world's message list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/Tables.h"
#include "game/world/WorldHandler.h"
#include "tests/game/world/WorldFixture.h"

namespace kyv {
namespace {

class MessageList : public WorldHandler {
public:
    bool postMessage(const GameMessage& message) override
    {
        shown.push_back(message.text.toUtf8());
        return true;
    }
    std::vector<std::string> shown;
};

class WorldReachedTest : public test::WorldFixture {};

TEST_F(WorldReachedTest, AnActionWithoutACostIsAGameMessage)
{
    MessageList list;
    world().setHandler(&list);
    EXPECT_EQ(Tables::ActionTypes::getCost(halcyx::WideString("no such action"), Attributes()), 0);
    EXPECT_EQ(list.shown, std::vector<std::string>{"Tables::ActionTypes cannot find cost for action: no such action"});
    world().setHandler(nullptr);
}

} // namespace
} // namespace kyv
