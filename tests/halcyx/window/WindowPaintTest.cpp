// Painting: the walk over a fixture of opaque and transparent windows (who
// paints, in which order, through which clip), repainting only what changed,
// and the visible area of a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/window/AreaCompare.h"
#include "tests/support/window/WindowTestBed.h"

namespace {

using namespace halcyx;
using namespace windowtest;
using Names = std::vector<std::string>;
using Rects = std::vector<Rect>;

// The area of the first rectangle less the others.
Rects less(const Rect& base, std::initializer_list<Rect> cut)
{
    Region r;
    r.addRect(base);
    for (const Rect& c : cut)
        r.subtractRect(c);
    return rectsOf(r);
}

// On an 800 x 600 screen, bottom to top:
//   back  (0, 0, 800, 600)      opaque
//   A     (100, 100, 400, 400)  opaque, with
//     A1  (150, 150, 250, 250)  opaque       (screen coordinates)
//     A2  (200, 200, 350, 350)  transparent
//   T     (300, 300, 500, 500)  transparent
//   C     (220, 120, 600, 180)  opaque, over part of A and of A1
class PaintWalk : public testing::Test {
protected:
    PaintWalk()
    {
        WWindow* root = &bed.manager();
        back = probe(root, kBack, "back", Color32::blue);
        a = probe(root, kA, "A", Color32::green);
        a1 = probe(a, Rect{50, 50, 150, 150}, "A1", Color32::red);
        a2 = probe(a, Rect{100, 100, 250, 250}, "A2", Color32::rgb(0, 0, 0, 0));
        a2->setPaintTransparent(true);
        t = probe(root, kT, "T", Color32::rgb(255, 255, 0, 128));
        t->setPaintTransparent(true);
        c = probe(root, kC, "C", Color32::white);
    }

    ProbeWindow* probe(WWindow* parent, const Rect& r, const char* name, Color32 fill)
    {
        auto* w = new ProbeWindow(parent, r, name, &bed.journal);
        w->fill = fill;
        return w;
    }

    // Paints one frame and returns who painted, in order.
    Names paintFrame()
    {
        bed.journal.clear();
        bed.frames(1);
        return bed.journal.paintOrder();
    }

    void expectClip(const std::string& name, const Rects& expected)
    {
        const Rects got = bed.journal.clipOf(name);
        EXPECT_TRUE(sameArea(got, expected)) << name << ": " << describe(got) << " expected " << describe(expected);
    }

    static constexpr Rect kScreen{0, 0, 800, 600};
    static constexpr Rect kBack{0, 0, 800, 600};
    static constexpr Rect kA{100, 100, 400, 400};
    static constexpr Rect kA1{150, 150, 250, 250};
    static constexpr Rect kA2{200, 200, 350, 350};
    static constexpr Rect kT{300, 300, 500, 500};
    static constexpr Rect kC{220, 120, 600, 180};

    WindowTestBed bed;
    ProbeWindow* back;
    ProbeWindow* a;
    ProbeWindow* a1;
    ProbeWindow* a2;
    ProbeWindow* t;
    ProbeWindow* c;
};

TEST_F(PaintWalk, FullScreenOrderAndClips)
{
    EXPECT_EQ((Names{"back", "A", "A1", "A2", "T", "C"}), paintFrame());
    // Transparent windows never reduce what is painted below them.
    expectClip("back", less(kScreen, {kA, kC}));
    expectClip("A", less(kA, {kC, kA1}));
    expectClip("A1", less(kA1, {kC}));
    expectClip("A2", {kA2});
    expectClip("T", {kT});
    expectClip("C", {kC});
    EXPECT_TRUE(sameArea(rectsOf(bed.display().presented.back()), {kScreen}));
    EXPECT_EQ(0, bed.display().leaveOutCount);

    // What reached the back buffer.
    const struct {
        Point at;
        Color32 colour;
    } pixels[] = {{{10, 10}, Color32::blue},    {{120, 390}, Color32::green}, {{160, 160}, Color32::red},
                  {{230, 160}, Color32::white}, {{260, 260}, Color32::green}, {{700, 500}, Color32::blue}};
    for (const auto& p : pixels) {
        SCOPED_TRACE(testing::Message() << p.at.x << "," << p.at.y);
        EXPECT_EQ(p.colour.value(), bed.display().pixel(p.at.x, p.at.y).value() | 0xFF000000u);
    }
    // The half-transparent T is blended over A.
    const Color32 blended = bed.display().pixel(320, 320);
    EXPECT_GT(blended.r, 100);
    EXPECT_LT(blended.r, 160);
    EXPECT_GE(blended.g, 250);
}

TEST_F(PaintWalk, OnlyTheDirtyAreaIsPainted)
{
    paintFrame();
    EXPECT_TRUE(paintFrame().empty());

    // The top window alone.
    c->invalidate();
    EXPECT_EQ((Names{"C"}), paintFrame());
    expectClip("C", {kC});

    // A's opaque child covers the whole dirty area: A's own draw is skipped,
    // the transparent A2 above A1 paints its part, C the part it covers.
    a1->invalidate();
    EXPECT_EQ((Names{"A1", "A2", "C"}), paintFrame());
    expectClip("A1", less(kA1, {kC}));
    expectClip("A2", {Rect{200, 200, 250, 250}});
    expectClip("C", {Rect{220, 150, 250, 180}});

    // Under the transparent T, back and A still paint.
    const Rect spot{350, 350, 450, 450};
    bed.manager().addDirtyRect(spot);
    EXPECT_EQ((Names{"back", "A", "T"}), paintFrame());
    expectClip("back", less(spot, {kA}));
    expectClip("A", {Rect{350, 350, 400, 400}});
    expectClip("T", {spot});
    EXPECT_TRUE(sameArea(rectsOf(bed.display().presented.back()), {spot}));
}

TEST_F(PaintWalk, HiddenEmptyAndShrunkWindows)
{
    auto* empty = new ProbeWindow(&bed.manager(), Rect{}, "empty", &bed.journal);
    paintFrame();
    for (const std::string& n : bed.journal.paintOrder())
        EXPECT_NE("empty", n);
    (void)empty;

    // Hiding C repaints its area from the windows below, and C paints no more.
    c->hide();
    EXPECT_EQ((Names{"back", "A", "A1"}), paintFrame());
    expectClip("back", less(kC, {kA}));
    expectClip("A", {Rect{220, 120, 400, 150}, Rect{250, 150, 400, 180}});
    expectClip("A1", {Rect{220, 150, 250, 180}});
    EXPECT_EQ(Color32::blue.value(), bed.display().pixel(500, 150).value() | 0xFF000000u);

    // A child resized to width 0: its parent repaints the area it covered.
    a1->setWidth(0);
    EXPECT_EQ((Names{"A", "A2"}), paintFrame());
    expectClip("A", {kA1});
    expectClip("A2", {Rect{200, 200, 250, 250}});
    EXPECT_EQ(Color32::green.value(), bed.display().pixel(160, 160).value() | 0xFF000000u);
}

TEST_F(PaintWalk, RecordingContextLogsOperationsOnTheScreen)
{
    auto log = std::make_shared<DrawLog>();
    bed.display().recordInto(log);
    paintFrame();
    const std::vector<DrawOp> rects = log->named("rect");
    // A2 draws nothing (fully transparent fill); the others one rectangle each.
    ASSERT_EQ(5u, rects.size());
    EXPECT_EQ(kC, rects.back().rect);
    EXPECT_TRUE(sameArea(rects.back().clip, {kC}));
    EXPECT_EQ(kA1, rects[2].rect);
    EXPECT_TRUE(sameArea(rects[2].clip, less(kA1, {kC})));
}

TEST_F(PaintWalk, VisibleArea)
{
    const Rect whole{0, 0, 100, 100}; // A1 in its own coordinates
    struct {
        bool countTransparent;
        Rects expected;
    } cases[] = {
        // C covers A1's top right corner (x 70..100, y 0..30 in A1's coordinates).
        {false, less(whole, {Rect{70, 0, 100, 30}})},
        // Counting transparent windows, the later sibling A2 covers its bottom right too.
        {true, less(whole, {Rect{70, 0, 100, 30}, Rect{50, 50, 100, 100}})},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.countTransparent);
        Region region;
        region.addRect(Rect{-50, -50, 150, 150});
        a1->getVisibleArea(region, cs.countTransparent);
        EXPECT_TRUE(sameArea(rectsOf(region), cs.expected)) << describe(rectsOf(region));
    }
    // The opaque children of the window itself are cut away.
    Region ofA;
    ofA.addRect(Rect{0, 0, 300, 300});
    a->getVisibleArea(ofA, false);
    EXPECT_TRUE(sameArea(rectsOf(ofA), less(Rect{0, 0, 300, 300}, {Rect{50, 50, 150, 150}, Rect{120, 20, 300, 80}})));
}

} // namespace
