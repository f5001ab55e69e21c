// Where the hovered unit's readouts stand: the hit chance beside the pointer
// and the name at the unit, neither over the other, and the name whole inside
// the view at its right and bottom edges.
#include <string>

#include "game/gui/ingame/WGameWorld.h"
#include "game/gui/ingame/WPopupLine.h"
#include "tests/game/gui/ingame/InGameViewKit.h"
#include "tests/game/gui/ingame/TextViewKit.h"

namespace ingameviewtest {
namespace {

using namespace kyv;

class ReadoutPlacementTest : public InGameViewFixture {
protected:
    ReadoutPlacementTest()
    {
        loadTables("", "");
        screen->setStyle(style.get());
        view = new WGameWorld(screen, nullptr, Rect{0, 0, 640, 480});
        view->setLocalPlayer(&localSeat());
        me = addUnit("Actor", "me", kLocalSeat, true);
        mate = addUnit("Actor", "mate", kLocalSeat, true);
        world().resizePlayers(3);
        foe = addUnit("Actor", "Raider Boss", 2);
        foe->position = Vector3(50.0f, 0.0f, 50.0f);
        // Two selected: the chance reads "--%".
        me->setSelected(true, 1);
        mate->setSelected(true, 1);
    }
    // The foe's place on the view, where its name is anchored.
    Point foeOnView() const { return view->worldToScreen(Integer3(200, 0, 200)); }
    // Moves the view along its screen's x and y until the foe stands at least that far right and down.
    void bringFoeTo(int32_t x, int32_t y)
    {
        view->centerOn(Vector3(50.0f, 0.0f, 50.0f));
        for (float d = 0.0f; d < 40.0f && foeOnView().x < x; d += 0.25f)
            view->centerOn(Vector3(50.0f - d, 0.0f, 50.0f + d));
        const Vector3 across = view->viewOrigin();
        for (float d = 0.0f; d < 40.0f && foeOnView().y < y; d += 0.25f)
            view->centerOn(Vector3(across.x + d, 0.0f, across.z + d));
    }
    // Hovers the foe with the mouse at a point of the view.
    void hover(const Point& mouse)
    {
        bed.input().move(Point{mouse.x + view->getScreenPosition().x, mouse.y + view->getScreenPosition().y});
        bed.play(0);
        pick({foe});
        bed.frames(2);
    }
    static bool apart(const Rect& a, const Rect& b)
    {
        return a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
    }

    RefPtr<textviewkit::OutlineStyle> style = makeRef<textviewkit::OutlineStyle>(); // outlives the windows
    WGameWorld* view = nullptr;
    Unit* me = nullptr;
    Unit* mate = nullptr;
    Unit* foe = nullptr;
};

TEST_F(ReadoutPlacementTest, TheNameStandsAtTheUnitWholeAndClearOfTheHitChance)
{
    struct Case {
        const char* name;
        Point foeAt;       // at least this far right and down on the view
        Point mouseOffset; // the pointer from the foe's anchor
    };
    const Case cases[] = {
        {"the pointer on the unit's feet", {300, 200}, {-10, -8}},
        {"the pointer right of the feet", {300, 200}, {12, -2}},
        {"the unit at the right edge", {630, 200}, {-4, -30}},
        {"the unit at the bottom edge, the pointer on its feet", {300, 470}, {-10, -8}},
    };
    const std::string name = "Raider Boss";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bringFoeTo(c.foeAt.x, c.foeAt.y);
        const Point anchor = foeOnView();
        hover(Point{anchor.x + c.mouseOffset.x, anchor.y + c.mouseOffset.y});
        WPopupLine* nameLine = view->readoutLine(WGameWorld::NameReadout);
        WPopupLine* chanceLine = view->readoutLine(WGameWorld::AttackReadout);
        ASSERT_TRUE(nameLine->isVisible());
        ASSERT_TRUE(chanceLine->isVisible()) << anchor.x << "," << anchor.y << " shown " << view->readout(WGameWorld::AttackReadout).shown;
        const Rect n = nameLine->rect();
        const Rect a = chanceLine->rect();
        EXPECT_TRUE(apart(n, a)) << "name " << n.left << "," << n.top << "," << n.right << "," << n.bottom
                                 << " under the chance " << a.left << "," << a.top << "," << a.right << "," << a.bottom;
        // Whole inside the view: every letter of the name shows.
        EXPECT_GE(n.left, 0);
        EXPECT_GE(n.top, 0);
        EXPECT_LE(n.right, view->width());
        EXPECT_LE(n.bottom, view->height());
        EXPECT_GE(n.width(), static_cast<int32_t>(name.size()) * windowtest::TestFont::kAdvance);
        // Still at the unit: within a line or two of its anchor.
        EXPECT_LE(std::abs(n.top - anchor.y), 2 * n.height() + 2);
        EXPECT_LE(std::abs(n.left - anchor.x), n.width());
        pick({});
        bed.clock().advance(WGameWorld::kNameHideMs * 2);
        bed.frames(2);
    }
}

} // namespace
} // namespace ingameviewtest
