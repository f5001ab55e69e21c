// The entity editor's sprite preview, given a new sprite through the property
// bar, stands at the first entry of the sprite's "default" sequence, a
// key-frame code included.
#include <gtest/gtest.h>

#include "editor/toolbar/ToolBarParamChangedEvent.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/sprite/Sprite.h"
#include "halcyx/sprite/SpriteAnimation.h"
#include "sprite/WSpriteBox.h"
#include "tests/sprite/EntityEditorFixture.h"

namespace entityeditortest {
namespace {

class EntityPreviewStartTest : public EntityEditorFixture {};

TEST_F(EntityPreviewStartTest, ANewSpriteShowsItsDefaultSequenceFromPositionZero)
{
    // A sprite whose "default" sequence opens with a speed code, as the shipped sprites' sequences do.
    fs::create_directories(folder_ / "sprites");
    {
        auto sprite = makeRef<Sprite>(WideString("sprites/coded.spr"));
        auto animation = makeRef<SpriteAnimation>();
        animation->setName(String("stand"));
        animation->resize(3, 8);
        sprite->addAnimation(animation.get());
        const int16_t entries[] = {kyv::WSpriteBox::codeAnimRate, 66, 0, 1, 2};
        for (int32_t i = 0; i < 5; ++i)
            sprite->setSequenceFrame(i, entries[i], 0, WideString("default"));
        RefPtr<File> file = fileManager.open(WideString("sprites/coded.spr"), openWrite);
        ASSERT_TRUE(file);
        BOStream out(file.get(), true);
        ASSERT_TRUE(sprite->write(out));
    }
    editor->createEntity(WideString("Actor"));
    const int32_t index = row("Sprite");
    ASSERT_GE(index, 0);
    kyv::ToolBarParam value = editor->bar()->rows()[static_cast<size_t>(index)];
    value.spriteFile = WideString("sprites/coded.spr");
    editor->onParamChanged(kyv::ToolBarParamChangedEvent(nullptr, index, value, editor->bar()->rebuildCount()));
    const kyv::WSpriteBox& preview = *editor->preview();
    ASSERT_NE(preview.sprite(), nullptr);
    EXPECT_EQ(narrow(preview.sprite()->getName()), "sprites/coded.spr");
    EXPECT_EQ(preview.sequence(), 0);
    EXPECT_EQ(preview.position(), 0) << "the speed code itself";
}

} // namespace
} // namespace entityeditortest
