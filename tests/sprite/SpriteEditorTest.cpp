// The sprite editor: a fresh read counts as modified and asks before
// closing, Save without changes writes nothing, a file that does not read
// leaves the sprite as it was, Page Up and Page Down over the sequences,
// "Slow" delaying only the first step, header values kept to 8 bits, the
// segment tints and background reaching the preview, and the rotation
// scroller and arrow keys kept within the animation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "halcyx/file/FileManager.h"
#include "halcyx/format/BOStream.h"
#include "common/WSegmentColorPicker.h"
#include "halcyx/gui/FormattedText.h"
#include "halcyx/gui/WColorPickButton.h"
#include "halcyx/gui/WEditBox.h"
#include "halcyx/gui/WInputBox.h"
#include "halcyx/gui/WIntBox.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WScroller.h"
#include "halcyx/gui/WMessageBox.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/window/WindowEvent.h"
#include "sprite/WSpriteBox.h"
#include "sprite/WSpriteEditor.h"
#include "tests/common/ThemedControlsKit.h"
#include "tests/support/TestFiles.h"

namespace {

using namespace themedtest;
using kyv::WSpriteEditor;

// key() hands these codes straight to onKeyPress, so they have to match the values the editor
// compares against.
constexpr uint8_t kPageUp = 28;
constexpr uint8_t kPageDown = 29;
constexpr uint8_t kLeft = 24;
constexpr uint8_t kRight = 25;

// Each test drives a real editor on a themed screen. Answers to modal boxes are queued before the
// call that opens the box, because that call returns only after the box has closed.
class SpriteEditorTest : public ThemedFixture {
protected:
    SpriteEditorTest()
    {
        // The sprite paths in the tests are relative to folder_, and the folder has to exist
        // before writeSprite opens a file in it.
        fs::create_directories(folder_ / "sprites");
        // The close callback only counts, so the editor outlives a close and the destructor still
        // has something to delete.
        editor = new WSpriteEditor(screen, Rect{0, 0, 800, 600}, [this] { ++closed; });
    }
    ~SpriteEditorTest() override { delete editor; }

    // A sprite of one animation (3 frames, 8 rotations) and the sequences "walk" and "run".
    void writeSprite(const std::string& path)
    {
        // Sprites are built in memory and written with the program's own writer, so the tests read
        // the real format and need no stored sample.
        auto sprite = makeRef<Sprite>(WideString(path.c_str()));
        auto animation = makeRef<SpriteAnimation>();
        animation->setName(String("walkanim"));
        animation->resize(3, 8);
        sprite->addAnimation(animation.get());
        // Naming a sequence that does not exist yet creates it, so "walk" becomes sequence 0 and
        // "run" sequence 1. Both hold entries 0, 1, 2 of animation 0.
        for (const char* name : {"walk", "run"})
            for (int32_t i = 0; i < 3; ++i)
                sprite->setSequenceFrame(i, static_cast<int16_t>(i), 0, WideString(name));
        // File and stream are locals and are released on return, before a test reads the path. A
        // failing ASSERT leaves only this helper, so the test itself goes on to its readFile
        // check.
        RefPtr<File> file = fileManager.open(WideString(path.c_str()), openWrite);
        ASSERT_TRUE(file);
        BOStream out(file.get(), true);
        ASSERT_TRUE(sprite->write(out));
    }
    // Notes the next box's text and answers it with a button (its position).
    void answerBox(int32_t button)
    {
        // The answer runs at a later idle pass, while the box is open inside the call under test.
        // If the top modal window is not a message box by then, nothing is noted and nothing is
        // closed.
        bed.input().idle(1).then([this, button] {
            if (auto* box = dynamic_cast<WMessageBox*>(bed.manager().modalTop())) {
                std::string text;
                for (const FormattedLine& line : box->textList()->formattedText().lines())
                    text += narrow(line.text);
                // Drops everything up to the first '>'. Without one, find returns npos, npos + 1
                // wraps to 0 and the whole text is kept.
                seen.push_back(text.substr(text.find('>') + 1));
                box->requestClose(button);
            }
        });
    }
    // Calls the handler directly, so the result does not depend on which control has the focus.
    void key(uint8_t code) { editor->onKeyPress(code, 0, 0); }
    // Answers the next input box with a text and a close code; notes the text it showed.
    void answerInput(const std::string& text, int32_t code = kExitOk)
    {
        // Queued like answerBox. The text is noted before it is replaced, so seen holds what the
        // editor offered and not the answer.
        bed.input().idle(1).then([this, text, code] {
            if (auto* box = dynamic_cast<WInputBox*>(bed.manager().modalTop())) {
                seen.push_back("input: " + narrow(box->entryBox()->text()));
                box->entryBox()->setText(WideString(text.c_str()));
                box->requestClose(code);
            }
        });
    }
    // Loads the soldier-like sprite and selects "walk" (entries 0, 1, 2).
    void loadWalk()
    {
        // setOpenPath only names the file; readFile does the reading. The list is then filled with
        // sequence 0 selected, which the frame edits act on.
        writeSprite("sprites/w.spr");
        editor->setOpenPath(WideString("sprites/w.spr"));
        ASSERT_TRUE(editor->readFile());
        editor->fillSequenceList(0, 0);
    }
    // Reads the sprite and not the frame list control, so the checks see the document itself.
    // Negative values are key-frame codes or their arguments.
    std::vector<int32_t> entries(int32_t sequence = 0) const
    {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < editor->sprite()->getFrameCount(sequence); ++i)
            out.push_back(editor->sprite()->getFrame(sequence, i));
        return out;
    }

    WSpriteEditor* editor = nullptr;
    int32_t closed = 0;
    // Box texts in the order the boxes were answered; texts from input boxes start with "input: ".
    std::vector<std::string> seen;
};

TEST_F(SpriteEditorTest, AFreshReadIsModifiedAndAsksBeforeClosing)
{
    writeSprite("sprites/soldier.spr");
    editor->setOpenPath(WideString("sprites/soldier.spr"));
    ASSERT_TRUE(editor->readFile());
    EXPECT_EQ(editor->currentPath(), WideString("sprites/soldier.spr"));
    EXPECT_EQ(editor->sprite()->getSequenceCount(), 2);
    EXPECT_TRUE(editor->modified()) << "the list rebuild after the read marks the document";
    // Cancel has to keep the editor open and the document modified, or the second request would
    // close without asking. No then closes it without saving.
    answerBox(3); // Cancel
    editor->requestClose(kExitCancel);
    EXPECT_EQ(closed, 0);
    answerBox(2); // No
    editor->requestClose(kExitCancel);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"Save Changes?", "Save Changes?"}));
}

TEST_F(SpriteEditorTest, SaveWithoutChangesWritesNothingAndABadFileLeavesTheSprite)
{
    writeSprite("sprites/a.spr");
    editor->setOpenPath(WideString("sprites/a.spr"));
    ASSERT_TRUE(editor->readFile());
    ASSERT_TRUE(editor->saveCommand(false)) << "modified by the read: written to its own path";
    // With the file gone, any write by the second save would show up as a new file.
    fs::remove(folder_ / "sprites/a.spr");
    EXPECT_FALSE(editor->modified());
    EXPECT_TRUE(editor->saveCommand(false));
    EXPECT_FALSE(fs::exists(folder_ / "sprites/a.spr")) << "nothing to save, nothing written";

    halcyx::test::writeBytes(folder_ / "sprites/bad.spr", "<sprite>\x04broken");
    halcyx::Sprite* before = editor->sprite();
    // Naming the next file must not change currentPath; only a successful read does, so after the
    // failure it is still a.spr.
    editor->setOpenPath(WideString("sprites/bad.spr"));
    answerBox(1);
    EXPECT_FALSE(editor->readFile());
    EXPECT_EQ(seen, (std::vector<std::string>{"Could not open File!"}));
    EXPECT_EQ(editor->sprite(), before) << "a half-read sprite never replaces the document";
    EXPECT_EQ(editor->sprite()->getSequenceCount(), 2);
    EXPECT_EQ(editor->currentPath(), WideString("sprites/a.spr"));
}

TEST_F(SpriteEditorTest, PageUpStopsAtTheFirstSequenceAndPageDownWraps)
{
    writeSprite("sprites/b.spr");
    editor->setOpenPath(WideString("sprites/b.spr"));
    ASSERT_TRUE(editor->readFile());
    // The read leaves sequence 0 selected, so Page Up has nowhere to go and must not wrap to the
    // last one. Only Page Down wraps: 0, 1, then 0 again.
    key(kPageUp);
    EXPECT_EQ(editor->selectedSequence(), 0);
    key(kPageDown);
    EXPECT_EQ(editor->selectedSequence(), 1);
    key(kPageDown);
    EXPECT_EQ(editor->selectedSequence(), 0) << "past the last comes the first";
}

TEST_F(SpriteEditorTest, SlowDelaysOnlyTheFirstStep)
{
    editor->play();
    EXPECT_FALSE(editor->frameTimer().isRunning()) << "no sequences: Play does nothing";
    writeSprite("sprites/c.spr");
    editor->setOpenPath(WideString("sprites/c.spr"));
    ASSERT_TRUE(editor->readFile());
    editor->playSlow();
    EXPECT_EQ(editor->frameTimer().period(), WSpriteEditor::slowPeriod);
    EXPECT_EQ(editor->preview()->position(), 0);
    // One tick past the period makes the timer due, and the frame after it lets the step run. That
    // first step also puts the period back to the default.
    bed.clock().advance(WSpriteEditor::slowPeriod + 1);
    bed.frames(1);
    EXPECT_EQ(editor->preview()->position(), 1);
    EXPECT_EQ(editor->frameTimer().period(), kyv::WSpriteBox::defaultInterval);
    editor->stop();
    EXPECT_FALSE(editor->frameTimer().isRunning());
}

TEST_F(SpriteEditorTest, ABoundingBoxValueKeepsItsLowEightBits)
{
    // 300 is 256 + 44, so the byte in the sprite becomes 44. The field is only brought in line
    // when showHeaderFields reads the sprite back.
    editor->boxField(0)->setValue(300);
    editor->applyHeaderFields();
    EXPECT_TRUE(editor->modified());
    EXPECT_EQ(editor->sprite()->boundingBox()[0], 44);
    editor->showHeaderFields();
    EXPECT_EQ(editor->boxField(0)->getValue(), 44);
}

TEST_F(SpriteEditorTest, KeyFramesGoBeforeTheSelectedRowWithTheirValues)
{
    loadWalk();
    // Index -1 clears the selection, which sends the new entry to the front.
    editor->frameList()->selectIndex(-1, false);
    editor->insertKeyFrame(WSpriteEditor::KeyLeftFootstep);
    EXPECT_EQ(entries(), (std::vector<int32_t>{-40, 0, 1, 2})) << "no row selected: first";
    editor->frameList()->selectIndex(2, false);
    editor->insertKeyFrame(WSpriteEditor::KeyLeftFootstep);
    EXPECT_EQ(entries(), (std::vector<int32_t>{-40, 0, -40, 1, 2})) << "before the second row";
    editor->frameList()->selectIndex(1, false);
    // This key frame asks for its arguments. They are stored as plain entries straight after the
    // code -43, signs kept and the blank before 9 ignored.
    answerInput("7,-8, 9");
    editor->insertKeyFrame(WSpriteEditor::KeyWeaponRelease);
    EXPECT_EQ(entries(), (std::vector<int32_t>{-40, -43, 7, -8, 9, 0, -40, 1, 2}));
    editor->frameList()->selectIndex(0, false);
    // The empty text still yields an argument, so a goto is never left without its target: the
    // list now starts -5, 0.
    answerInput("");
    editor->insertKeyFrame(WSpriteEditor::KeyAnimGoto);
    EXPECT_EQ(entries().front(), -5);
    EXPECT_EQ(entries()[1], 0) << "an empty answer is 0";
    // No answer is queued, as this code takes no argument. It is expected at the end of the
    // sequence although the other codes go before a row.
    editor->insertKeyFrame(WSpriteEditor::KeyAnimRepeat);
    EXPECT_EQ(entries().back(), -4);
}

TEST_F(SpriteEditorTest, EditSequenceShowsTheListAndActsOnlyOnOk)
{
    loadWalk();
    editor->frameList()->selectIndex(2, false);
    editor->insertKeyFrame(WSpriteEditor::KeyLeftFootstep);
    ASSERT_EQ(entries(), (std::vector<int32_t>{0, 1, -40, 2}));
    // The same non-zero step size on all four entries makes a kept value distinguishable from a
    // reset one.
    for (int32_t i = 0; i < 4; ++i)
        editor->sprite()->setFrameValue(0, i, 1.5f);
    // The text is put into the box even here, so only the close code can keep 5,6 out of the
    // sequence.
    answerInput("5,6", kExitCancel);
    editor->editSequence();
    EXPECT_EQ(seen, (std::vector<std::string>{"input: 0,1,-40,2"}));
    EXPECT_EQ(entries(), (std::vector<int32_t>{0, 1, -40, 2})) << "closed without Ok: unchanged";
    // Only index 2 differs from the old list, -40 becoming 3, so index 1 keeps its 1.5 while index
    // 2 starts over at 0.
    answerInput("0,1,3,2");
    editor->editSequence();
    EXPECT_EQ(entries(), (std::vector<int32_t>{0, 1, 3, 2}));
    EXPECT_EQ(editor->sprite()->getFrameValue(0, 1), 1.5f) << "an unchanged entry keeps its step size";
    EXPECT_EQ(editor->sprite()->getFrameValue(0, 2), 0.0f) << "a new entry starts at 0";
}

TEST_F(SpriteEditorTest, DodgeSequencesComeFromTheGetupsAndShortGetupsAreReported)
{
    loadWalk();
    // The sequence has a single entry, but the dodge is built from the frame count of its
    // animation, 3 here.
    editor->sprite()->setSequenceFrame(0, 0, 0, WideString("StandGetupforward"));
    // One answer more than the five boxes expected, so an extra box would be noted and fail the
    // count.
    for (int32_t i = 0; i < 6; ++i)
        answerBox(1);
    editor->addDodgeSequences();
    EXPECT_EQ(seen.size(), 5u) << "five getups are missing";
    const int32_t dodge = editor->sprite()->findSequence(WideString("StandDodgeOne"));
    ASSERT_GE(dodge, 0);
    // After the code -44 come the frames n - 1, n - 2, n - 3, which for n = 3 are 2, 1, 0, and
    // then the way back up with repeated frames.
    EXPECT_EQ(entries(dodge), (std::vector<int32_t>{-44, 2, 1, 0, 0, 1, 1, 2, 2})) << "a getup of 3 frames";

    auto shortAnimation = makeRef<SpriteAnimation>();
    // With two frames n - 3 is -1, and a negative entry would be played as a code. Such a getup
    // must be reported and get no dodge sequence.
    shortAnimation->resize(2, 8);
    editor->sprite()->addAnimation(shortAnimation.get());
    editor->sprite()->setSequenceFrame(0, 0, 1, WideString("CrouchGetupforward"));
    seen.clear();
    for (int32_t i = 0; i < 6; ++i)
        answerBox(1);
    editor->addDodgeSequences();
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const std::string& t) { return t.find("CrouchGetupforward") != std::string::npos; }), 1);
    EXPECT_LT(editor->sprite()->findSequence(WideString("CrouchDodgeOne")), 0) << "n - 3 would be a key-frame code";
}

TEST_F(SpriteEditorTest, TheStandardNamesAreTheGamesHundredAndSixtyOne)
{
    const auto& names = WSpriteEditor::standardSequenceNames();
    ASSERT_EQ(names.size(), 161u);
    EXPECT_STREQ(names.front(), "default");
    EXPECT_STREQ(names.back(), "StandWalkSpear");
    loadWalk();
    // Two boxes are expected: first the standard names the sprite lacks, then the sprite's names
    // that are not standard.
    answerBox(1);
    answerBox(1);
    editor->checkSequenceNames();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[0].find("StandWalkSpear"), std::string::npos);
    EXPECT_NE(seen[1].find("walk"), std::string::npos) << "walk is not a standard name";
}

TEST_F(SpriteEditorTest, SegmentTintsAndTheBackgroundGoToThePreviewEachSegmentKeepingItsOwn)
{
    loadWalk();
    // An amount of 0.5 and a desaturation of 0.2, different on purpose so that swapping the two
    // would be noticed.
    const SpriteTint red{ColorVector(1.0f, 0.0f, 0.0f), 35.0f / 70.0f, 14.0f / 70.0f};
    editor->selectSegment(2);
    editor->segmentPicker()->setColor(red);
    // The handler is called directly with the picker as the event's source, standing in for the
    // user's change.
    editor->onSegmentColorChanged(WindowEvent(editor->segmentPicker()));
    auto* preview = editor->preview();
    EXPECT_EQ(preview->tintColours[2], red.colour);
    EXPECT_FLOAT_EQ(preview->tintAmounts[2], red.amount);
    EXPECT_FLOAT_EQ(preview->tintDesaturations[2], red.desaturation);
    EXPECT_EQ(preview->tintColours[0], ColorVector::white) << "only the selected segment";
    // Selecting a segment loads its stored tint into the picker, so segment 0 shows white again
    // while segment 2 keeps red.
    editor->selectSegment(0);
    EXPECT_EQ(editor->segmentPicker()->getColor().colour, ColorVector::white);
    editor->selectSegment(2);
    EXPECT_EQ(editor->segmentPicker()->getColor().colour, red.colour) << "the picker shows the segment's own tint";
    // Resets the selected segment, still 2, in the preview and in the picker together.
    editor->resetSegmentColor();
    EXPECT_EQ(preview->tintColours[2], ColorVector::white);
    EXPECT_EQ(preview->tintAmounts[2], 0.0f);
    EXPECT_EQ(editor->segmentPicker()->getColor().amount, 0.0f);

    editor->backgroundSwatch()->setColor(ColorVector(0.0f, 0.0f, 1.0f));
    editor->onBackgroundColorChanged(WindowEvent(editor->backgroundSwatch()));
    EXPECT_EQ(preview->backgroundColour, ColorVector(0.0f, 0.0f, 1.0f));
}

TEST_F(SpriteEditorTest, TheRotationScrollerAndTheArrowKeysMoveTheRotationWithinTheAnimation)
{
    loadWalk();
    auto* scroller = editor->rotationScroller();
    // The range is the 8 rotations plus ten, so the scroller can stand beyond rotation 7 and the
    // editor has to limit the value itself.
    EXPECT_EQ(scroller->maximum(), 8 + 10);
    scroller->setPosition(3);
    bed.frames(1); // the scroller's report arrives with the next frame
    EXPECT_EQ(editor->preview()->rotation, 3);
    key(kRight);
    EXPECT_EQ(editor->preview()->rotation, 4);
    EXPECT_EQ(scroller->position(), 4) << "the scroller follows the keys";
    // From 4 the third press reaches 7, and the other seven must change nothing.
    for (int32_t i = 0; i < 10; ++i)
        key(kRight);
    EXPECT_EQ(editor->preview()->rotation, 7);
    EXPECT_EQ(scroller->position(), 7);
    scroller->setPosition(100);
    bed.frames(1);
    EXPECT_EQ(editor->preview()->rotation, 7) << "the scroller stops at the last rotation";
    // Left counts from the limited rotation 7 and not from the scroller's larger request, so one
    // press is enough to see a change.
    key(kLeft);
    EXPECT_EQ(editor->preview()->rotation, 6);
}

} // namespace
