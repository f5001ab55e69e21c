// The themed message box (layout, answers, error reports) and the themed
// input box.
#include <string>
#include <vector>

#include "common/WKYVButton.h"
#include "common/WKYVEditBox.h"
#include "common/WKYVInputBox.h"
#include "common/WKYVMessageBox.h"
#include "common/WKYVText.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/string/Exception.h"
#include "halcyx/window/ExitCode.h"
#include "tests/common/ThemedBoxesKit.h"

namespace {

using namespace boxestest;
using kyv::WKYVInputBox;
using kyv::WKYVMessageBox;

// Engine key codes again, not ASCII. The two Enter keys have different codes, so a box has to
// handle both.
constexpr uint8_t kEnter = 10;
constexpr uint8_t kEscape = 11;
constexpr uint8_t kPadEnter = 155;

// Asking for an answer blocks until the box closes. The tests therefore queue their input and
// checks on the bed first, and the queued steps run inside the box's own loop.
class ThemedMessageBox : public BoxesFixture {
protected:
    // The message box among the root's children, or null.
    WKYVMessageBox* shownBox()
    {
        // Takes the first match, even one that is closing. Tests that show several boxes run
        // frames between them, so that the old box is gone before the next search.
        for (WWindow* w = bed.manager().firstChild(); w; w = w->nextSibling())
            if (auto* box = dynamic_cast<WKYVMessageBox*>(w))
                return box;
        return nullptr;
    }
    // The middle of a button of a box, on the screen.
    static Point middleOf(WWindow* button)
    {
        // Screen coordinates are what queued clicks use, so this works for a box on the root and
        // for one inside another window.
        const Point at = button->getScreenPosition();
        return Point{at.x + button->width() / 2, at.y + button->height() / 2};
    }
    static std::vector<std::string> captions(const WKYVMessageBox& box)
    {
        std::vector<std::string> out;
        for (kyv::WKYVButton* b : box.buttons())
            out.push_back(narrow(b->captionLabel()->text()));
        return out;
    }
    // The first laid-out line of a text list, tags included.
    static std::string firstLine(halcyx::WTextList* list)
    {
        // Tags are part of the text, so a centred message reads "<Jc>Hello".
        const auto& lines = list->formattedText().lines();
        return lines.empty() ? std::string() : narrow(lines.front().text);
    }
};

TEST_F(ThemedMessageBox, ButtonsAreSpreadInTheirSlotsOrPackedFromTheLeft)
{
    // The left edges follow from a box 402 wide and buttons 95 wide, with equal gaps around them.
    // Three buttons leave 402 - 285 = 117, or 29 for each of four gaps: 29, 153, 277. Two leave
    // 212, or 70 for each of three: 70, 235. Five need 475 and do not fit, so they are packed from
    // 0 in steps of 95.
    struct Case {
        const char* name;
        std::vector<const char*> keys;
        std::vector<int32_t> lefts;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"three", {"genericGui_yes", "genericGui_no", "genericGui_ok"}, {29, 153, 277}, {"Yes", "No", "OK"}},
        {"two", {"genericGui_no", "genericGui_cancel"}, {70, 235}, {"No", "Cancel"}},
        {"missing key", {"no_such_key"}, {153}, {""}},
        {"five do not fit",
         {"genericGui_yes", "genericGui_no", "genericGui_ok", "genericGui_cancel", "genericGui_retry"},
         {0, 95, 190, 285, 380},
         {"Yes", "No", "OK", "Cancel", "Retry"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<WideString> keys;
        for (const char* k : c.keys)
            keys.emplace_back(k);
        // The rectangle passed in is 20 by 20, and just its top left corner survives.
        auto* box = new WKYVMessageBox(&bed.manager(), Rect{10, 20, 30, 40}, WideString("Hello"), keys);
        // The box takes the size of its picture.
        EXPECT_EQ((Rect{10, 20, 412, 194}), box->rect());
        EXPECT_EQ((Rect{30, 25, 376, 119}), box->textList()->rect());
        EXPECT_EQ("<Jc>Hello", firstLine(box->textList()));
        // The loop below indexes the buttons by the expected list, so a different number has to
        // stop the test here.
        ASSERT_EQ(c.lefts.size(), box->buttons().size());
        for (size_t i = 0; i < c.lefts.size(); ++i) {
            EXPECT_EQ((Point{c.lefts[i], 174 - 32}), box->buttons()[i]->topLeft());
            EXPECT_EQ(2, box->buttons()[i]->buttonSize());
        }
        EXPECT_EQ(c.shown, captions(*box));
        box->close(0);
        bed.frames(1);
    }
}

TEST_F(ThemedMessageBox, AskAnswersWithTheStandardCodeOfThePressedButton)
{
    // When press is -1 the key is sent instead and key is used; otherwise key is ignored. Closing
    // by key is expected to return 0, which is the code of no button.
    struct Case {
        const char* name;
        int32_t buttons;
        int32_t press; // index of the button to click, or -1 to press the key
        uint8_t key;
        int32_t expected;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"Yes of Yes|No", kExitYes | kExitNo, 0, 0, kExitYes, {"Yes", "No"}},
        {"No of Yes|No", kExitYes | kExitNo, 1, 0, kExitNo, {"Yes", "No"}},
        {"Enter", kExitYes | kExitNo, -1, kEnter, 0, {"Yes", "No"}},
        {"keypad Enter", kExitYes | kExitNo, -1, kPadEnter, 0, {"Yes", "No"}},
        {"Escape", kExitYes | kExitNo, -1, kEscape, 0, {"Yes", "No"}},
        // Whatever order the caller thinks of, the buttons stand in the fixed order.
        {"first of Ok|Cancel|Yes", kExitOk | kExitCancel | kExitYes, 0, 0, kExitYes, {"Yes", "OK", "Cancel"}},
        {"second of Ok|Cancel|Yes", kExitOk | kExitCancel | kExitYes, 1, 0, kExitOk, {"Yes", "OK", "Cancel"}},
        {"third of Ok|Cancel|Yes", kExitOk | kExitCancel | kExitYes, 2, 0, kExitCancel, {"Yes", "OK", "Cancel"}},
        {"other bits ignored", kExitNo | 0x10000, 0, 0, kExitNo, {"No"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> shown;
        Rect rect;
        // Starts as true so that a box that never appears fails the check: the queued step then
        // returns early and leaves the value alone.
        bool closedByLetter = true;
        bed.input().idle(2).then([&] {
            WKYVMessageBox* box = shownBox();
            if (!box)
                return;
            shown = captions(*box);
            rect = box->rect();
            // Captions lose their "~" and the letters choose nothing.
            box->onKeyPress('Y', 'y', 0);
            // Read straight after the letter, before the real answer is queued, so it cannot be
            // confused with the closing that follows.
            closedByLetter = box->isClosing();
            if (c.press >= 0)
                bed.input().click(middleOf(box->buttons()[static_cast<size_t>(c.press)]));
            else
                bed.input().key(c.key);
            bed.input().idle(2);
        });
        EXPECT_EQ(c.expected, WKYVMessageBox::ask(&bed.manager(), WideString("Sure?"), c.buttons));
        ASSERT_EQ(0, bed.app().exitCode()); // not ended by the frame limit
        EXPECT_EQ(c.shown, shown);
        EXPECT_FALSE(closedByLetter);
        // Centred on the 800 by 600 root: half of 402 by 174 is 201 by 87.
        EXPECT_EQ((Rect{400 - 201, 300 - 87, 400 + 201, 300 + 87}), rect);
        // Lets the closed box disappear, or shownBox() could find it in the next case.
        bed.frames(2);
    }
}

TEST_F(ThemedMessageBox, AskMovesTheBoxByTheOffsetAndCreateLeavesItOpen)
{
    Rect rect;
    bed.input().idle(2).then([&] {
        if (WKYVMessageBox* box = shownBox()) {
            rect = box->rect();
            // The box has just an OK button, and a code that belongs to none of its buttons makes
            // ask() return 0.
            box->close(kExitCancel);
        }
    });
    EXPECT_EQ(0, WKYVMessageBox::ask(&bed.manager(), WideString("m"), kExitOk, Point{10, -20}));
    // The centred place, 199, 213 to 601, 387, moved by 10 and -20.
    EXPECT_EQ((Rect{209, 193, 611, 367}), rect);
    bed.frames(2);

    auto* owner = new WWindow(&bed.manager(), Rect{0, 0, 500, 300});
    // Unlike ask(), this returns at once with a box that is not modal, centred in its 500 by 300
    // owner.
    WKYVMessageBox* box = WKYVMessageBox::create(owner, WideString("Out of sync"), kExitOk | kExitCancel);
    EXPECT_EQ(owner, box->parent());
    EXPECT_EQ((Rect{250 - 201, 150 - 87, 250 + 201, 150 + 87}), box->rect());
    EXPECT_FALSE(box->isModal());
    box->moveTo(Point{0, 0});
    bed.frames(2);
    EXPECT_FALSE(box->isClosing());
    // Its buttons close it with their position.
    bed.input().click(middleOf(box->buttons()[1]));
    // One frame is enough to handle the click, and the box can still be read while it is closing.
    // Its exit code is then checked before further frames run.
    bed.frames(1);
    EXPECT_TRUE(box->isClosing());
    // Positions count from 1, so the second button gives 2. The standard codes come from ask(),
    // not from the box.
    EXPECT_EQ(2, box->exitCode());
    bed.frames(2);
}

TEST_F(ThemedMessageBox, ShowErrorLogsTheKeyAndShowsItsErrorTextOnTheRoot)
{
    auto* owner = new WWindow(&bed.manager(), Rect{100, 100, 300, 200});
    struct Case {
        const char* key;
        const char* shown;
    };
    // A key full of conversions goes to the log and the box unchanged.
    for (const Case& c : {Case{"err_disk", "The disk is full"}, Case{"%s%n%d 100%", "%s%n%d 100%"}}) {
        SCOPED_TRACE(c.key);
        // A new capture for each key, so the count of one below covers a single call.
        halcyx::test::WarningCapture warnings;
        std::string line;
        Rect rect;
        size_t buttons = 0;
        bed.input().idle(2).then([&] {
            if (WKYVMessageBox* box = shownBox()) {
                line = firstLine(box->textList());
                rect = box->rect();
                buttons = box->buttons().size();
            }
        });
        // Queued after the step that reads the box, so the values are taken before Enter closes
        // it.
        bed.input().key(kEnter).idle(2);
        WKYVMessageBox::showError(owner, WideString(c.key));
        ASSERT_EQ(0, bed.app().exitCode());
        EXPECT_EQ(std::string("<Jc>") + c.shown, line);
        // Centred on the window's size, in the root's coordinates.
        EXPECT_EQ((Rect{100 - 201, 50 - 87, 100 + 201, 50 + 87}), rect);
        EXPECT_EQ(1u, buttons);
        ASSERT_EQ(1u, warnings.count());
        EXPECT_TRUE(warnings.saw(std::string("common/wmisc_gui(889)")));
        EXPECT_TRUE(warnings.saw(std::string(": ") + c.key));
        bed.frames(2);
    }

    std::string line;
    bed.input().idle(2).then([&] {
        if (WKYVMessageBox* box = shownBox())
            line = firstLine(box->textList());
    });
    bed.input().key(kEscape).idle(2);
    // The exception's message is treated as a key like the one given to showError(), so the same
    // text appears.
    WKYVMessageBox::showException(owner, halcyx::XRuntime(WideString("err_disk")));
    EXPECT_EQ("<Jc>The disk is full", line);
}

class ThemedInputBox : public BoxesFixture {};

TEST_F(ThemedInputBox, LayoutTitleFallbackAndEmptyPrompt)
{
    struct Case {
        const char* titleKey;
        const char* promptKey;
        const char* title;
        const char* prompt;
    };
    // In the second case both keys are missing, and they differ: the title shows the key itself,
    // the prompt stays empty.
    for (const Case& c :
         {Case{"title_key", "prompt_key", "Name", "Your name:"}, Case{"no_title", "no_prompt", "no_title", ""}}) {
        SCOPED_TRACE(c.titleKey);
        auto* box =
            new WKYVInputBox(&bed.manager(), WideString("start"), WideString(c.titleKey), WideString(c.promptKey));
        EXPECT_EQ((Rect{250, 250, 250 + kInputWidth, 250 + kInputHeight}), box->rect());
        std::vector<WWindow*> children;
        for (WWindow* w = box->firstChild(); w; w = w->nextSibling())
            children.push_back(w);
        // The order of the children is fixed: title, prompt, edit box, OK, Cancel. The checks
        // below, and the cast of the last one to a button, depend on it.
        ASSERT_EQ(5u, children.size());
        EXPECT_EQ((Rect{50, 25, 283, 51}), children[0]->rect());
        EXPECT_EQ(c.title, narrow(children[0]->text()));
        EXPECT_EQ((Rect{25, 72, 295, 94}), children[1]->rect());
        EXPECT_EQ(c.prompt, narrow(children[1]->text()));
        EXPECT_EQ(children[2], box->editBox);
        EXPECT_EQ((Rect{27, 99, 302, 111}), box->editBox->rect());
        EXPECT_EQ("start", narrow(box->editBox->text()));
        EXPECT_EQ((Point{25, 130}), children[3]->topLeft());
        EXPECT_EQ((Point{175, 130}), children[4]->topLeft());
        EXPECT_EQ("Cancel", narrow(static_cast<kyv::WKYVButton*>(children[4])->captionLabel()->text()));
        box->close(0);
        bed.frames(1);
    }
}

TEST_F(ThemedInputBox, OkAndEnterAcceptCancelCancels)
{
    // The box opens at 250, 250; the second part of each sum is a point inside the edit field, OK
    // or Cancel as laid out in the test above.
    const Point edit{250 + 40, 250 + 105};
    const Point ok{250 + 25 + 40, 250 + 130 + 11};
    const Point cancel{250 + 175 + 40, 250 + 130 + 11};
    struct Case {
        const char* name;
        bool type;
        Point button; // clicked after typing; (-1, -1) for Enter
        int32_t expected;
        const char* text;
    };
    const Case cases[] = {
        {"OK", false, ok, kExitOk, "start"},
        {"Cancel", false, cancel, kExitCancel, "start"},
        {"Enter", true, Point{-1, -1}, kExitOk, "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* box =
            new WKYVInputBox(&bed.manager(), WideString("start"), WideString("title_key"), WideString("prompt_key"));
        // All input is queued before runModal(), which does not return until the box has closed.
        bed.input().idle(2);
        // A click starts editing with the whole text selected: typing replaces it.
        if (c.type)
            bed.input().click(edit).key('A', 'a').key('B', 'b');
        // A negative x marks the case without a button, which is finished with Enter while the
        // field is still being edited.
        if (c.button.x >= 0)
            bed.input().click(c.button);
        else
            bed.input().key(kEnter);
        bed.input().idle(2);
        EXPECT_EQ(c.expected, box->runModal());
        ASSERT_EQ(0, bed.app().exitCode());
        // The box outlives runModal() until later frames run, so its text can still be read.
        // Cancel does not clear it: the caller has to go by the exit code.
        EXPECT_EQ(c.text, narrow(box->editBox->text()));
        bed.frames(2);
    }
}

} // namespace
