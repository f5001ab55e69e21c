// What an author meets on the way through the editors: a property bar that
// shows a value only when its list holds it and never changes a value it
// cannot show.
#include <gtest/gtest.h>

#include "editor/WEditorTileWindow.h"
#include "editor/WSpeechSetup.h"
#include "editor/toolbar/ToolBarParamChangedEvent.h"
#include "editor/toolbar/WToolBar.h"
#include "halcyx/gui/WPullDownList.h"
#include "tests/editor/EditorFixture.h"

namespace editortest {
namespace {

using kyv::ToolBarParam;
using kyv::ToolBarParamChangedEvent;
using kyv::WToolBar;

constexpr uint8_t kEscapeKey = 11;

class BarOwner : public halcyx::EventHandler {
public:
    void onChange(const ToolBarParamChangedEvent& e) { events.push_back(e); }
    std::vector<ToolBarParamChangedEvent> events;
};

class EditorRoadTest : public EditorFixture {
protected:
    // Whether the window lies wholly inside every one of its ancestors, so that none cuts it.
    static bool uncut(WWindow* window)
    {
        const Point at = window->getScreenPosition();
        for (WWindow* a = window->parent(); a && a->parent(); a = a->parent()) {
            const Point p = a->getScreenPosition();
            if (at.x < p.x || at.y < p.y || at.x + window->width() > p.x + a->width() ||
                at.y + window->height() > p.y + a->height())
                return false;
        }
        return true;
    }
    BarOwner owner;
};

TEST_F(EditorRoadTest, AChoiceRowShowsOnlyAValueOfItsListAndNeverChangesOneItCannotShow)
{
    const struct {
        const char* value;
        const char* shown;
        int32_t index;
    } cases[] = {
        {"slash", "slash", 1},
        {"bullet", "bullet", 2},
        // Values the list does not hold: it stands at its first entry, as its entries left it.
        {"", "none", 0}, // an empty value beside a "none" entry
        {"NONE", "none", 0}, // case counts
        {"laser", "none", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        owner.events.clear();
        auto* bar = new WToolBar(screen, Rect{10, 10, 260, 410}, halcyx::EventCallback(&owner, &BarOwner::onChange), false);
        ToolBarParam choice;
        choice.setChoice(WideString("Impact Sound FX"), WideString(), WideString(c.value), 0,
                         {WideString("none"), WideString("slash"), WideString("bullet")});
        bar->setParams({choice}, false);
        auto* list = dynamic_cast<halcyx::WPullDownList*>(bar->rowControl(0));
        ASSERT_NE(list, nullptr);
        bed.frames(2);
        EXPECT_EQ(narrow(list->getSelectedText()), c.shown);
        EXPECT_EQ(list->getSelectedIndex(), c.index);
        EXPECT_TRUE(owner.events.empty()) << "no change is reported";
        // The value stays what it was.
        EXPECT_EQ(narrow(bar->rows()[0].choice), c.value);
        delete bar;
    }
}

} // namespace
} // namespace editortest
