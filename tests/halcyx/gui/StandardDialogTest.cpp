// Standard dialogs: message boxes answered by click and by hot key, input
// boxes, and the progress window's refresh, Cancel and lifetime.
#include <algorithm>
#include <string>
#include <vector>

#include "halcyx/gui/WAnyKeyDialog.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WEditBox.h"
#include "halcyx/gui/WFPSBox.h"
#include "halcyx/gui/WInputBox.h"
#include "halcyx/gui/WMessageBox.h"
#include "halcyx/gui/WProgressBar.h"
#include "halcyx/gui/WStatus.h"
#include "halcyx/gui/WText.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/window/ExitCode.h"
#include "halcyx/window/WWindowManager.h"
#include "tests/halcyx/gui/WidgetFixture.h"

namespace {

using namespace widgettest;


class StandardDialogs : public Widgets {
protected:
    // The top-left corner of a box of the size centred in the manager.
    Point centredCorner(int32_t w, int32_t h)
    {
        // Both sizes are halved before subtracting, which matters for odd numbers: 800 and 301
        // give 400 - 150 = 250, while halving the difference of 499 would give 249.
        return Point{bed.manager().width() / 2 - w / 2, bed.manager().height() / 2 - h / 2};
    }
    bool isClosing(WWindow* window)
    {
        // Tells whether a close was accepted before any frame carries it out. The search compares
        // pointers and does not read the window.
        const auto& list = bed.manager().closeList();
        return std::find(list.begin(), list.end(), window) != list.end();
    }
    std::vector<WideString> captions(std::initializer_list<const char*> texts)
    {
        std::vector<WideString> out;
        for (const char* t : texts)
            out.emplace_back(t);
        return out;
    }
};

TEST_F(StandardDialogs, AskAnswersByClickAndByHotKey)
{
    // Must match the size of the box that ask() opens. The click height of 100 - 14 = 86 is the
    // middle of the button row, which covers 76 to 96.
    const Point box = centredCorner(300, 100);
    // Yes and No lie at 36 and 167; Yes, No and Cancel at 3, 101 and 199.
    auto clickAt = [&](int32_t x) { return Point{box.x + x + 10, box.y + 100 - 14}; };
    struct Case {
        const char* name;
        int32_t buttons;
        int32_t clickX; // -1: press the key instead
        uint8_t character;
        // The answer is the flag of the chosen button, not its position, so it can be compared
        // with the flags passed in.
        int32_t expected;
    };
    const Case cases[] = {
        {"click left", kExitYes | kExitNo, 36, 0, kExitYes},
        {"click right", kExitYes | kExitNo, 167, 0, kExitNo},
        {"y", kExitYes | kExitNo, -1, 'y', kExitYes},
        {"Y", kExitYes | kExitNo, -1, 'Y', kExitYes},
        {"n", kExitYes | kExitNo, -1, 'n', kExitNo},
        {"N", kExitYes | kExitNo, -1, 'N', kExitNo},
        {"third of three", kExitYes | kExitNo | kExitCancel, 199, 0, kExitCancel},
        {"c of three", kExitYes | kExitNo | kExitCancel, -1, 'c', kExitCancel},
        {"Close by l", kExitOk | kExitClose, -1, 'l', kExitClose},
        {"Save alone", kExitSave, -1, 's', kExitSave},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ask() does not return until the box is closed, so the whole script is queued beforehand.
        // The idle frames let the box appear before the input reaches it.
        if (c.clickX >= 0)
            bed.input().idle(2).click(clickAt(c.clickX)).idle(2);
        else
            bed.input().idle(2).key(c.character, c.character).idle(2);
        EXPECT_EQ(c.expected, WMessageBox::ask(&bed.manager(), WideString("Q"), WideString("Sure?"), c.buttons));
        ASSERT_EQ(0, bed.app().exitCode()); // no run ended by the frame limit
        bed.frames(2);
    }
}

TEST_F(StandardDialogs, AskWithoutButtonsReturnsZeroWhenClosedOtherwise)
{
    WMessageBox* seen = nullptr;
    // A start value that no box here would give, so the later check for 0 also proves that the
    // callback ran and counted.
    size_t buttons = 99;
    bed.input().idle(2).key('y', 'y').then([&] {
        seen = dynamic_cast<WMessageBox*>(
            bed.manager().childAt(Point{bed.manager().width() / 2, bed.manager().height() / 2}));
        if (seen) {
            // Counted while the box is still open; after ask() returns, the pointer is good for a
            // null check and no more.
            buttons = seen->buttons().size();
            seen->close(kExitOk); // Ok is not the position of any caption
        }
    });
    EXPECT_EQ(0, WMessageBox::ask(&bed.manager(), WideString("Q"), WideString("text"), 0));
    ASSERT_NE(nullptr, seen);
    EXPECT_EQ(0u, buttons);
}

TEST_F(StandardDialogs, ButtonsAreSpacedAndHotKeysTakenFromTheTilde)
{
    struct Case {
        const char* name;
        std::vector<const char*> captions;
        // The space left over is shared out evenly, rounded down and not below 0. Two buttons of
        // 95 leave 110, and 110 / 3 = 36 puts them at 36 and 36 + 95 + 36 = 167. Four buttons need
        // 380, so the gap is 0 and the last one runs past the box's edge.
        std::vector<int32_t> lefts;
        // The first tilde is dropped from the caption and the letter after it becomes the key in
        // upper case. "a~b~c" gives B and keeps its second tilde; "Go~" has no letter after it and
        // so has no key.
        std::string hotKeys; // '.' for none
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"two", {"~Yes", "~No"}, {36, 167}, "YN", {"Yes", "No"}},
        {"three", {"~Yes", "~No", "~Cancel"}, {3, 101, 199}, "YNC", {"Yes", "No", "Cancel"}},
        {"no tilde",
         {"Yes", "Yes to All", "No", "No to All"},
         {0, 95, 190, 285},
         "....",
         {"Yes", "Yes to All", "No", "No to All"}},
        {"tilde last, inner, double", {"Go~", "C~lose", "a~b~c"}, {3, 101, 199}, ".LB", {"Go", "Close", "ab~c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<WideString> texts;
        for (const char* t : c.captions)
            texts.emplace_back(t);
        auto* box = new WMessageBox(&bed.manager(), Rect{0, 0, 300, 100}, WideString("T"), WideString("m"), texts);
        EXPECT_EQ((Rect{0, 20, 300, 80}), box->textList()->rect());
        ASSERT_EQ(c.lefts.size(), box->buttons().size());
        std::string hot;
        for (size_t i = 0; i < c.lefts.size(); ++i) {
            EXPECT_EQ((Rect{c.lefts[i], 76, c.lefts[i] + 95, 96}), box->buttons()[i]->rect());
            EXPECT_EQ(c.shown[i], narrow(box->buttons()[i]->text()));
            // Keys and buttons share their index; a button without a key still has a slot, holding
            // kNoHotKey.
            const uint8_t k = box->hotKeys()[i];
            hot.push_back(k == WMessageBox::kNoHotKey ? '.' : static_cast<char>(k));
        }
        EXPECT_EQ(c.hotKeys, hot);
        box->close(0);
        bed.frames(1);
    }
}

TEST_F(StandardDialogs, KeysWithoutAMatchingHotKeyChooseNothing)
{
    auto* box = new WMessageBox(&bed.manager(), Rect{0, 0, 300, 100}, WideString("Warning"), WideString("m"),
                                captions({"Yes", "Yes to All", "No", "No to All"}));
    // Shift, an arrow (no character) and letters: consumed, nothing chosen.
    for (uint8_t ch : {uint8_t{0}, uint8_t{'y'}, uint8_t{'n'}, uint8_t{'~'}})
        EXPECT_TRUE(box->onKeyPress(ch ? ch : 42, ch, 0));
    // onKeyPress() was called directly and no frame has run since, so an accepted close would
    // still be in the list.
    EXPECT_FALSE(isClosing(box));

    auto* second = new WMessageBox(&bed.manager(), Rect{0, 0, 300, 100}, WideString("Q"), WideString("m"),
                                   captions({"~Retry", "~Redo"}));
    EXPECT_TRUE(second->onKeyPress('R', 'r', 0));
    EXPECT_TRUE(isClosing(second));
    // The exit code is the caption's position counted from 1, not one of the button flags.
    EXPECT_EQ(1, second->exitCode()); // the first caption with the key wins
}

TEST_F(StandardDialogs, MessageTextIsNeverAFormat)
{
    // A message full of conversions goes to the reporter and the box unchanged.
    const WideString message("%s%s%n%d 100%");
    bed.input().idle(2).key('o', 'o').idle(2);
    // Read as a format, the text would be undefined behaviour: %s would fetch an argument nobody
    // passed and %n would write through one.
    WMessageBox::showError(&bed.manager(), message);
    bed.input().idle(2).key('y', 'y').idle(2);
    EXPECT_EQ(kExitYes, WMessageBox::ask(&bed.manager(), message, message, kExitYes));
}

TEST_F(StandardDialogs, AnyKeyBoxIgnoresClicksAndClosesOnAKey)
{
    const Point corner = centredCorner(300, 120);
    Rect rect;
    // show() blocks, so the box can be looked at just from inside the script. If something else
    // lies at that point, the rectangle keeps its start value and the last check fails.
    bed.input().idle(2).then([&] {
        WWindow* box = bed.manager().childAt(Point{corner.x + 150, corner.y + 60});
        if (!dynamic_cast<WAnyKeyDialog*>(box))
            return;
        rect = box->rect();
    });
    // The click comes first and must leave the box open. The key that follows has no character,
    // which shows that a bare key press is enough.
    bed.input().click(Point{corner.x + 150, corner.y + 60}).idle(2).key(42, 0).idle(2);
    EXPECT_EQ(kExitCancel, WAnyKeyDialog::show(&bed.manager(), WideString("Loading Directory One by One")));
    EXPECT_EQ(0, bed.app().exitCode());
    EXPECT_EQ((Rect{corner.x, corner.y, corner.x + 300, corner.y + 120}), rect);
}

TEST_F(StandardDialogs, FpsBoxSitsInTheCornerAndShowsTheFrameCount)
{
    auto* owner = new WWindow(&bed.manager(), Rect{10, 10, 310, 210});
    auto* fps = new WFPSBox(owner);
    // The owner is 300 by 200, so the box of 55 by 20 ends exactly at its lower right corner. The
    // coordinates are the owner's, not the screen's.
    EXPECT_EQ((Rect{245, 180, 300, 200}), fps->rect());
    bed.frames(3); // draws and repaints itself every frame
    EXPECT_EQ("fps:" + std::to_string(bed.manager().framesPerSecond()), narrow(fps->fpsText()));
}

TEST_F(StandardDialogs, InputBoxReturnsTheTextByOkAndByReturn)
{
    const Point box = centredCorner(200, 100);
    const Point ok{box.x + 100, box.y + 100 - 14};
    WInputBox* seen = nullptr;
    bed.input().idle(2).then([&] {
        // The cast and the later null check make sure that the window answering the script is a
        // WInputBox.
        seen = dynamic_cast<WInputBox*>(bed.manager().childAt(Point{box.x + 100, box.y + 30}));
    });
    // The edit box holds the mouse while editing: the first click only ends the edit.
    bed.input().key('H', 'h').key('I', 'i').idle(1).click(ok).idle(1).click(ok).idle(2);
    const std::string byOk = narrow(WInputBox::ask(&bed.manager(), WideString("Name?"), WideString()));
    ASSERT_NE(nullptr, seen);
    EXPECT_EQ("hi", byOk);
    bed.frames(2);

    ASSERT_EQ(0, bed.app().exitCode());
    // No click goes into the entry box first: it takes the keys as soon as the dialog opens, and
    // one Return both ends the edit and answers.
    bed.input().idle(2).key('O', 'o').key('K', 'k').key(kReturn).idle(2);
    EXPECT_EQ("ok", narrow(WInputBox::ask(&bed.manager(), WideString("Name?"), WideString())));
    bed.frames(2);

    ASSERT_EQ(0, bed.app().exitCode());
    bed.input().idle(2).key('4', '4').key('2', '2').key(kReturn).idle(2);
    EXPECT_EQ(42, WInputBox::askInt(&bed.manager(), WideString("Count?"), 0));
    EXPECT_EQ(0, bed.app().exitCode());
}

TEST_F(StandardDialogs, InputBoxLayout)
{
    auto* box =
        new WInputBox(&bed.manager(), Rect{0, 0, 200, 100}, WideString("Input:"), WideString("p"), WideString("start"));
    EXPECT_EQ((Rect{0, 18, 200, 60}), box->promptList()->rect());
    EXPECT_EQ((Rect{5, 50, 195, 70}), box->entryBox()->rect());
    EXPECT_EQ("start", narrow(box->entryBox()->text()));
    // A box made with a start text has an entry box for text and none for numbers.
    EXPECT_EQ(nullptr, box->intBox());
}

TEST_F(StandardDialogs, StatusShowsProgressAndClampsThePercentage)
{
    auto* status = new WStatus(&bed.manager());
    const Point corner = centredCorner(200, 100);
    EXPECT_EQ((Rect{corner.x, corner.y, corner.x + 200, corner.y + 100}), status->rect());
    EXPECT_EQ("Progress", narrow(status->text()));
    EXPECT_EQ((Rect{20, 45, 180, 65}), status->bar()->rect());
    EXPECT_FALSE(status->isCancelled());

    status->setTitle(WideString("Processing File"));
    EXPECT_EQ("Processing File", narrow(status->text()));

    struct Case {
        float fraction;
        const char* text;
    };
    // The percentage is cut off, not rounded: 0.999 shows "99%", so an unfinished job does not
    // read as complete.
    for (const Case& c : {Case{0.5f, "50%"}, Case{1.5f, "100%"}, Case{-0.2f, "0%"}, Case{0.999f, "99%"}}) {
        SCOPED_TRACE(c.text);
        status->setFraction(c.fraction);
        EXPECT_EQ(c.text, narrow(status->label()->text()));
    }
    status->setProgress(3, 10);
    EXPECT_EQ("3 / 10", narrow(status->label()->text()));
    // The fill leaves 2 pixels at each side of the 160 wide bar. Multiplying before dividing gives
    // 156 * 3 / 10 = 46; dividing first would give 0.
    EXPECT_EQ((160 - 4) * 3 / 10, status->bar()->filledWidth());
    status->setProgress(0, 0); // no division by zero
    EXPECT_EQ("0 / 0", narrow(status->label()->text()));
    status->finish();
}

TEST_F(StandardDialogs, StatusRefreshesAtMostEveryHundredMilliseconds)
{
    auto* status = new WStatus(&bed.manager());
    // The time limit is measured from the first due refresh on the test's own clock, so the speed
    // of the machine plays no part.
    const uint64_t start = status->nextRefresh();
    // Progress every 10 ms for 2 seconds.
    for (int32_t i = 1; i <= 200; ++i) {
        bed.clock().advance(10);
        status->setProgress(i, 200);
    }
    const uint64_t elapsed = bed.clock().now() - start;
    EXPECT_GE(status->refreshCount(), 15);
    // With 2000 ms elapsed this allows 21 refreshes for 200 calls. The time is read from the
    // clock, so the bound also holds if it moved further than the loop advanced it.
    EXPECT_LE(status->refreshCount(), static_cast<int32_t>(elapsed / 100) + 1);

    // After a long pause, consecutive calls catch up 100 ms at a time.
    const int32_t before = status->refreshCount();
    bed.clock().advance(1000);
    // Each refresh moves the due time on by 100 ms, so a pause of 1000 ms is made up in about ten
    // calls. Thirty calls are more than that needs, which shows that the catching up stops.
    for (int32_t i = 0; i < 30; ++i)
        status->setFraction(0.5f);
    EXPECT_GE(status->refreshCount() - before, 9);
    EXPECT_LE(status->refreshCount() - before, 12);
    status->finish();
}

TEST_F(StandardDialogs, CancelIsPressedFromInsideTheCallersLoop)
{
    auto* status = new WStatus(&bed.manager());
    const Point cancel{status->rect().left + 100, status->rect().top + 80};
    // The click is queued without play(), so it can be handled just by the refreshes that
    // setProgress() makes inside the loop.
    bed.input().click(cancel);
    int32_t done = 0;
    // The limit of 1000 ends the loop if the click is not noticed. At 20 ms a step, a refresh
    // falls due about every fifth step.
    for (; done < 1000 && !status->isCancelled(); ++done) {
        bed.clock().advance(20);
        status->setProgress(done, 1000);
    }
    EXPECT_TRUE(status->isCancelled());
    EXPECT_LT(done, 1000);
    // Cancel sets a flag for the caller and does not end the window; finish() is still needed.
    status->finish();
    bed.frames(2);
}

TEST_F(StandardDialogs, StatusOutlivesItsParentAndRefusesToCloseWhileWorking)
{
    auto* owner = new WWindow(&bed.manager(), Rect{10, 10, 300, 300});
    auto* status = new WStatus(owner);
    // Both ways of closing are refused until finish() is called, since the working caller still
    // holds the pointer.
    status->close(kExitCancel);
    status->requestClose(kExitCancel);
    EXPECT_FALSE(isClosing(status));

    // The window it was opened for goes away while the work runs.
    owner->close(kExitCancel);
    // The loop covers 1000 ms, enough for several refreshes after the owner was closed. The label
    // read afterwards shows that the status window did not go with it.
    for (int32_t i = 1; i <= 20; ++i) {
        bed.clock().advance(50);
        status->setProgress(i, 20);
    }
    EXPECT_EQ("20 / 20", narrow(status->label()->text()));
    status->finish();
    // Checked before the next frames, which carry out the close.
    EXPECT_TRUE(isClosing(status));
    bed.frames(2);
}

} // namespace
