// The asset editors on the built-in content: Make in the entity editor shows
// a new actor as it is, Cancel changes nothing and Done keeps what the screen
// gave it (the name given there is its custom name); the sprite editor's
// Sequence Name prompt stands inside its box.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "common/Language.h"
#include "game/core/GameData.h"
#include "game/core/Traits.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/gui/character/WCharacter.h"
#include "game/world/World.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WEditBox.h"
#include "halcyx/gui/WInputBox.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/gui/FormattedText.h"
#include "halcyx/sprite/Sprite.h"
#include "halcyx/sprite/SpriteAnimation.h"
#include "halcyx/file/FileManager.h"
#include "sprite/WEntityEditor.h"
#include "sprite/WSpriteEditor.h"
#include "tests/common/ThemedControlsKit.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPaths.h"
#include "tests/support/window/TextFit.h"

namespace {

using namespace themedtest;
using kyv::World;

// Opens an entity editor over the built-in content and gives the tests a way to act on a dialog
// that a click or call opens. A test first queues its action with onModal() and then triggers the
// dialog, since the call that opens it returns only once the dialog has closed.
class AuthorMakeTest : public ThemedFixture {
protected:
    AuthorMakeTest()
    {
        // Made in advance so that the user folder has a place for entities before the editor
        // opens.
        fs::create_directories(windowtest::scratchUserFolder(folder_) / "entities");
        fileManager.setSearchPath(WideString::fromUtf8(
            (windowtest::scratchUserFolder(folder_).string() + ";" + KYV_DATA_DIR + "/core").c_str()));
        kyv::language.load(WideString("locale"));
        EXPECT_TRUE(kyv::gameData.load());
        kyv::registerEntityClasses();
        World::current = std::make_unique<World>();
        World::current->reset();
        editor = new kyv::WEntityEditor(screen, Rect{0, 0, 800, 600}, [] {});
    }
    ~AuthorMakeTest() override
    {
        // The editor goes first, while the world that was current during its life still exists.
        delete editor;
        World::current.reset();
        fileManager.setSearchPath(WideString::fromUtf8(folder_.string().c_str()));
    }
    // At the next poll with a modal window up, hands it to the action.
    void onModal(std::function<void(WWindow*)> action, int32_t tries = 20)
    {
        // Waits one poll and looks for a modal window, queueing itself again with one try less if
        // there is none. After the last try it gives up silently, so each test must check for
        // itself that its action ran.
        bed.input().idle(1).then([this, action, tries] {
            WWindow* top = bed.manager().modalTop();
            if (top == nullptr && tries > 1) {
                onModal(action, tries - 1);
                return;
            }
            if (top != nullptr)
                action(top);
        });
    }
    void pressMake()
    {
        // Looks at the editor's direct children only and takes the first button with this text.
        // Finding none is reported as a failure, not skipped.
        for (WWindow* c = editor->firstChild(); c; c = c->nextSibling())
            if (auto* b = dynamic_cast<halcyx::WButton*>(c); b && b->text() == WideString("Make")) {
                clickNow(b);
                bed.frames(1);
                return;
            }
        ADD_FAILURE() << "no Make button";
    }
    // Null when the editor holds no entity or one that is not an actor. It is asked anew at each
    // use, so no pointer is kept across a dialog.
    kyv::Actor* actor() { return dynamic_cast<kyv::Actor*>(editor->entity()); }
    kyv::WEntityEditor* editor = nullptr;
};

TEST_F(AuthorMakeTest, MakeShowsTheActorAsItIsAndDoneKeepsWhatTheScreenGaveIt)
{
    editor->createEntity(WideString("Actor"));
    ASSERT_NE(actor(), nullptr);
    const kyv::Attributes& base = actor()->attributeBlocks().base;
    const int32_t race = base.traits.values[kyv::Traits::Race];
    // Makes the zeros checked below meaningful: with an unread race table, the race's start could
    // be zero too, and the test could not tell the two cases apart.
    ASSERT_GT(kyv::gameData.getRaceBaseStats(race).starting.value(kyv::Stats::Strength), 1) << "the race table is read";

    // Cancel has to come first. Done leaves the undo stack modified, so a Cancel after it could no
    // longer be seen to change nothing.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "Done" : "Cancel");
        bool shown = false;
        onModal([&](WWindow* top) {
            // This local hides the fixture's screen. The assertion after it leaves only the
            // lambda, so a wrong window shows up again as "shown" staying false.
            auto* screen = dynamic_cast<kyv::WCharacter*>(top);
            ASSERT_NE(screen, nullptr);
            shown = true;
            // The new actor's statistics as the class made them, not its race's start.
            const kyv::Attributes& open = actor()->attributeBlocks().base;
            for (int32_t i = 0; i < kyv::Stats::Count; ++i)
                EXPECT_EQ(open.stats.value(i), 0) << kyv::Stats::names.name(i);
            if (ok) {
                // The name is applied while the screen is still open, and only in the round that
                // ends with Done.
                EXPECT_TRUE(screen->applyName(WideString("Rook")));
            }
            // Closing the screen is what lets the press of Make return.
            screen->requestClose(ok ? halcyx::kExitOk : halcyx::kExitCancel);
        });
        pressMake();
        EXPECT_TRUE(shown);
        // Strength stays 0 in both rounds, so not even Done fills in the race's starting value.
        EXPECT_EQ(actor()->attributeBlocks().base.stats.value(kyv::Stats::Strength), 0);
        EXPECT_EQ(editor->undoStack().isModified(), ok) << "Done counts as a change that cannot be undone";
    }
    // The two names are separate: the screen sets the custom name and leaves the display name
    // empty.
    EXPECT_EQ(narrow(actor()->getCustomName()), "Rook") << "the name given on the screen";
    EXPECT_TRUE(actor()->getDisplayName().isEmpty()) << "the entity's own name is the property bar's";
}

TEST_F(AuthorMakeTest, TheSpriteEditorsSequenceNamePromptStandsInsideItsBox)
{
    // A sprite of one animation, as an import leaves it.
    const fs::path user = windowtest::scratchUserFolder(folder_);
    // The folder must exist before the sprite file is opened for writing in it.
    fs::create_directories(user / "sprites");
    {
        auto sprite = halcyx::makeRef<halcyx::Sprite>(WideString("sprites/one.spr"));
        auto animation = halcyx::makeRef<halcyx::SpriteAnimation>();
        animation->setName(halcyx::String("walkanim"));
        animation->resize(3, 8);
        sprite->addAnimation(animation.get());
        // File and stream live in this inner block, so both are closed before the editor reads the
        // sprite back.
        halcyx::RefPtr<halcyx::File> file = fileManager.open(WideString("sprites/one.spr"), halcyx::openWrite);
        ASSERT_TRUE(file);
        halcyx::BOStream out(file.get(), true);
        ASSERT_TRUE(sprite->write(out));
    }
    auto* sprites = new kyv::WSpriteEditor(screen, Rect{0, 0, 800, 600}, [] {});
    sprites->setOpenPath(WideString("sprites/one.spr"));
    ASSERT_TRUE(sprites->readFile());
    // The new sequence belongs to an animation, so the only one is selected before it is asked
    // for.
    sprites->animationList()->selectIndex(0, true);
    // Filled inside the dialog's action and compared at the end. If no prompt appears it stays
    // empty and the comparison fails.
    std::vector<std::string> seen;
    onModal([&](WWindow* top) {
        auto* box = dynamic_cast<halcyx::WInputBox*>(top);
        ASSERT_NE(box, nullptr);
        const halcyx::WTextList& prompt = *box->promptList();
        // A prompt without lines is recorded as an empty text, which avoids indexing an empty list
        // and still fails the comparison.
        seen.push_back(narrow(prompt.formattedText().lines().empty() ? WideString()
                                                                      : prompt.formattedText().lines()[0].text));
        // Clear of the dialog's two-pixel frame and of the entry box below it.
        const Rect r = prompt.rect();
        // The frame takes 2 pixels, and 2 more are kept free, hence 4 on each side. In a box 300
        // wide the prompt may reach from 4 to 296.
        EXPECT_GE(r.left, 4);
        EXPECT_LE(r.right, box->width() - 4);
        EXPECT_LE(r.bottom, box->entryBox()->rect().top);
        // Cancelling ends the prompt without a name, so addSequence() can return.
        box->requestClose(halcyx::kExitCancel);
    });
    sprites->addSequence();
    EXPECT_EQ(seen, std::vector<std::string>{"Sequence Name"});
    delete sprites;
}

} // namespace
