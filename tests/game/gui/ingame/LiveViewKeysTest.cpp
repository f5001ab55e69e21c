// The live views of the mission's script in a running game: Ctrl+T opens the
// triggers (a double click on one fires it at the world's next tick), Ctrl+V
// the variables and timers, and the same key closes its view again.
#include <memory>

#include "game/gui/ingame/LiveViews.h"
#include "game/script/ActionsMissionFlow.h"
#include "game/script/Trigger.h"
#include "halcyx/event/KeyCodes.h"
#include "halcyx/gui/WEditBox.h"
#include "halcyx/gui/WListBox.h"
#include "tests/game/gui/ingame/InGameFixture.h"

namespace ingametest {
namespace {

using halcyx::Point;

class LiveViewKeys : public InGameFixture {
protected:
    LiveViewKeys() { writeFile("keys.cfg", "{<ctrl>T} = liveTriggers\n{<ctrl>V} = liveVariables\n"); }

    // The open view of the kind among the screen's children, or null.
    template <class View>
    View* openView() const
    {
        for (halcyx::WWindow* child = main->firstChild(); child != nullptr; child = child->nextSibling())
            if (auto* view = dynamic_cast<View*>(child))
                return view;
        return nullptr;
    }
    // The middle of the list's row, on the screen.
    static Point rowPoint(const halcyx::WListBox* list, int32_t row)
    {
        const Point corner = list->getScreenPosition();
        return Point{corner.x + 40, corner.y + 9 + 18 * row};
    }
    void ctrlKey(uint8_t code) { bed.input().key(code, 0, halcyx::kModCtrl).idle(2); }
    // Five seconds of world ticks, the clock advanced after each as the
    // world's frame loop does (a trigger checks its conditions once a second).
    void play5Seconds()
    {
        World& w = world();
        for (int32_t i = 0; i * w.tickLength < 5.0f; ++i) {
            w.tick();
            const float previous = w.worldTime;
            ++w.tickCount;
            w.worldTime = static_cast<float>(w.tickCount) * w.tickLength;
            w.gameTimeMs += static_cast<int64_t>((w.worldTime - previous) * 1000.0f);
        }
    }
};

TEST_F(LiveViewKeys, TheTriggerViewFiresADoubleClickedTriggerAndTheVariableViewShowsWhatItSet)
{
    // A trigger without conditions never fires by itself; its action sets a variable.
    auto gate = std::make_unique<Trigger>();
    gate->setName(WideString("open the gate"));
    auto set = std::make_unique<ActionSetVariable>();
    set->variable = WideString("gate");
    set->value = WideString("open");
    gate->addProperty(std::move(set));
    gate->computeEventMask();
    world().triggers.add(std::move(gate));

    openMain();
    bed.frames(2);
    ctrlKey('T');
    bed.play(0);
    WLiveTriggerMenu* triggers = openView<WLiveTriggerMenu>();
    ASSERT_NE(triggers, nullptr);
    ASSERT_EQ(triggers->listBox()->getItems().size(), 1u);
    play5Seconds();
    EXPECT_TRUE(world().variables.get(WideString("gate")).isEmpty());

    bed.input().doubleClick(rowPoint(triggers->listBox(), 0)).idle(2);
    bed.play(0);
    play5Seconds();
    EXPECT_EQ(world().variables.get(WideString("gate")), WideString("open"));

    // The same key closes the view; Ctrl+V opens the variables.
    ctrlKey('T');
    ctrlKey('V');
    bed.play(1);
    EXPECT_EQ(openView<WLiveTriggerMenu>(), nullptr);
    WLiveVarMenu* variables = openView<WLiveVarMenu>();
    ASSERT_NE(variables, nullptr);
    ASSERT_EQ(variables->variableList()->getItems().size(), 1u);
    bed.input().click(rowPoint(variables->variableList(), 0)).idle(2);
    bed.play(0);
    EXPECT_EQ(variables->editBox()->text(), WideString("open"));
}

} // namespace
} // namespace ingametest
