// What the sprite editor shows an author: the header fields of a new sprite
// with their values in view, a just-read sprite whose first sequence opens
// with a key-frame code at that code, and the ground grid under the figure
// after a walk has played for a long while.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "halcyx/format/BOStream.h"
#include "halcyx/gui/WIntBox.h"
#include "sprite/WSpriteBox.h"
#include "sprite/WSpriteEditor.h"
#include "tests/common/ThemedControlsKit.h"

namespace {

using namespace themedtest;
using kyv::WSpriteBox;
using kyv::WSpriteEditor;

class SpriteEditorViewTest : public ThemedFixture {
protected:
    SpriteEditorViewTest()
    {
        fs::create_directories(folder_ / "sprites");
        editor = new WSpriteEditor(screen, Rect{0, 0, 800, 600}, [] {});
    }
    ~SpriteEditorViewTest() override { delete editor; }

    // Writes and reads a sprite of one animation (3 frames, 8 rotations) whose first sequence, "walk", opens
    // with a speed code as the shipped sprites' sequences do: Anim Rate 66, then frames 0, 1, 2 of one unit
    // each.
    void readWalk()
    {
        auto sprite = makeRef<Sprite>(WideString("sprites/walk.spr"));
        auto animation = makeRef<SpriteAnimation>();
        animation->setName(String("walkanim"));
        animation->resize(3, 8);
        sprite->addAnimation(animation.get());
        const int16_t entries[] = {WSpriteBox::codeAnimRate, 66, 0, 1, 2};
        for (int32_t i = 0; i < 5; ++i) {
            sprite->setSequenceFrame(i, entries[i], 0, WideString("walk"));
            sprite->setFrameValue(0, i, entries[i] >= 0 && i > 1 ? 1.0f : 0.0f);
        }
        {
            RefPtr<File> file = fileManager.open(WideString("sprites/walk.spr"), openWrite);
            ASSERT_TRUE(file);
            BOStream out(file.get(), true);
            ASSERT_TRUE(sprite->write(out));
        }
        editor->setOpenPath(WideString("sprites/walk.spr"));
        ASSERT_TRUE(editor->readFile());
    }
    // Grid and box lines drawn across the preview in the next frame.
    int32_t previewLines()
    {
        editor->invalidate();
        const Point at = editor->preview()->getScreenPosition();
        const Rect area{at.x, at.y, at.x + editor->preview()->width(), at.y + editor->preview()->height()};
        int32_t count = 0;
        for (const DrawOp& op : drawFrames()->named("line"))
            if (!op.rect.intersected(area).isEmpty())
                ++count;
        return count;
    }

    WSpriteEditor* editor = nullptr;
};

TEST_F(SpriteEditorViewTest, ANewSpritesHeaderFieldsShowTheirValuesInsideTheBoxes)
{
    // The three bounding-box fields (1 each) and the two foot fields (0 each) of a new sprite.
    std::vector<WIntBox*> fields;
    for (int32_t i = 0; i < 3; ++i)
        fields.push_back(editor->boxField(i));
    for (WWindow* c = editor->firstChild(); c; c = c->nextSibling())
        if (auto* box = dynamic_cast<WIntBox*>(c); box && std::find(fields.begin(), fields.end(), box) == fields.end())
            fields.push_back(box);
    ASSERT_EQ(fields.size(), 5u);
    std::vector<std::string> shown;
    for (WIntBox* field : fields) {
        // Where the text lies between the box's inner edges (the test font's letters are 6 pixels wide).
        const int32_t left = field->scrollX() + WEditBox::kTextMargin;
        const int32_t right = left + 6 * static_cast<int32_t>(field->text().length());
        const bool inside = left >= WEditBox::kTextMargin && right <= field->width() - WEditBox::kTextMargin;
        shown.push_back(narrow(field->text()) + (inside ? " in view" : " at " + std::to_string(left)));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"1 in view", "1 in view", "1 in view", "0 in view", "0 in view"}));
}

TEST_F(SpriteEditorViewTest, AJustReadSpriteStandsAtTheFirstEntryOfItsFirstSequenceEvenWhenThatIsACode)
{
    readWalk();
    const WSpriteBox* preview = editor->preview();
    EXPECT_EQ(preview->sequence(), 0);
    EXPECT_EQ(preview->position(), 0) << "the speed code itself";
    EXPECT_EQ(editor->frameList()->getSelectedIndex(), 0) << "the frame list marks the entry the preview stands at";
}

TEST_F(SpriteEditorViewTest, AfterALongPlayAndStopTheGroundGridStaysInThePreview)
{
    readWalk();
    editor->preview()->rotation = 2; // walking along x
    editor->preview()->loop = true;
    const int32_t before = previewLines();
    ASSERT_GT(before, 82) << "the grid's 82 lines and the bounding box";
    editor->play();
    for (int32_t i = 0; i < 90; ++i) {
        bed.clock().advance(WSpriteBox::defaultInterval + 1);
        bed.frames(1);
    }
    editor->stop();
    // Two units for every three steps: the offset itself keeps growing as the steps say.
    EXPECT_LE(editor->preview()->groundOffset().x, -50.0f);
    EXPECT_EQ(previewLines(), before) << "every grid line still crosses the preview";
}

} // namespace
