// The readouts over the map leave no trace: when a readout hides or moves
// and the view moves before the next paint (a glide or a scroll step taken in
// the same poll as a readout's hide timer), the view's copy of its old picture
// carries the readout's old pixels along; the place they land is painted
// again, so that the map shows what a whole repaint would.
#include <algorithm>
#include <vector>

#include "game/gui/ingame/WGameWorld.h"
#include "game/gui/ingame/WPopupLine.h"
#include "halcyx/image/Image.h"
#include "halcyx/render/DrawContext.h"
#include "tests/game/gui/ingame/InGameViewKit.h"
#include "tests/support/window/TestFont.h"
#include "tests/support/window/TestStyle.h"

namespace ingameviewtest {
namespace {

using namespace kyv;

// A font whose characters are solid boxes in the colour set: the text leaves pixels where it is drawn.
class BoxFont : public windowtest::TestFont {
public:
    BoxFont() : TestFont("consoleOutline", 15) {}
    int32_t drawChar(Image& image, const Point& at, uint32_t, const Rect* clip) override
    {
        fill(image, Rect{at.x, at.y, at.x + kAdvance - 1, at.y + getHeight() - 2}, clip);
        return at.x + kAdvance;
    }
    int32_t drawString(Image& image, const Point& at, const WideString& text, const Rect* clip) override
    {
        Point p = at;
        for (int32_t i = 0; i < static_cast<int32_t>(text.length()); ++i)
            p.x = drawChar(image, p, 0, clip);
        return p.x;
    }

private:
    void fill(Image& image, Rect box, const Rect* clip)
    {
        if (clip != nullptr)
            box = Rect{std::max(box.left, clip->left), std::max(box.top, clip->top), std::min(box.right, clip->right),
                       std::min(box.bottom, clip->bottom)};
        const ColorVector c = getColor();
        const Color32 colour = Color32::rgb(static_cast<uint8_t>(c.r * 255.0f), static_cast<uint8_t>(c.g * 255.0f),
                                            static_cast<uint8_t>(c.b * 255.0f), 255);
        for (int32_t y = box.top; y < box.bottom; ++y)
            for (int32_t x = box.left; x < box.right; ++x)
                if (x >= 0 && y >= 0 && x < image.width() && y < image.height())
                    image.setPixel(Point{x, y}, colour);
    }
};

class BoxFontStyle : public windowtest::TestStyle {
public:
    BoxFontStyle() { fonts_[ConsoleOutlineFont] = makeRef<BoxFont>(); }

protected:
    ~BoxFontStyle() override = default;
};

// The world view over a ground of one colour, as the map paints its ground under everything.
class GroundView : public WGameWorld {
public:
    using WGameWorld::WGameWorld;
    static constexpr Color32 kGround = Color32::rgb(90, 80, 60, 255);
    void draw(halcyx::DrawContext& context) override
    {
        context.rect(Rect{0, 0, width(), height()}, kGround, true);
        WGameWorld::draw(context);
    }
};

class ReadoutTraceTest : public InGameViewFixture {
protected:
    ReadoutTraceTest()
    {
        loadTables("", "");
        screen->setStyle(style.get());
        view = new GroundView(screen, nullptr, Rect{0, 0, 640, 480});
        view->setLocalPlayer(&localSeat());
        world().resizePlayers(3);
        foe = addUnit("Actor", "Raider Boss", 2);
        foe->position = Vector3(50.0f, 0.0f, 50.0f);
    }

    // The view's pixels as the back buffer holds them.
    std::vector<uint32_t> viewPixels()
    {
        std::vector<uint32_t> pixels;
        const Point at = view->getScreenPosition();
        for (int32_t y = 0; y < view->height(); ++y)
            for (int32_t x = 0; x < view->width(); ++x)
                pixels.push_back(bed.display().pixel(at.x + x, at.y + y).value());
        return pixels;
    }
    // Pixels that differ from what a whole repaint of the screen paints (0: no trace).
    int32_t traces()
    {
        const std::vector<uint32_t> painted = viewPixels();
        bed.manager().addDirtyRect(Rect{0, 0, 800, 600});
        bed.frames(1);
        const std::vector<uint32_t> whole = viewPixels();
        int32_t differ = 0;
        for (size_t i = 0; i < painted.size(); ++i)
            differ += painted[i] != whole[i] ? 1 : 0;
        return differ;
    }

    RefPtr<BoxFontStyle> style = makeRef<BoxFontStyle>(); // outlives the windows
    GroundView* view = nullptr;
    Unit* foe = nullptr;
};

TEST_F(ReadoutTraceTest, AReadoutThatHidesOrMovesJustBeforeTheViewMovesLeavesNoTrace)
{
    struct Case {
        const char* name;
        bool hides; // else the readout moves to another place
    };
    const Case cases[] = {{"hidden", true}, {"moved", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->centerOn(Vector3(50.0f, 0.0f, 50.0f));
        pick({foe});
        bed.frames(2);
        WPopupLine* line = view->readoutLine(WGameWorld::NameReadout);
        ASSERT_TRUE(line->isVisible());
        ASSERT_EQ(traces(), 0) << "the readout drawn as a whole repaint draws it";

        // In one poll: the readout goes (its hide timer) or moves, and the view moves 3 world units.
        pick({});
        if (c.hides)
            line->hide();
        else
            line->moveTo(Point{line->rect().left + 40, line->rect().top + 30});
        view->setViewOrigin(Vector3(53.0f, 0.0f, 50.0f));
        bed.frames(1);
        EXPECT_EQ(traces(), 0) << "pieces of the readout stay on the map";
        line->hide();
        bed.frames(1);
    }
}

} // namespace
} // namespace ingameviewtest
