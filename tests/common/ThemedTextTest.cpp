// The themed labels and the clickable select and hilite labels.
#include <functional>
#include <memory>

#include "common/WKYVHiliteText.h"
#include "common/WKYVLargeText.h"
#include "common/WKYVLiteText.h"
#include "common/WKYVMediumText.h"
#include "common/WKYVSelectText.h"
#include "common/WKYVSelectTextLarge.h"
#include "common/WKYVText.h"
#include "tests/common/ThemedControlsKit.h"

namespace themedtest {
namespace {

// Builds labels in a test window and checks them from three sides: what a repaint draws, which
// setter calls lead to one, and what the mouse makes them report. Drawing goes through the style,
// which logs the text calls; drawnTexts picks out those of a single repaint. Mouse events are
// queued on the bed's input and take effect while the bed plays frames; after that the callbacks
// show in rec and the sounds in sounds, so the tests play frames before they look at either.
class ThemedTexts : public ThemedFixture {
protected:
    // The text calls of one frame that repaints the window.
    std::vector<TextCall> drawnTexts(WWindow* w)
    {
        // The first frame uses up any drawing still pending, such as that of a new label. Clearing
        // the log after it, not before, leaves just the calls that the invalidate brings about.
        bed.frames(1);
        style->texts.clear();
        w->invalidate();
        bed.frames(1);
        return style->texts;
    }
};

TEST_F(ThemedTexts, EachLabelTakesItsColourAndFontFromTheStyle)
{
    const Rect r{10, 10, 110, 30};
    const WideString t("Label");
    const struct {
        const char* name;
        // A plain function pointer: the lambdas below capture nothing, so parent, rectangle and
        // text must come in as arguments.
        std::unique_ptr<WKYVText> (*make)(WWindow*, const Rect&, const WideString&);
        ColorVector colour;
        Font* font;
    } cases[] = {
        {"text", [](WWindow* p, const Rect& r, const WideString& t) { return std::make_unique<WKYVText>(p, r, t, 1); },
         style->consoleGreenColor(), style->consoleFont()},
        {"medium",
         [](WWindow* p, const Rect& r, const WideString& t) -> std::unique_ptr<WKYVText> {
             // The return type is spelled out because make_unique gives a pointer to the derived
             // label, and the lambda converts to the function pointer only if its return type
             // matches exactly.
             return std::make_unique<WKYVMediumText>(p, r, t, 1);
         },
         style->kyvTextColor(), style->mediumFont()},
        {"large",
         [](WWindow* p, const Rect& r, const WideString& t) -> std::unique_ptr<WKYVText> {
             return std::make_unique<WKYVLargeText>(p, r, t, 1);
         },
         style->kyvTextColor(), style->largeFont()},
        {"lite",
         [](WWindow* p, const Rect& r, const WideString& t) -> std::unique_ptr<WKYVText> {
             return std::make_unique<WKYVLiteText>(p, r, t, 1);
         },
         style->kyvTextColor(), style->liteFont()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The label dies at the end of each pass, so the single text call expected below cannot
        // come from the label of the row before.
        std::unique_ptr<WKYVText> label = c.make(screen, r, t);
        EXPECT_EQ(c.colour, label->color());
        EXPECT_EQ(c.font, label->labelFont());
        EXPECT_EQ(1, label->alignment());
        EXPECT_TRUE(label->isMouseTransparent());
        const std::vector<TextCall> texts = drawnTexts(label.get());
        ASSERT_EQ(1u, texts.size());
        EXPECT_EQ("Label", texts[0].text);
        EXPECT_EQ(c.font, texts[0].font);
        EXPECT_EQ(c.colour, texts[0].colour);
    }

    // Without a style the labels keep the engine label's look.
    WWindow bare(nullptr, Rect{0, 0, 10, 10});
    // Declared after its parent, so it is destroyed before it. With no style to ask, its font
    // stays null.
    WKYVMediumText orphan(&bare, r, t, 0);
    EXPECT_EQ(nullptr, orphan.labelFont());
}

TEST_F(ThemedTexts, SelectLabelDrawsItsSecondColumnOnlyWithAColumnAndHighlightsBothTexts)
{
    auto* label = new WKYVSelectText(screen, Rect{100, 100, 300, 120}, EventCallback(&rec, &Recorder::onWindow),
                                     WideString("Health"), 0);
    EXPECT_FALSE(label->isMouseTransparent());
    EXPECT_TRUE(label->isTransparent());
    EXPECT_EQ(0, label->secondColumn);
    EXPECT_FALSE(label->isHighlighted());
    EXPECT_EQ(style->consoleSelectColor(), label->highlightColor());
    EXPECT_EQ(style->consoleGreenColor(), label->secondColor());
    EXPECT_EQ(style->consoleFont(), label->labelFont());

    // The text is stored while the column is still 0, so the next repaint draws the main text
    // alone.
    label->setSecondText(WideString("10/12"));
    std::vector<TextCall> texts = drawnTexts(label);
    ASSERT_EQ(1u, texts.size()) << "no column, no second text";
    EXPECT_EQ("Health", texts[0].text);
    // Drawing uses the label's own coordinates: 100 to 300 across and 100 to 120 down become 0 to
    // 200 and 0 to 20.
    EXPECT_EQ((Rect{0, 0, 200, 20}), texts[0].rect);

    label->secondColumn = 87;
    const ColorVector blue(0.1f, 0.1f, 1.0f);
    label->setSecondColor(blue);
    texts = drawnTexts(label);
    ASSERT_EQ(2u, texts.size());
    EXPECT_EQ(style->consoleGreenColor(), texts[0].colour);
    EXPECT_EQ("10/12", texts[1].text);
    // The column is the left edge of the second text, which runs on to the label's right edge:
    // from 87 to 200, 113 wide.
    EXPECT_EQ((Rect{87, 0, 200, 20}), texts[1].rect);
    EXPECT_EQ(blue, texts[1].colour);
    EXPECT_EQ(style->consoleFont(), texts[1].font);
    EXPECT_EQ(0, texts[1].alignment);

    label->setHighlighted(true);
    texts = drawnTexts(label);
    ASSERT_EQ(2u, texts.size());
    // The highlight colour replaces both colours, even the blue just set for the second text.
    EXPECT_EQ(style->consoleSelectColor(), texts[0].colour);
    EXPECT_EQ(style->consoleSelectColor(), texts[1].colour);

    // Each setter repaints on a change only.
    bed.frames(1);
    // The rows run in order and each starts from the state the last one left: highlighted, select
    // colour, blue and "10/12" at first. From the second row on the highlight is off, yet a new
    // highlight colour must still repaint. The equal text is a fresh string with the same
    // characters, so contents decide, not identity.
    const struct {
        const char* name;
        std::function<void()> change;
        bool repaints;
    } setters[] = {
        {"same highlight", [&] { label->setHighlighted(true); }, false},
        {"other highlight", [&] { label->setHighlighted(false); }, true},
        {"same highlight colour", [&] { label->setHighlightColor(style->consoleSelectColor()); }, false},
        {"other highlight colour", [&] { label->setHighlightColor(blue); }, true},
        {"same second colour", [&] { label->setSecondColor(blue); }, false},
        {"other second colour", [&] { label->setSecondColor(style->kyvTextColor()); }, true},
        {"equal second text", [&] { label->setSecondText(WideString("10/12")); }, false},
        {"shared second text", [&] { label->setSecondText(label->secondText()); }, false},
        {"other second text", [&] { label->setSecondText(WideString("11/12")); }, true},
    };
    for (const auto& s : setters) {
        SCOPED_TRACE(s.name);
        s.change();
        EXPECT_EQ(s.repaints, repainted(label));
    }
    // The values left by the last rows that changed something; the calls with equal values in
    // between did not disturb them.
    EXPECT_EQ(blue, label->highlightColor());
    EXPECT_EQ("11/12", narrow(label->secondText()));
}

TEST_F(ThemedTexts, SelectLabelReportsEveryPressWithTheTextSound)
{
    auto* label = new WKYVSelectText(screen, Rect{100, 100, 300, 120}, EventCallback(&rec, &Recorder::onWindow),
                                     WideString("Rifle"), 0);
    // One press held over an idle step, then a click elsewhere on the label: two presses, so two
    // reports and two sounds are expected.
    bed.input().mouseDown(Point{110, 110}).idle().mouseUp(Point{110, 110}).click(Point{150, 115}, 2);
    bed.play(2);
    EXPECT_EQ((std::vector<WWindow*>{label, label}), rec.windows);
    EXPECT_EQ((std::vector<std::string>{"sound/game/BUTN_Text.wav", "sound/game/BUTN_Text.wav"}), sounds);

    label->hide();
    EXPECT_FALSE(label->hitTest(Point{5, 5}));
    label->show();
    // Hit points are in the label's own coordinates and the right edge is outside: in a label 200
    // wide, x 199 is the last hit and 200 misses.
    EXPECT_TRUE(label->hitTest(Point{199, 19}));
    EXPECT_FALSE(label->hitTest(Point{200, 19}));
}

TEST_F(ThemedTexts, LargeSelectLabelKeepsTheSelectColoursForItsSecondTextAndHighlight)
{
    WKYVSelectTextLarge label(screen, Rect{0, 0, 100, 20}, EventCallback(), WideString("Squad"), 2);
    EXPECT_EQ(style->kyvTextColor(), label.color());
    EXPECT_EQ(style->largeFont(), label.labelFont());
    // Only the main text takes the large label's colour and font; the second text and the
    // highlight keep the console colours of the plain select label.
    EXPECT_EQ(style->consoleGreenColor(), label.secondColor());
    EXPECT_EQ(style->consoleSelectColor(), label.highlightColor());
}

TEST_F(ThemedTexts, HiliteLabelLightsUpUnderThePointerAndActsOnRelease)
{
    auto* label = new WKYVHiliteText(screen, Rect{100, 100, 300, 120}, EventCallback(&rec, &Recorder::onWindow),
                                     WideString("Continue"), 0);
    // The pointer starts outside, so that the second move is an entry into the label.
    bed.input().move(Point{50, 50}).move(Point{110, 110});
    bed.play(1);
    EXPECT_TRUE(label->isHighlighted());

    // A press alone reports nothing and plays nothing.
    bed.input().mouseDown(Point{110, 110});
    bed.play(2);
    EXPECT_TRUE(rec.windows.empty());
    bed.input().mouseUp(Point{110, 110});
    bed.play(2);
    // Just one report for the whole press and release, where the select label would already have
    // reported at the press.
    EXPECT_EQ(std::vector<WWindow*>{label}, rec.windows);
    EXPECT_TRUE(sounds.empty());

    bed.input().move(Point{50, 50});
    bed.play(1);
    EXPECT_FALSE(label->isHighlighted());

    // A release over the label after a press on a window that took no capture.
    rec.windows.clear();
    // The press lands outside the label, so the release alone must be enough to make it report.
    bed.input().mouseDown(Point{50, 50}).move(Point{120, 110}).mouseUp(Point{120, 110});
    bed.play(2);
    EXPECT_EQ(std::vector<WWindow*>{label}, rec.windows);
}

} // namespace
} // namespace themedtest
