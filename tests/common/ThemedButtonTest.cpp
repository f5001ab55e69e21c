// The themed push button, check box, slider and tabs.
#include "common/WKYVButton.h"
#include "common/WKYVCheckBox.h"
#include "common/WKYVLargeText.h"
#include "common/WKYVLiteText.h"
#include "common/WKYVMediumText.h"
#include "common/WKYVSlider.h"
#include "common/WTab.h"
#include "common/WTabGroup.h"
#include "halcyx/image/Palette.h"
#include "tests/common/ThemedControlsKit.h"

namespace themedtest {
namespace {

// Face n of a size is (base + n) wide, so a button's width names its face.
struct SizeArt {
    // Ends with a slash because file names are appended to it as they are: "0" to "10", "dn" and
    // "up".
    const char* folder;
    int32_t baseWidth;
    int32_t height;
};
// Indexed by the size number a button is built with, which buttonSize() gives back. The face
// widths 230 to 240, 150 to 160 and 90 to 100 do not overlap.
const SizeArt kSizes[] = {{"gui/btn/big/", 230, 40}, {"gui/btn/med/", 150, 22}, {"gui/btn/small/", 90, 20}};

// The faces have to be on disk before a button is built, because the button takes its size from
// its face at construction.
class ThemedButtons : public ThemedFixture {
protected:
    // Writes the eleven faces of one size and its two overlays. The overlays differ in width and
    // height, so a test can tell from a drawn rectangle which one it sees.
    void writeFaces(int32_t size)
    {
        const SizeArt& art = kSizes[size];
        for (int32_t n = 0; n < 11; ++n)
            writeSolid(art.folder + std::to_string(n), art.baseWidth + n, art.height, Color32::rgb(200, 20, 20));
        // The folder must become a std::string here, as two character pointers cannot be added;
        // above, std::to_string already supplies one.
        writeSolid(std::string(art.folder) + "dn", 30, 10, Color32::rgb(10, 10, 200));
        writeSolid(std::string(art.folder) + "up", 40, 12, Color32::rgb(10, 200, 10));
    }
    // The button is a child of the screen and reports its presses to rec.
    WKYVButton* button(const char* caption, int32_t size, Point at = Point{100, 100})
    {
        return new WKYVButton(screen, at, EventCallback(&rec, &Recorder::onButton), WideString(caption), size);
    }
    // The face number a button shows, read from its width.
    static int32_t face(const WKYVButton* b) { return b->width() - kSizes[b->buttonSize()].baseWidth; }
};

TEST_F(ThemedButtons, TheCaptionChoosesTheFaceAndTheSizeChoosesArtLabelAndSound)
{
    for (int32_t size = 0; size < 3; ++size)
        writeFaces(size);

    // The caption hash: h = (h * 32 + c) mod 33554393, the face h mod 11.
    const struct {
        const char* caption;
        int32_t face;
    } faces[] = {
        {"B", 0},  // 66 = 6 x 11
        {"C", 1},  // 67
        {"Ok", 6}, // 79 x 32 + 107 = 2635
        {"", 0},
    };
    for (const auto& c : faces) {
        SCOPED_TRACE(c.caption);
        for (int32_t size = 0; size < 3; ++size) {
            // These buttons stay open at (100, 100). The widest is 236 x 40 and ends at (336,
            // 140), well away from the click at (410, 410) further down.
            WKYVButton* b = button(c.caption, size);
            // "Ok" in size 0, for example, is 230 + 6 = 236 wide, and 2635 mod 11 is 6.
            EXPECT_EQ(c.face, face(b));
            EXPECT_EQ(kSizes[size].height, b->height());
            // The face is the same held or released; only the overlay tells the two states apart.
            EXPECT_EQ(b->upImage(), b->downImage());
            EXPECT_TRUE(b->text().isEmpty()); // the caption is the child label
            EXPECT_EQ(c.caption, narrow(b->captionLabel()->text()));
        }
    }

    // The same caption always gets the same face.
    WKYVButton* first = button("Load Game", 2);
    WKYVButton* second = button("Load Game", 2, Point{300, 300});
    // Compares the pictures themselves, as equal widths alone would not show that both buttons use
    // one image.
    EXPECT_EQ(first->upImage(), second->upImage());
    EXPECT_EQ(face(first), face(second));
    EXPECT_EQ((Rect{300, 300, 300 + first->width(), 300 + first->height()}), second->rect());

    const struct {
        int32_t size;
        // In the button's own coordinates. For size 2 it reaches to (122, 21), past the 96 x 20
        // face of "Ok", so the label is not cut to the face.
        Rect caption;
        bool large;
        const char* sound;
    } sizes[] = {
        {0, Rect{57, 2, 227, 39}, true, "sound/game/BUTN_BigRed.wav"},
        {1, Rect{32, 1, 146, 21}, false, "sound/game/BUTN_SmallRed.wav"},
        {2, Rect{32, 1, 122, 21}, false, "sound/game/BUTN_SmallRed.wav"},
    };
    for (const auto& c : sizes) {
        SCOPED_TRACE(c.size);
        WKYVButton* b = button("Ok", c.size, Point{400, 400});
        WKYVText* label = b->captionLabel();
        EXPECT_EQ(c.caption, label->rect());
        EXPECT_EQ(0, label->alignment());
        // Size 0 has the large label and the other two the medium one; the pair of checks also
        // rules out a label of neither type.
        EXPECT_EQ(c.large, dynamic_cast<WKYVLargeText*>(label) != nullptr);
        EXPECT_EQ(!c.large, dynamic_cast<WKYVMediumText*>(label) != nullptr);
        EXPECT_EQ(c.large ? style->largeFont() : style->mediumFont(), label->labelFont());
        EXPECT_EQ(style->kyvTextColor(), b->labelColor());
        ASSERT_NE(nullptr, b->downOverlay());
        EXPECT_EQ(30, b->downOverlay()->width());
        ASSERT_NE(nullptr, b->upOverlay());
        EXPECT_EQ(40, b->upOverlay()->width());

        // The fixture collects sounds for the whole test, so each round starts from an empty list
        // to see just its own click.
        sounds.clear();
        bed.input().click(Point{410, 410});
        bed.play(2);
        EXPECT_EQ(std::vector<std::string>{c.sound}, sounds);
        // The next size is built at the same point, so this button has to be gone before the next
        // click.
        b->close(0);
        bed.frames(1);
    }
}

TEST_F(ThemedButtons, WithoutItsFaceAButtonKeepsAZeroSizeAndDrawsNoPicture)
{
    // No faces are written here. The fixture empties the folder and the picture cache for each
    // case, so none can be left over from another test.
    WKYVButton* b = button("Ok", 2);
    EXPECT_EQ((Rect{100, 100, 100, 100}), b->rect());
    EXPECT_EQ(nullptr, b->upImage());
    EXPECT_EQ(nullptr, b->upOverlay());
    const auto log = drawFrames();
    EXPECT_TRUE(log->named("drawImage").empty());
}

TEST_F(ThemedButtons, DisabledButtonGreysItsCaptionAndOverlayAndEnablingRestoresThem)
{
    writeFaces(2);
    WKYVButton* b = button("Ok", 2);
    const ColorVector built = style->kyvTextColor();
    const ColorVector grey(0.6f, 0.6f, 0.6f);
    // Held across the whole test: disabling and enabling must recolour the palette of this same
    // overlay, not swap in another.
    Palette* up = b->upOverlay()->palette();
    ASSERT_NE(nullptr, up);
    bed.frames(1);
    EXPECT_EQ(built, b->captionLabel()->color());
    EXPECT_EQ(ColorVector::white, up->colorizeColor());

    b->setEnabled(false);
    // The caption turns to 0.6 grey but the overlay to 0.7, so the two are checked against
    // different values.
    bed.frames(2);
    EXPECT_EQ(grey, b->captionLabel()->color());
    EXPECT_EQ(ColorVector(0.7f, 0.7f, 0.7f), up->colorizeColor());
    // The label, painted after the button, already shows the grey.
    style->texts.clear();
    b->invalidate();
    bed.frames(1);
    // Stops the test here if nothing was drawn, since back() on an empty vector is undefined.
    ASSERT_FALSE(style->texts.empty());
    EXPECT_EQ(grey, style->texts.back().colour);

    b->setEnabled(true);
    bed.frames(2);
    EXPECT_EQ(built, b->captionLabel()->color());
    EXPECT_EQ(ColorVector::white, up->colorizeColor());
}

TEST_F(ThemedButtons, TheDownOverlayShowsWhileHeldAndReleasingOutsideReportsNothing)
{
    writeFaces(2);
    WKYVButton* b = button("Ok", 2);
    bed.frames(1);
    // The overlay drawn over the face at the button's corner: 30 x 10 "dn", 40 x 12 "up".
    const auto overlay = [&](const DrawLog& log) {
        // Collects each match instead of stopping at the first, so drawing both overlays gives
        // "updn" or "dnup" and fails. The 96 x 20 face matches neither rectangle.
        std::string seen;
        for (const DrawOp& op : log.named("drawImage")) {
            if (op.rect == Rect{100, 100, 130, 110})
                seen += "dn";
            else if (op.rect == Rect{100, 100, 140, 112})
                seen += "up";
        }
        return seen;
    };
    // Marks the button for repainting, so that the recorded frame has it to draw.
    b->invalidate();
    EXPECT_EQ("up", overlay(*drawFrames()));

    bed.input().mouseDown(Point{110, 110});
    bed.play(0);
    EXPECT_TRUE(b->isPressed());
    b->invalidate();
    EXPECT_EQ("dn", overlay(*drawFrames()));

    // The mouse is still held. Leaving the button already ends the pressed look, before the
    // release.
    bed.input().move(Point{400, 400});
    bed.play(0);
    EXPECT_FALSE(b->isPressed());
    b->invalidate();
    EXPECT_EQ("up", overlay(*drawFrames()));
    bed.input().mouseUp(Point{400, 400});
    bed.play(2);
    EXPECT_TRUE(rec.presses.empty());

    // A full click inside does report, which shows that the empty list above was not due to a dead
    // callback.
    bed.input().click(Point{110, 110});
    bed.play(2);
    EXPECT_EQ(std::vector<WWindow*>{b}, rec.presses);
}

TEST_F(ThemedButtons, CheckBoxCaptionTakesClicksAndTheBoxFitsItsCaption)
{
    // A 20 x 20 box picture whose right half is clear.
    RefPtr<Image32> box = solid(20, 20, Color32::rgb(255, 255, 255, 255));
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 10; x < 20; ++x)
            box->setPixel(Point{x, y}, Color32::rgb(0, 0, 0, 0));
    // Both states use the same picture, so the clear half is there whether the box is checked or
    // not.
    writePicture("gui/btn/check_dn", *box);
    writePicture("gui/btn/check_up", *box);

    auto* c =
        new WKYVCheckBox(screen, Point{100, 100}, EventCallback(&rec, &Recorder::onCheck), WideString("Music"), false);
    // box 20 + 10 + five characters of 6 + 10.
    EXPECT_EQ((Rect{100, 100, 170, 120}), c->rect());
    auto* label = dynamic_cast<WKYVLiteText*>(c->captionLabel());
    ASSERT_NE(nullptr, label);
    EXPECT_EQ((Rect{30, 0, 70, 20}), label->rect());
    EXPECT_EQ("Music", narrow(label->text()));
    EXPECT_EQ(2, label->alignment());
    EXPECT_EQ(style->liteFont(), label->labelFont());
    EXPECT_TRUE(c->isTransparent());

    // The caption, and the clear part of the picture, toggle the box; outside does not.
    bed.input().click(Point{150, 110}).idle().click(Point{115, 105}).idle().click(Point{175, 110});
    // In the box's coordinates the clicks are at x 50 on the caption, x 15 in the clear half and x
    // 75 beyond the width of 70. Two of them toggle: on, then off.
    bed.play(2);
    EXPECT_EQ((std::vector<bool>{true, false}), rec.checks);
    EXPECT_FALSE(c->isChecked());
    EXPECT_EQ((std::vector<std::string>{"sound/game/BUTN_CheckBox.wav", "sound/game/BUTN_CheckBox.wav"}), sounds);
    c->hide();
    EXPECT_FALSE(c->hitTest(Point{50, 10}));
    c->show();

    c->setText(WideString("Sound effects"));
    EXPECT_EQ("Sound effects", narrow(label->text()));
    // Thirteen characters of 6 are 78, so the width is 118 and the label again ends at the right
    // edge.
    EXPECT_EQ(20 + 78 + 20, c->width());
    EXPECT_EQ(20, c->height());
    EXPECT_EQ((Rect{30, 0, 30 + 78 + 10, 20}), label->rect());
}

TEST_F(ThemedButtons, SliderStartsAtTheFractionOfItsTrackWithinTheTrack)
{
    writeSolid("gui/misc/slider", 5, 16);
    const struct {
        float fraction;
        int32_t value;
    } cases[] = {{0.5f, 52}, {1.0f, 105}, {2.0f, 105}, {0.0f, 0}, {0.999f, 104}, {-0.5f, 0}, {1e30f, 105}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fraction);
        auto* s = new WKYVSlider(screen, Point{100, 200}, c.fraction, EventCallback(&rec, &Recorder::onSlider));
        EXPECT_EQ(c.value, s->value());
        EXPECT_EQ((Rect{100, 200, 209, 216}), s->rect());
        s->close(0);
        bed.frames(1);
    }

    // The knob picture at the value; a press plays the slider sound and moves the knob.
    auto* s = new WKYVSlider(screen, Point{100, 200}, 0.5f, EventCallback(&rec, &Recorder::onSlider));
    style->panels.clear();
    const auto log = drawFrames();
    int32_t knobs = 0;
    // Drawing operations are logged in screen coordinates: the slider's left edge 100 plus the
    // value 52 is 152, and the knob is 5 wide.
    for (const DrawOp& op : log->named("drawImage"))
        knobs += op.rect == Rect{152, 200, 157, 216};
    EXPECT_EQ(1, knobs);
    // Panels are logged in the slider's own coordinates. The groove from 2 to 107 is 105 wide, the
    // same as the highest value, and no raised panel appears when there is a knob picture.
    EXPECT_EQ((std::vector<Panel>{{"sunken", Rect{2, 3, 107, 6}, false}}), style->panels);
    bed.input().click(Point{120, 205});
    bed.play(2);
    // The press is at x 20 within the slider and gives a value 2 less.
    EXPECT_EQ(18, s->value());
    EXPECT_EQ(std::vector<int32_t>{18}, rec.sliders);
    EXPECT_EQ(std::vector<std::string>{"sound/game/BUTN_Slider.wav"}, sounds);
}

TEST_F(ThemedButtons, SliderWithoutItsKnobPictureDrawsTheEngineKnob)
{
    // No knob picture is written in this case.
    auto* s = new WKYVSlider(screen, Point{100, 200}, 0.5f, EventCallback());
    EXPECT_EQ(nullptr, s->knobImage());
    style->panels.clear();
    const auto log = drawFrames();
    EXPECT_TRUE(log->named("drawImage").empty());
    // The order counts: the groove is drawn first and the knob over it, with its left edge at the
    // value 52.
    EXPECT_EQ((std::vector<Panel>{{"sunken", Rect{2, 3, 107, 6}, false}, {"raised", Rect{52, 0, 56, 10}, false}}),
              style->panels);
}

TEST_F(ThemedButtons, TabGroupDrawsTheSelectedTabsPageOrNothing)
{
    // As large as the whole group, not as one tab. The second tab's picture is left out on
    // purpose.
    writeSolid("gui/btn/optionstab1", 300, 30, Color32::rgb(200, 0, 0));
    auto* group = new WTabGroup(screen, Rect{100, 100, 400, 130});
    auto* withPage = new WTab(group, Rect{0, 0, 100, 30}, EventCallback(&rec, &Recorder::onCheck),
                              WideString("gui/btn/optionstab1"), false);
    auto* noPage = new WTab(group, Rect{100, 0, 200, 30}, EventCallback(&rec, &Recorder::onCheck),
                            WideString("gui/btn/missingtab"), false);
    EXPECT_NE(nullptr, withPage->pageImage());
    EXPECT_EQ(nullptr, noPage->pageImage());
    EXPECT_TRUE(group->isTransparent());
    EXPECT_TRUE(withPage->isTransparent());

    // Nothing selected: no frame, no picture.
    auto log = drawFrames();
    // Checks every kind of operation, not just pictures, and names the offending one on failure.
    for (const DrawOp& op : log->ops)
        EXPECT_TRUE(op.rect.intersected(Rect{100, 100, 400, 130}).isEmpty()) << op.op;

    // Selecting a tab repaints the group with its page.
    group->selectCheckBox(withPage);
    log = drawFrames();
    ASSERT_EQ(1u, log->named("drawImage").size());
    EXPECT_EQ((Rect{100, 100, 400, 130}), log->named("drawImage")[0].rect);

    // A click on the other tab: the tab sound, the group's selection, and a page-less group.
    bed.input().click(Point{250, 110}).move(Point{600, 500});
    // x 250 is 150 within the group, on the second tab. The pointer then leaves the group before
    // anything is drawn and checked.
    bed.play(2);
    EXPECT_EQ(noPage, group->selected());
    EXPECT_FALSE(withPage->isChecked());
    EXPECT_TRUE(noPage->isChecked());
    EXPECT_EQ(std::vector<std::string>{"sound/game/guiTabPress.wav"}, sounds);
    // Without this the group might have nothing to repaint, and an empty log would prove nothing.
    group->invalidate();
    log = drawFrames();
    for (const DrawOp& op : log->ops)
        EXPECT_TRUE(op.rect.intersected(Rect{100, 100, 400, 130}).isEmpty()) << op.op;

    // Pressing the selected tab is silent.
    bed.input().click(Point{250, 110});
    bed.play(2);
    // Still the one sound from the first click on this tab.
    EXPECT_EQ(1u, sounds.size());
}

} // namespace
} // namespace themedtest
