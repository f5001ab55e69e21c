// The sprite editor: a fresh read counts as modified and asks before
// closing, Save without changes writes nothing, a file that does not read
// leaves the sprite as it was, Page Up and Page Down over the sequences,
// "Slow" delaying only the first step, and header values kept to 8 bits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "halcyx/file/FileManager.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/gui/FormattedText.h"
#include "halcyx/gui/WIntBox.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WMessageBox.h"
#include "halcyx/gui/WTextList.h"
#include "sprite/WSpriteBox.h"
#include "sprite/WSpriteEditor.h"
#include "tests/common/ThemedControlsKit.h"
#include "tests/support/TestFiles.h"

namespace {

using namespace themedtest;
using kyv::WSpriteEditor;

constexpr uint8_t kPageUp = 28;
constexpr uint8_t kPageDown = 29;

class SpriteEditorTest : public ThemedFixture {
protected:
    SpriteEditorTest()
    {
        fs::create_directories(folder_ / "sprites");
        editor = new WSpriteEditor(screen, Rect{0, 0, 800, 600}, [this] { ++closed; });
    }
    ~SpriteEditorTest() override { delete editor; }

    // A sprite of one animation (3 frames, 8 rotations) and the sequences "walk" and "run".
    void writeSprite(const std::string& path)
    {
        auto sprite = makeRef<Sprite>(WideString(path.c_str()));
        auto animation = makeRef<SpriteAnimation>();
        animation->setName(String("walkanim"));
        animation->resize(3, 8);
        sprite->addAnimation(animation.get());
        for (const char* name : {"walk", "run"})
            for (int32_t i = 0; i < 3; ++i)
                sprite->setSequenceFrame(i, static_cast<int16_t>(i), 0, WideString(name));
        RefPtr<File> file = fileManager.open(WideString(path.c_str()), openWrite);
        ASSERT_TRUE(file);
        BOStream out(file.get(), true);
        ASSERT_TRUE(sprite->write(out));
    }
    // Notes the next box's text and answers it with a button (its position).
    void answerBox(int32_t button)
    {
        bed.input().idle(1).then([this, button] {
            if (auto* box = dynamic_cast<WMessageBox*>(bed.manager().modalTop())) {
                std::string text;
                for (const FormattedLine& line : box->textList()->formattedText().lines())
                    text += narrow(line.text);
                seen.push_back(text.substr(text.find('>') + 1));
                box->requestClose(button);
            }
        });
    }
    void key(uint8_t code) { editor->onKeyPress(code, 0, 0); }

    WSpriteEditor* editor = nullptr;
    int32_t closed = 0;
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
    fs::remove(folder_ / "sprites/a.spr");
    EXPECT_FALSE(editor->modified());
    EXPECT_TRUE(editor->saveCommand(false));
    EXPECT_FALSE(fs::exists(folder_ / "sprites/a.spr")) << "nothing to save, nothing written";

    halcyx::test::writeBytes(folder_ / "sprites/bad.spr", "<sprite>\x04broken");
    halcyx::Sprite* before = editor->sprite();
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
    bed.clock().advance(WSpriteEditor::slowPeriod + 1);
    bed.frames(1);
    EXPECT_EQ(editor->preview()->position(), 1);
    EXPECT_EQ(editor->frameTimer().period(), kyv::WSpriteBox::defaultInterval);
    editor->stop();
    EXPECT_FALSE(editor->frameTimer().isRunning());
}

TEST_F(SpriteEditorTest, ABoundingBoxValueKeepsItsLowEightBits)
{
    editor->boxField(0)->setValue(300);
    editor->applyHeaderFields();
    EXPECT_TRUE(editor->modified());
    EXPECT_EQ(editor->sprite()->boundingBox()[0], 44);
    editor->showHeaderFields();
    EXPECT_EQ(editor->boxField(0)->getValue(), 44);
}

} // namespace
