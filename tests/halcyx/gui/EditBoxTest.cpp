// Edit boxes driven by scripted input through the window manager: a click
// selects all, typing replaces, return, tab and a click outside commit,
// escape and a right click outside revert, copy and paste through a fake
// clipboard, length limits, word selection and horizontal scrolling, also
// after a resize.
#include "halcyx/event/InputEvents.h"
#include "halcyx/gui/WEditBox.h"
#include "halcyx/gui/WFloatBox.h"
#include "halcyx/gui/WIntBox.h"
#include "tests/halcyx/gui/WidgetFixture.h"

namespace {

using namespace widgettest;


class EditBoxes : public Widgets {
protected:
    WEditBox* box(const char* text)
    {
        return new WEditBox(&bed.manager(), Rect{100, 100, 200, 120}, WideString(text),
                            EventCallback(&rec, &Recorder::onText));
    }
    // Types a lower-case letter or a digit as its key would.
    void type(const char* letters)
    {
        for (const char* c = letters; *c; ++c) {
            const uint8_t code = (*c >= 'a' && *c <= 'z') ? static_cast<uint8_t>(*c - 'a' + 'A') : *c;
            bed.input().key(code, static_cast<uint8_t>(*c));
        }
    }
    FakeClipboard clipboard;
};

TEST_F(EditBoxes, ClickSelectsAllTypingReplacesReturnCommitsEscapeReverts)
{
    WEditBox* edit = box("hello");
    bed.input().click(Point{150, 110});
    bed.play();
    EXPECT_TRUE(edit->isActive());
    EXPECT_TRUE(edit->hasCapture());
    EXPECT_EQ(0, edit->anchor());
    EXPECT_EQ(5, edit->caret());

    type("x");
    bed.input().key(kReturn);
    bed.play();
    EXPECT_EQ("x", narrow(edit->text()));
    EXPECT_EQ((std::vector<std::string>{"x/1"}), rec.texts);
    EXPECT_FALSE(edit->isActive());
    EXPECT_FALSE(edit->hasCapture());

    // Escape after typing restores the committed text and reports nothing.
    bed.input().click(Point{150, 110});
    type("ab");
    bed.input().then([&] { EXPECT_EQ("ab", narrow(edit->text())); }).key(kEscape);
    bed.play();
    EXPECT_EQ("x", narrow(edit->text()));
    EXPECT_EQ(1u, rec.texts.size());
    EXPECT_FALSE(edit->hasCapture());

    // Return on an unchanged box still reports; tab reports reason 2, a click outside 0.
    bed.input().click(Point{150, 110}).key(kReturn);
    bed.input().click(Point{150, 110});
    type("t");
    bed.input().key(kTab);
    bed.input().click(Point{150, 110});
    type("o");
    bed.input().click(Point{400, 400});
    bed.play();
    EXPECT_EQ((std::vector<std::string>{"x/1", "x/1", "t/2", "o/0"}), rec.texts);
    EXPECT_FALSE(edit->isActive());

    // A right click outside reverts without an event; a right click inside does nothing.
    bed.input().click(Point{150, 110});
    type("zz");
    bed.input().click(Point{150, 110}, 2).then([&] { EXPECT_TRUE(edit->isActive()); }).click(Point{400, 400}, 2);
    bed.play();
    EXPECT_EQ("o", narrow(edit->text()));
    EXPECT_EQ(4u, rec.texts.size());
    EXPECT_FALSE(edit->isActive());
}

TEST_F(EditBoxes, CopyAndPasteGoThroughTheClipboard)
{
    WEditBox* edit = box("hello");
    bed.input().click(Point{150, 110}).key('C', 'c', kModCtrl);
    bed.play();
    EXPECT_EQ("hello", narrow(clipboard.text));
    EXPECT_EQ("hello", narrow(edit->text()));

    bed.input().key(kEnd).key('V', 'v', kModCtrl);
    bed.play();
    EXPECT_EQ("hellohello", narrow(edit->text()));
    EXPECT_EQ(10, edit->caret());
    EXPECT_EQ(10, edit->anchor());

    // Shift+insert pastes over the selection; an empty clipboard changes nothing.
    clipboard.text = WideString("ab");
    bed.input().key(kHome, 0, kModShift).key(kInsert, 0, kModShift);
    bed.play();
    EXPECT_EQ("ab", narrow(edit->text()));
    clipboard.text = WideString();
    bed.input().key('V', 'v', kModCtrl);
    bed.play();
    EXPECT_EQ("ab", narrow(edit->text()));

    // Cut takes the selection away; a paste is cut to the length limit.
    bed.input().key(kHome, 0, 0).key(kEnd, 0, kModShift).key('X', 'x', kModCtrl);
    bed.play();
    EXPECT_EQ("", narrow(edit->text()));
    EXPECT_EQ("ab", narrow(clipboard.text));
    edit->setMaxLength(3);
    clipboard.text = WideString("12345");
    bed.input().key('V', 'v', kModCtrl).key(kReturn);
    bed.play();
    EXPECT_EQ("123", narrow(edit->text()));
    EXPECT_EQ("123/1", rec.texts.back());
}

TEST_F(EditBoxes, LengthLimitsAndOverwriteMode)
{
    WEditBox* edit = box("abc");
    edit->setMaxLength(0);
    EXPECT_EQ(1, edit->maxLength());
    EXPECT_EQ("a", narrow(edit->text()));
    edit->setMaxLength(20000);
    EXPECT_EQ(10000, edit->maxLength());

    edit->setMaxLength(3);
    edit->setText(WideString("abc"));
    // Insert mode on a full box refuses; overwrite replaces inside the text.
    bed.input().click(Point{150, 110}).key(kEnd);
    type("d");
    bed.input().key(kInsert).key(kHome);
    type("z");
    bed.input().key(kBack).key(kBack);
    bed.play();
    EXPECT_FALSE(edit->isInsertMode());
    EXPECT_EQ("bc", narrow(edit->text())); // "zbc", then back twice from index 1: one character, then nothing
    EXPECT_EQ(0, edit->caret());

    // Overwrite at the end appends; the printable range only.
    bed.input().key(kEnd);
    type("q");
    bed.input().key('A', 1).key(kReturn);
    bed.play();
    EXPECT_EQ("bcq", narrow(edit->text()));
}

TEST_F(EditBoxes, CaretKeysAndMouseSelection)
{
    constexpr uint8_t kLeft = 24, kRight = 25, kDelete = 14;
    WEditBox* edit = box("ab cd ef");
    bed.input().click(Point{150, 110});
    bed.play();
    struct Step {
        uint8_t key;
        KeyModifiers modifiers;
        int32_t caret, anchor;
    } steps[] = {
        {kHome, 0, 0, 0},          {kRight, kModCtrl, 3, 3}, {kRight, kModCtrl, 6, 6},
        {kRight, kModShift, 7, 6}, {kLeft, kModCtrl, 6, 6},  {kLeft, kModCtrl, 3, 3},
        {kLeft, kModShift, 2, 3},  {kBack, 0, 2, 2},         {kEnd, kModShift, 7, 2},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(testing::Message() << "key " << int(st.key) << " mods " << st.modifiers);
        bed.input().key(st.key, 0, st.modifiers);
        bed.play();
        EXPECT_EQ(st.caret, edit->caret());
        EXPECT_EQ(st.anchor, edit->anchor());
    }
    EXPECT_EQ("abcd ef", narrow(edit->text())); // back deleted the selected space

    // A press inside while editing puts the caret; dragging extends the selection.
    bed.input().mouseDown(Point{108, 110}).move(Point{120, 110}).mouseUp(Point{120, 110});
    bed.play();
    EXPECT_EQ(1, edit->anchor());
    EXPECT_EQ(3, edit->caret());
    bed.input().key(kDelete);
    bed.play();
    EXPECT_EQ("ad ef", narrow(edit->text()));
    // Back at index 0 without a selection changes nothing.
    bed.input().key(kHome).key(kBack);
    bed.play();
    EXPECT_EQ("ad ef", narrow(edit->text()));
}

TEST_F(EditBoxes, DoubleClickSelectsTheWordAndTheSpacesAfterIt)
{
    WEditBox* edit = box("ab cd");
    // The second letter lies at x 6..11 of the text.
    bed.input().doubleClick(Point{108, 110});
    bed.play();
    EXPECT_EQ(3, edit->caret());
    EXPECT_EQ(0, edit->anchor());
}

TEST_F(EditBoxes, EndAndHomeScrollALongText)
{
    // 26 characters are 156 pixels in a box 100 wide.
    WEditBox* edit = box("abcdefghijklmnopqrstuvwxyz");
    bed.input().click(Point{150, 110});
    bed.play();
    EXPECT_EQ(-62, edit->scrollX());
    bed.input().key(kHome);
    bed.play();
    EXPECT_EQ(0, edit->scrollX());
    EXPECT_EQ(0, edit->caret());
    bed.input().key(kEnd);
    bed.play();
    EXPECT_EQ(-62, edit->scrollX());
    EXPECT_EQ(26, edit->caret());
}

TEST_F(EditBoxes, AResizedBoxWorksItsScrollOutForItsNewWidth)
{
    // Made with an empty rectangle and laid out later, as windows that arrange their boxes do.
    auto* ints = new WIntBox(&bed.manager(), Rect{}, 1, EventCallback(&rec, &Recorder::onText));
    ints->setRect(Rect{300, 300, 360, 318});
    EXPECT_EQ(0, ints->scrollX()) << "the value shows from its start";
    // In edit with the caret at the end of 60 pixels of text, a box cut to 40 keeps the caret in view.
    WEditBox* edit = box("abcdefghij");
    bed.input().click(Point{150, 110});
    bed.play();
    ASSERT_EQ(10, edit->caret());
    edit->setRect(Rect{100, 100, 140, 120});
    EXPECT_GE(edit->caretX(), 0);
    EXPECT_LE(edit->caretX(), edit->width() - 6);
}

TEST_F(EditBoxes, NumberBoxesFilterTypingAndRewriteTheirTextAtCommit)
{
    auto* ints = new WIntBox(&bed.manager(), Rect{100, 100, 200, 120}, 12, EventCallback(&rec, &Recorder::onText));
    EXPECT_EQ(50, ints->maxLength());
    bed.input().click(Point{150, 110}).key(kEnd);
    type("abc");
    bed.input().then([&] { EXPECT_EQ("12", narrow(ints->text())); });
    clipboard.text = WideString("3x4");
    bed.input().key('V', 'v', kModCtrl).key(kReturn);
    bed.play();
    EXPECT_EQ("123", narrow(ints->text()));
    EXPECT_EQ(123, ints->getValue());
    EXPECT_EQ((std::vector<std::string>{"/1"}), rec.texts); // an empty text: the value travels alone

    struct Case {
        float value;
        const char* shown;
    } cases[] = {{1.0f, "1"}, {3.14159265f, "3.1416"}, {123456.0f, "1.2346e+05"}};
    auto* floats = new WFloatBox(&bed.manager(), Rect{100, 200, 200, 220}, 0.0f, EventCallback());
    EXPECT_EQ(80, floats->maxLength());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        floats->setValue(c.value);
        EXPECT_EQ(c.shown, narrow(floats->text()));
    }
    // Nothing that reads as a number commits as 0.
    bed.input().click(Point{150, 210}).key('E', 'e').key(kReturn);
    bed.play();
    EXPECT_EQ("0", narrow(floats->text()));
    EXPECT_EQ(0.0f, floats->getValue());
}

} // namespace
