// A network game's script runs alike on every peer, whatever one player's
// screen shows: an open text box holds no peer's walk and the open panel
// decides no condition; a single player's text still holds his.
#include <gtest/gtest.h>

#include "game/script/Conditions.h"
#include "tests/script/TriggerTestWorld.h"

namespace kyv::triggertest {
namespace {

// A world whose window shows the inventory panel.
class PanelWorld : public TestTriggerWorld {
public:
    int32_t panelMode() override { return 1; }
};

TEST(OneGameTriggerTest, AnOpenTextHoldsTheWalkOnlyInASinglePlayersWindow)
{
    struct Case {
        const char* name;
        bool multiplayer;
        bool window;
        int32_t laterStarts; // after two ticks with the text open
    };
    const Case cases[] = {
        {"a single player's window", false, true, 0},
        {"a network game's window", true, true, 1},
        {"a network game's headless peer", true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestTriggerWorld world;
        world.multiplayer = c.multiplayer;
        world.gameWindow = c.window;
        world.textShowing = true;
        auto first = std::make_unique<CountingAction>(1);
        auto second = std::make_unique<CountingAction>(1);
        CountingAction* later = second.get();
        std::vector<std::unique_ptr<TriggerProperty>> properties;
        properties.push_back(std::make_unique<FlagCondition>(true));
        properties.push_back(std::move(first));
        properties.push_back(std::move(second));
        world.manager.add(makeTrigger("t", std::move(properties)));
        world.tick();
        world.tick();
        EXPECT_EQ(later->starts, c.laterStarts);
    }
}

TEST(OneGameTriggerTest, TheLocalPanelDecidesGuiOpenOnlyInASinglePlayersWindow)
{
    for (const bool multiplayer : {false, true}) {
        SCOPED_TRACE(multiplayer ? "network game" : "single player");
        PanelWorld world;
        world.gameWindow = true;
        world.multiplayer = multiplayer;
        ConditionGUIOpen open;
        open.gui = halcyx::WideString("Inv");
        EXPECT_EQ(open.evaluate(), !multiplayer);
    }
}

} // namespace
} // namespace kyv::triggertest
