// The themed entry boxes, drop-down lists and colour lists: what they draw
// (read through a draw context that writes down fills and texts), the menu
// geometry of the drop-downs, and choosing entries and colours by mouse.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/WColorItem.h"
#include "common/WImagePullDown.h"
#include "common/WKYVEditBox.h"
#include "common/WKYVFloatBox.h"
#include "common/WKYVIntBox.h"
#include "common/WKYVListBox.h"
#include "common/WKYVPullDownItem.h"
#include "common/WKYVPullDownList.h"
#include "common/WPullDownColorList.h"
#include "common/TintPresets.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WText.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/image/Palette.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/window/WindowEvent.h"
#include "tests/common/WidgetTestHelpers.h"
#include "tests/halcyx/gui/WidgetFixture.h"
#include "tests/support/TestPaths.h"

namespace {

using namespace widgettest;
// Another file of the batch brings the boxes kit's narrow() in with its namespace.
using widgettest::narrow;
using namespace kyv;
using kyv::test::centreOnScreen;
using kyv::test::ChangeLog;

// Key codes here are the engine's own numbers, not ASCII: 13 is Insert, not a carriage return.
// They go in as the first argument of onKeyPress.
constexpr uint8_t kKeyInsert = 13;
constexpr uint8_t kKeyHome = 30;

// Writes down the fills, texts and pictures drawn through it; draws nothing.
class PaintLog : public DrawContext {
public:
    // Rectangles are kept as the widget passed them, in its own coordinates. The clip given to
    // rect() is dropped, so an expected rectangle may reach outside the widget, as the caret at -1
    // does.
    struct Fill {
        Rect rect;
        Color32 colour;
        bool filled;
    };
    // A null clip is stored as a default Rect, so a test that expects the full area of the box
    // also fails when the box passes no clip.
    struct Text {
        Point at;
        std::string text;
        Rect clip;
        ColorVector colour;
    };

    // Without a target only the context's own operations are seen; text drawn
    // by the style goes straight to the font and needs a target.
    explicit PaintLog(Image* target = nullptr) : DrawContext(target, everything(), Point{0, 0}) {}

    DrawContext& rect(const Rect& r, const Color32& colour, bool filled, const Rect*) override
    {
        fills.push_back(Fill{r, colour, filled});
        return *this;
    }
    // The font carries its colour, so it has to be read at the moment of the call; a later
    // setColor on the same font would lose what this text was drawn with.
    DrawContext& drawString(const Point& at, Font& font, const WideString& text, const Rect* clip) override
    {
        texts.push_back(Text{at, narrow(text), clip ? *clip : Rect{}, font.getColor()});
        return *this;
    }
    // Just the position is kept. A test that cares which picture or tint was used has to ask the
    // widget itself, as the colour list test does through swatchImage().
    DrawContext& drawImage(Image&, const Point& at, const Rect*, const Rect*) override
    {
        images.push_back(at);
        return *this;
    }

    std::vector<Fill> fills;
    std::vector<Text> texts;
    std::vector<Point> images;

private:
    // The region reaches well past zero on both sides, so drawing at negative coordinates, such as
    // scrolled text at x -66, still lies inside the context's area.
    static Region everything()
    {
        Region r;
        r.addRect(Rect{-1000, -1000, 1000, 1000});
        return r;
    }
};

// A fixed-width font that writes down what the style draws with it.
class RecordingFont : public FixedFont {
public:
    struct Drawn {
        Point at;
        std::string text;
        ColorVector colour;
    };
    // The entry is added before the call is passed on, and the base class still draws and gives
    // the return value, so a caller that uses the returned number sees an ordinary fixed-width
    // font. Entries pile up until a test clears the vector.
    int32_t drawString(Image& image, const Point& at, const WideString& text, const Rect* clip) override
    {
        drawn.push_back(Drawn{at, narrow(text), getColor()});
        return FixedFont::drawString(image, at, text, clip);
    }
    std::vector<Drawn> drawn;
};

// Widgets are made with new under the manager's window and driven in two ways: by calling their
// methods directly, or by queueing input on the bed and letting play() deliver it. After that a
// test looks at the widget's state, at a PaintLog, at the sounds played and at the change reports.
class ThemedEntries : public Widgets {
protected:
    // The menus under the manager that are not closing.
    std::vector<WImagePullDown*> openMenus()
    {
        // Only direct children of the manager are looked at. A menu told to close can still be in
        // the list of children, so without the isClosing() check a dismissed menu would be counted
        // as open.
        std::vector<WImagePullDown*> out;
        for (WWindow* w = bed.manager().firstChild(); w; w = w->nextSibling())
            if (auto* m = dynamic_cast<WImagePullDown*>(w); m && !m->isClosing())
                out.push_back(m);
        return out;
    }
    template <class T> static std::vector<T*> childrenOf(WWindow* parent)
    {
        // The result keeps sibling order, which the row and chip checks rely on when they compare
        // element i with entry i. The dynamic_cast also accepts types derived from T, so asking
        // for WButton finds derived buttons too.
        std::vector<T*> out;
        for (WWindow* c = parent->firstChild(); c; c = c->nextSibling())
            if (auto* t = dynamic_cast<T*>(c))
                out.push_back(t);
        return out;
    }
    const ColorVector& green() { return bed.style().consoleGreenColor(); }

    // Given to the lists as the target of their change callback. Its sources vector gains the
    // sending window with each report, so its size tells how many reports came.
    ChangeLog changes;
};

// ---- Entry boxes.

TEST_F(ThemedEntries, EntryBoxesDrawTextSelectionAndCaretWithoutFrame)
{
    const Color32 caretGreen = Color32::rgb(0, 255, 0, 255);
    // Half the opacity of the caret, so the character under the overwrite block stays visible.
    const Color32 blockGreen = Color32::rgb(0, 255, 0, 128);
    const Color32 shade = Color32::rgb(0, 0, 0, 128);
    // The selection is painted in a quarter of the style's green, so green text on top of it can
    // still be read.
    const Color32 highlight = (green() * 0.25f).toColor32();
    // If scaling gave the same colour, the cases below could not tell a dimmed highlight from one
    // in full green.
    ASSERT_NE(highlight, green().toColor32());

    // make builds the box, act brings it into the state to be drawn, and the rest is what the log
    // must hold. The fills are compared in order, which fixes the layering: darkening first, then
    // the highlight, then the caret.
    struct Case {
        const char* name;
        std::function<WEditBox*(WWindow*)> make;
        std::function<void(WEditBox&)> act;
        std::vector<PaintLog::Fill> fills;
        Point textAt;
    } cases[] = {
        {"idle edit box: only its text",
         [](WWindow* p) {
             return new WKYVEditBox(p, Rect{10, 10, 130, 30}, WideString("hello"), EventCallback());
         },
         [](WEditBox&) {},
         {},
         Point{0, 5}},
        {"empty edit box being edited: caret widened at the left edge",
         [](WWindow* p) {
             // The caret normally covers the one pixel left of its position, as 17 to 18 does
             // after three characters of 6 pixels. At position 0 that would be -1 to 0, wholly
             // outside the box, so the right edge goes to 1 and one pixel stays visible.
             return new WKYVEditBox(p, Rect{10, 10, 130, 30}, WideString(), EventCallback());
         },
         [](WEditBox& b) { b.beginEdit(); },
         {{Rect{-1, 0, 1, 20}, caretGreen, true}},
         Point{0, 5}},
        {"editing selects all: highlight under the text, caret after it",
         [](WWindow* p) {
             // Three characters of 6 pixels give a highlight from 0 to 18, and the caret stands on
             // its last pixel column, 17 to 18.
             return new WKYVEditBox(p, Rect{10, 10, 130, 30}, WideString("abc"), EventCallback());
         },
         [](WEditBox& b) { b.beginEdit(); },
         {{Rect{0, 0, 18, 20}, highlight, true}, {Rect{17, 0, 18, 20}, caretGreen, true}},
         Point{0, 5}},
        {"overwrite mode at the start: a block over the first character",
         [](WWindow* p) {
             return new WKYVEditBox(p, Rect{10, 10, 130, 30}, WideString("abc"), EventCallback());
         },
         [](WEditBox& b) {
             b.beginEdit();
             // Home has to come first: beginEdit leaves the whole text selected, and a selection
             // would add a highlight to the expected fills. It also puts the caret at 0, so the
             // block runs from -1 to -1 + 6 = 5.
             b.onKeyPress(kKeyHome, 0, 0);
             b.onKeyPress(kKeyInsert, 0, 0);
         },
         {{Rect{-1, 0, 5, 20}, blockGreen, true}},
         Point{0, 5}},
        {"overwrite mode at the end: a block as wide as a space",
         [](WWindow* p) {
             // With the caret behind "ab", at 12, there is no character to cover. The block then
             // takes the width of a space, 6, and runs from 11 to 17.
             return new WKYVEditBox(p, Rect{10, 10, 130, 30}, WideString("ab"), EventCallback());
         },
         [](WEditBox& b) {
             b.beginEdit();
             b.onKeyPress(kKeyInsert, 0, 0);
             b.onKeyPress(25, 0, 0); // right: drops the selection, caret at the end
         },
         {{Rect{11, 0, 17, 20}, blockGreen, true}},
         Point{0, 5}},
        {"scrolled text: the highlight and the text move with the scroll offset",
         [](WWindow* p) {
             // Twenty characters need 120 pixels and the box has 60. The text is shifted by -66,
             // so its end lies at 120 - 66 = 54, and the highlight, the caret and the text all
             // have to carry the same shift.
             return new WKYVEditBox(p, Rect{10, 10, 70, 30}, WideString("abcdefghijklmnopqrst"), EventCallback());
         },
         [](WEditBox& b) { b.beginEdit(); },
         {{Rect{-66, 0, 54, 20}, highlight, true}, {Rect{53, 0, 54, 20}, caretGreen, true}},
         Point{-66, 5}},
        {"font taller than the box: the text starts above the top",
         [](WWindow* p) {
             // The box is 5 pixels high, less than the font. The text stays centred and starts at
             // -2 instead of being stopped at 0; in the boxes 20 pixels high the same centring
             // gives 5.
             return new WKYVEditBox(p, Rect{10, 10, 130, 15}, WideString("x"), EventCallback());
         },
         [](WEditBox&) {},
         {},
         Point{0, -2}},
        {"empty integer box still darkens its area",
         [](WWindow* p) {
             // The box starts with the number 0, so the text is emptied afterwards. Nothing is
             // being edited, which leaves the darkening as the single fill.
             return new WKYVIntBox(p, Rect{10, 10, 70, 30}, 0, EventCallback());
         },
         [](WEditBox& b) { b.setText(WideString()); },
         {{Rect{0, 0, 60, 20}, shade, true}},
         Point{0, 5}},
        {"float box darkens, then highlights under its number",
         [](WWindow* p) {
             // The number shows as "1.5", three characters, hence the highlight 18 pixels wide.
             // The darkening covers the whole box, 60 by 20, and must come before the highlight or
             // it would dim it.
             return new WKYVFloatBox(p, Rect{10, 10, 70, 30}, 1.5f, EventCallback());
         },
         [](WEditBox& b) { b.beginEdit(); },
         {{Rect{0, 0, 60, 20}, shade, true},
          {Rect{0, 0, 18, 20}, highlight, true},
          {Rect{17, 0, 18, 20}, caretGreen, true}},
         Point{0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WEditBox* box = c.make(&bed.manager());
        c.act(*box);
        EXPECT_TRUE(box->isTransparent());
        PaintLog log;
        box->draw(log);
        // Has to stop the test on a mismatch, since the loop below reads log.fills with the
        // indices of the expected list.
        ASSERT_EQ(c.fills.size(), log.fills.size());
        for (size_t i = 0; i < c.fills.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(c.fills[i].rect, log.fills[i].rect);
            EXPECT_EQ(c.fills[i].colour, log.fills[i].colour);
            EXPECT_TRUE(log.fills[i].filled);
        }
        // One text is expected even when the box is empty: the empty string is drawn as well, so
        // the position and clip checks hold for those cases too.
        ASSERT_EQ(1u, log.texts.size());
        EXPECT_EQ(c.textAt, log.texts[0].at);
        EXPECT_EQ(narrow(box->text()), log.texts[0].text);
        EXPECT_EQ((Rect{0, 0, box->width(), box->height()}), log.texts[0].clip);
        EXPECT_EQ(green(), log.texts[0].colour);
        // Ending the edit and closing the box, then running a frame, lets the next case start
        // without this one's box taking part.
        box->endEdit();
        box->close(0);
        bed.frames(1);
    }
}

TEST_F(ThemedEntries, CaretOnlyInTheVisiblePhaseOfItsBlink)
{
    auto* box = new WKYVEditBox(&bed.manager(), Rect{10, 10, 130, 30}, WideString("ab"), EventCallback());
    box->beginEdit();
    // Home removes the selection made by beginEdit. With no highlight left the caret is the single
    // fill, so an empty log later can only mean that the caret was not drawn.
    box->onKeyPress(kKeyHome, 0, 0);
    PaintLog shown;
    box->draw(shown);
    ASSERT_EQ(1u, shown.fills.size());
    // Moving the clock alone changes nothing in the box; the frames after it let the box notice
    // that the blink time, passed by 1 ms, is over.
    bed.clock().advance(WEditBox::kCaretBlinkMs + 1);
    bed.frames(2);
    // Checked before drawing, so that a failure tells whether the flag did not change or the
    // drawing ignored it.
    ASSERT_EQ(0, box->editFlags() & WEditBox::kCaretShown);
    PaintLog hidden;
    box->draw(hidden);
    EXPECT_TRUE(hidden.fills.empty());
    box->endEdit();
}

TEST_F(ThemedEntries, ListBoxDrawsNothingAndLetsTheArtThrough)
{
    // Opaque and transparent are two separate answers here, and both are true. A change to
    // isTransparent() must not be made by clearing the engine's opaque flag.
    auto* list = new WKYVListBox(&bed.manager(), Rect{0, 0, 100, 100});
    EXPECT_TRUE(list->isOpaque()) << "the engine flag stays as it was";
    EXPECT_TRUE(list->isTransparent());
    PaintLog log;
    list->draw(log);
    EXPECT_TRUE(log.fills.empty());
    EXPECT_TRUE(log.texts.empty());
}

// ---- Drop-down lists.

TEST_F(ThemedEntries, DropDownHasNoButtonAndDarkensOnlyWhenAsked)
{
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark);
        auto* list = new WKYVPullDownList(&bed.manager(), Rect{50, 50, 200, 70}, EventCallback(), dark);
        EXPECT_TRUE(childrenOf<WButton>(list).empty());
        // Comparing the whole vector shows two things at once: the selection label is a direct
        // child, and the list has no other text child.
        EXPECT_EQ(std::vector<WText*>{list->selectionLabel()}, childrenOf<WText>(list));
        EXPECT_EQ(green(), list->selectionLabel()->color());
        EXPECT_TRUE(list->isTransparent());
        PaintLog log;
        list->draw(log);
        if (dark) {
            ASSERT_EQ(1u, log.fills.size());
            // The list covers 50 to 200 by 50 to 70 in its parent, but it draws in its own
            // coordinates, so the darkening starts at 0, 0 and measures 150 by 20.
            EXPECT_EQ((Rect{0, 0, 150, 20}), log.fills[0].rect);
            EXPECT_EQ(Color32::rgb(0, 0, 0, 128), log.fills[0].colour);
        } else {
            EXPECT_TRUE(log.fills.empty());
        }
        list->close(0);
        bed.frames(1);
    }
}

TEST_F(ThemedEntries, TwentyEntriesOpenAFixedMenuOfSixteenPixelRows)
{
    auto* list = new WKYVPullDownList(&bed.manager(), Rect{50, 50, 200, 70},
                                      EventCallback(&changes, &ChangeLog::onChange), false);
    std::vector<WideString> entries;
    // Entry 3 is left empty on purpose, in the middle of the others, so that a row dropped or
    // replaced by a separator would shift the ones after it.
    for (int i = 0; i < 20; ++i)
        entries.push_back(i == 3 ? WideString() : WideString(("entry " + std::to_string(i)).c_str()));
    list->setEntries(entries);

    // A press where the engine list has its button reaches the list itself.
    bed.input().click(Point{195, 60});
    bed.play();
    EXPECT_EQ(std::vector<std::string>{"sound/game/BUTN_PullDown.wav"}, sounds);
    ASSERT_EQ(1u, openMenus().size());
    WImagePullDown* menu = openMenus()[0];
    EXPECT_EQ(menu, list->openMenu());
    // The top is the list's bottom plus 4, 70 + 4 = 74, and the left edge is the list's own. Width
    // and height do not follow the list, which is 150 wide, nor the number of rows.
    EXPECT_EQ((Rect{50, 74, 190, 374}), menu->rect()) << "4 under the list, 140 wide, 300 high";
    std::vector<WKYVPullDownItem*> rows = childrenOf<WKYVPullDownItem>(menu);
    ASSERT_EQ(20u, rows.size()) << "no separator for the empty entry, no list-box form";
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        // Rows start 10 below the menu's top and follow without gaps: row 0 at 10, row 1 at 26,
        // row 3 at 58.
        EXPECT_EQ(10 + 16 * static_cast<int32_t>(i), rows[i]->rect().top);
        EXPECT_EQ(16, rows[i]->height());
        EXPECT_EQ(narrow(entries[i]), narrow(rows[i]->text()));
    }

    // A second open while the menu is up makes no second menu.
    list->open();
    EXPECT_EQ(1u, openMenus().size());

    // The empty entry can be chosen like any other.
    sounds.clear();
    // The position is taken while the menu is up, because choosing closes the menu and its rows go
    // with it.
    const Point onEmpty = centreOnScreen(*rows[3]);
    bed.input().mouseDown(onEmpty).mouseUp(onEmpty);
    bed.play();
    EXPECT_EQ(3, list->getSelectedIndex());
    EXPECT_EQ("", narrow(list->getSelectedText()));
    // The report comes from the list, not from the menu or the row, and it comes once.
    EXPECT_EQ(std::vector<WWindow*>{list}, changes.sources);
    EXPECT_EQ(nullptr, list->openMenu());
    EXPECT_TRUE(openMenus().empty());
    // Counted rather than compared with the whole vector, so other sounds played on the way to the
    // row do not matter.
    EXPECT_EQ(1, static_cast<int>(std::count(sounds.begin(), sounds.end(), "sound/game/BUTN_Text.wav")));

    // Dismissing a new menu clears it, and the list opens again.
    bed.input().click(Point{60, 60});
    bed.play();
    ASSERT_EQ(1u, openMenus().size());
    // This point lies outside both the list and the menu, which ends at 190, 374, so the click can
    // only dismiss.
    bed.input().click(Point{700, 500});
    bed.play();
    EXPECT_EQ(nullptr, list->openMenu());
    EXPECT_TRUE(openMenus().empty());
    bed.input().click(Point{60, 60});
    bed.play();
    EXPECT_EQ(1u, openMenus().size());
    // Still the one report from choosing the empty entry: neither dismissing a menu nor opening a
    // new one reports a change.
    EXPECT_EQ(1u, changes.sources.size());
}

TEST_F(ThemedEntries, MenuRowDrawsOnlyItsCaption)
{
    // The style writes row captions straight to its normal font, past the draw context, so a
    // PaintLog cannot see them. A recording font put into the style catches them instead.
    RefPtr<RecordingFont> captions = makeRef<RecordingFont>();
    bed.style().setNormalFont(captions.get());
    auto* item =
        new WKYVPullDownItem(Point{132, 16}, nullptr, WideString("Easy"), EventCallback(), EventCallback(), false);
    auto* menu =
        new WImagePullDown(&bed.manager(), Rect{0, 0, 140, 300}, EventCallback(), WideString("gui/misc/drop_down"));
    menu->addItem(item);
    // A picture name that leads nowhere leaves the background null, and drawing must cope with
    // that without falling back to a panel.
    auto* bare = new WImagePullDown(&bed.manager(), Rect{200, 0, 340, 300}, EventCallback(),
                                    WideString("gui/misc/no_such_picture"));
    EXPECT_EQ(nullptr, bare->backgroundImage());
    PaintLog menuLog;
    bare->draw(menuLog);
    EXPECT_TRUE(menuLog.fills.empty() && menuLog.images.empty()) << "without a picture the menu draws nothing";
    bare->close(0);

    // A real image is needed as target here, since the style's text goes directly into it.
    Image* target = bed.display().getBackBuffer();
    ASSERT_NE(nullptr, target);
    PaintLog idle(target);
    item->draw(idle);
    EXPECT_TRUE(idle.fills.empty());
    ASSERT_EQ(1u, captions->drawn.size());
    EXPECT_EQ("Easy", captions->drawn[0].text);
    // The caption area runs from y 1 to 15 in a row 16 high, and centring the line in those 14
    // pixels puts it 2 further down, at 3.
    EXPECT_EQ((Point{8, 3}), captions->drawn[0].at) << "left-aligned in (8, 1, w, h - 1)";
    EXPECT_EQ(green(), captions->drawn[0].colour);

    // The pointer is really moved, instead of setting a flag, so the row learns of it the way it
    // does in use; the check of isMouseInside() shows that it arrived.
    bed.input().move(centreOnScreen(*item));
    bed.play();
    ASSERT_TRUE(item->isMouseInside());
    // Frames run by play() may have drawn the row as well, and the earlier drawing is still
    // recorded. Without clearing, the count of one below would fail.
    captions->drawn.clear();
    PaintLog hovered(target);
    item->draw(hovered);
    ASSERT_EQ(1u, captions->drawn.size());
    EXPECT_EQ(bed.style().consoleSelectColor(), captions->drawn[0].colour);
    EXPECT_TRUE(hovered.fills.empty());
    menu->close(0);
    bed.frames(1);
    // The fixture's font goes back into the style before the recording font leaves scope.
    bed.style().setNormalFont(font.get());
}

// ---- Colour lists.

TEST_F(ThemedEntries, ColourListSelectionOperations)
{
    auto* list =
        new WPullDownColorList(&bed.manager(), Rect{300, 50, 340, 70}, EventCallback(&changes, &ChangeLog::onChange));
    // An empty list also answers 0, so this index alone does not tell that there is a colour to
    // read.
    EXPECT_EQ(0, list->getSelectedIndex());
    list->setSelectedIndex(2);
    EXPECT_EQ(0, list->getSelectedIndex()) << "no colours: nothing to select";
    list->setColors(encounterTintPresets);
    // The steps run in order on the same list and build on each other: the two rejected indices
    // must leave the 3 of the first step in place.
    struct Step {
        const char* name;
        std::function<void()> act;
        int32_t selected;
    } steps[] = {
        {"in range", [list] { list->setSelectedIndex(3); }, 3},
        {"the number of colours", [list] { list->setSelectedIndex(8); }, 3},
        {"negative", [list] { list->setSelectedIndex(-1); }, 3},
        {"the last colour", [list] { list->setSelectedIndex(7); }, 7},
        {"new colours select the first", [list] { list->setColors(hairTintPresets); }, 0},
        {"now 8 is in range", [list] { list->setSelectedIndex(8); }, 8},
        {"the same colours again reset too", [list] { list->setColors(hairTintPresets); }, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(s.selected, list->getSelectedIndex());
    }
    // The second palette has nine colours against eight in the first, which is why index 8 is
    // refused in one step and accepted in a later one.
    EXPECT_EQ(9u, list->colors().size());
    // Gives a report that was put off to a later frame the time to arrive before its absence is
    // checked.
    bed.frames(2);
    EXPECT_TRUE(changes.sources.empty()) << "none of these reports a change";
}

TEST_F(ThemedEntries, ColourMenuChoosesByChip)
{
    auto* list =
        new WPullDownColorList(&bed.manager(), Rect{300, 50, 340, 70}, EventCallback(&changes, &ChangeLog::onChange));
    list->setColors(encounterTintPresets);
    bed.input().click(Point{310, 60});
    bed.play();
    EXPECT_EQ(std::vector<std::string>{"sound/game/BUTN_PullDown.wav"}, sounds);
    ASSERT_EQ(1u, openMenus().size());
    WImagePullDown* menu = openMenus()[0];
    // Same geometry as the text list's menu: 4 below the list, 140 by 300, although this list is
    // only 40 wide.
    EXPECT_EQ((Rect{300, 74, 440, 374}), menu->rect());
    std::vector<WColorItem*> chips = childrenOf<WColorItem>(menu);
    ASSERT_EQ(8u, chips.size());
    for (size_t i = 0; i < chips.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(static_cast<int32_t>(i), chips[i]->index());
        EXPECT_TRUE(chips[i]->inset());
        EXPECT_EQ(encounterTintPresets[i].colour, chips[i]->swatchColor());
        // Chips are 10 high, not 16 like the text rows, so chip 5 starts at 10 + 50 = 60 inside
        // the menu.
        EXPECT_EQ(10 + 10 * static_cast<int32_t>(i), chips[i]->rect().top);
        EXPECT_EQ(10, chips[i]->height());
    }

    // A chip grows by 2 pixels on every side under the pointer; inset keeps 8 free at each side.
    const Point onChip = centreOnScreen(*chips[5]);
    const int32_t w = chips[5]->width();
    PaintLog idle;
    chips[5]->draw(idle);
    ASSERT_EQ(1u, idle.fills.size());
    // The 10 at the sides is the inset of 8 plus the margin of 2; at the top and bottom only the
    // margin of 2 applies. Under the pointer the margin goes and the inset stays, giving 8 and 0.
    EXPECT_EQ((Rect{10, 2, w - 10, 8}), idle.fills[0].rect);
    EXPECT_EQ(encounterTintPresets[5].colour.toColor32(), idle.fills[0].colour);
    bed.input().move(onChip);
    bed.play();
    PaintLog hovered;
    chips[5]->draw(hovered);
    ASSERT_EQ(1u, hovered.fills.size());
    EXPECT_EQ((Rect{8, 0, w - 8, 10}), hovered.fills[0].rect);

    // A press alone chooses nothing; the release does.
    sounds.clear();
    // The press is played on its own first, so that the state between press and release can be
    // checked.
    bed.input().mouseDown(onChip);
    bed.play();
    EXPECT_TRUE(changes.sources.empty());
    EXPECT_EQ(1u, openMenus().size());
    bed.input().mouseUp(onChip);
    bed.play();
    EXPECT_EQ(5, list->getSelectedIndex());
    EXPECT_EQ(std::vector<WWindow*>{list}, changes.sources);
    EXPECT_EQ(nullptr, list->openMenu());
    EXPECT_TRUE(openMenus().empty());
    EXPECT_EQ(1, static_cast<int>(std::count(sounds.begin(), sounds.end(), "sound/game/BUTN_Text.wav")));

    // Dismissing the next menu chooses nothing and lets the list open again.
    bed.input().click(Point{310, 60});
    bed.play();
    ASSERT_EQ(1u, openMenus().size());
    // Outside the menu and the list, so the menu goes away with the earlier choice, 5, untouched.
    bed.input().click(Point{700, 550});
    bed.play();
    EXPECT_EQ(nullptr, list->openMenu());
    EXPECT_EQ(5, list->getSelectedIndex());
    EXPECT_EQ(1u, changes.sources.size());
}

TEST_F(ThemedEntries, DisabledColourListIgnoresPressesButConsumesThem)
{
    auto* list =
        new WPullDownColorList(&bed.manager(), Rect{300, 50, 340, 70}, EventCallback(&changes, &ChangeLog::onChange));
    list->setColors(skinTintPresets);
    list->enabled = false;
    for (uint8_t button : {uint8_t{1}, uint8_t{2}}) {
        SCOPED_TRACE(static_cast<int>(button));
        // The direct call shows the return value, 1 for a press that was used up; the click after
        // it shows that nothing opens or sounds when the same press comes through the window
        // manager.
        EXPECT_EQ(1, list->onMousePress(Point{5, 5}, button, 0));
        bed.input().click(Point{310, 60}, button);
        bed.play();
        EXPECT_TRUE(sounds.empty());
        EXPECT_EQ(nullptr, list->openMenu());
        EXPECT_TRUE(openMenus().empty());
    }
    // Enabled, any button opens it.
    list->enabled = true;
    bed.input().click(Point{310, 60}, 2);
    bed.play();
    EXPECT_EQ(1u, openMenus().size());
}

TEST_F(ThemedEntries, EmptyColourListDrawsNothingAndOpensAnEmptyMenu)
{
    auto* list = new WPullDownColorList(&bed.manager(), Rect{300, 50, 340, 70}, EventCallback());
    PaintLog log;
    list->draw(log);
    EXPECT_TRUE(log.images.empty() && log.fills.empty());
    // Opening does not depend on having colours: the menu comes up at its full size and simply has
    // no children.
    list->open();
    ASSERT_EQ(1u, openMenus().size());
    EXPECT_EQ((Rect{300, 74, 440, 374}), openMenus()[0]->rect());
    EXPECT_EQ(nullptr, openMenus()[0]->firstChild());
}

// The pictures of the colour list and the menu, written by the test.
TEST_F(ThemedEntries, ColourListShowsItsPictureTintedWithTheSelection)
{
    namespace fs = std::filesystem;
    // The file manager has to be running before the pictures are written and found below.
    kyv::test::startFileManagers();
    const fs::path folder = fs::path(KYV_TEST_OUTPUT_DIR) / "scratch" / "themed-entries";
    // Files left by an earlier run are removed, so the list can only find what this test writes.
    fs::remove_all(folder);
    for (const char* name : {"gui/misc/multiplayer_color", "gui/misc/drop_down"}) {
        const fs::path path = folder / (std::string(name) + ".zar");
        fs::create_directories(path.parent_path());
        // White is chosen because tinting white gives the tint itself, which makes the palette
        // check below exact.
        RefPtr<Image32> picture = makeRef<Image32>(Size{20, 10});
        for (int32_t y = 0; y < 10; ++y)
            for (int32_t x = 0; x < 20; ++x)
                picture->setPixel(Point{x, y}, Color32::white);
        RefPtr<File> file = fileManager.openNative(WideString::fromUtf8(path.c_str()), openWrite);
        ASSERT_TRUE(file);
        BOStream out(file.get(), true);
        ASSERT_TRUE(ImageZAR::constructFromImage(picture.get(), 0)->write(out));
    }
    // Must be set before the list is made: its picture is expected to be there straight after
    // construction.
    fileManager.setSearchPath(WideString::fromUtf8(folder.c_str()));

    auto* list = new WPullDownColorList(&bed.manager(), Rect{300, 50, 340, 70}, EventCallback());
    ASSERT_NE(nullptr, list->swatchImage());
    PaintLog none;
    list->draw(none);
    EXPECT_TRUE(none.images.empty()) << "no colours: no picture";

    list->setColors(encounterTintPresets);
    list->setSelectedIndex(3);
    PaintLog shown;
    list->draw(shown);
    EXPECT_EQ((std::vector<Point>{Point{0, 0}}), shown.images);
    Palette* palette = list->swatchImage()->palette();
    ASSERT_NE(nullptr, palette);
    // Selecting a colour does not repaint pixels; it changes the palette of the picture. Pure
    // white sent through that palette comes out as preset 3.
    EXPECT_EQ(encounterTintPresets[3].colour, palette->adjustColor(ColorVector::white));

    list->open();
    ASSERT_NE(nullptr, list->openMenu());
    auto* menu = dynamic_cast<WImagePullDown*>(list->openMenu());
    ASSERT_NE(nullptr, menu);
    ASSERT_NE(nullptr, menu->backgroundImage());
    PaintLog menuLog;
    menu->draw(menuLog);
    EXPECT_EQ((std::vector<Point>{Point{0, 0}}), menuLog.images);
    EXPECT_TRUE(menuLog.fills.empty()) << "the picture instead of the raised panel";
    // The search path is shared by the whole program, so the test's folder is taken out again.
    fileManager.setSearchPath(WideString());
}

} // namespace
