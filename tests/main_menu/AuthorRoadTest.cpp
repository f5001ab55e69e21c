// The author's road through the front end: the entity editor stands in the
// front end's screen holder as the game starts it, and its character screens
// (Make, Level and the Edit menu's four) come back to it, cancelled or done;
// the picture converter says what came of its work.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "game/entity/Entity.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/gui/character/WCharacter.h"
#include "halcyx/event/EventManager.h"
#include "halcyx/event/InputEvents.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WEditBox.h"
#include "halcyx/gui/WFileDialog.h"
#include "halcyx/gui/WListItem.h"
#include "halcyx/gui/WMessageBox.h"
#include "halcyx/gui/WPullDown.h"
#include "halcyx/undo/UndoStack.h"
#include "halcyx/window/ExitCode.h"
#include "halcyx/window/WindowEvent.h"
#include "sprite/WEntityEditor.h"
#include "tests/main_menu/MenuTestSupport.h"

namespace menutest {
namespace {

class AuthorRoadTest : public FrontEndTest {
protected:
    AuthorRoadTest()
    {
        registerEntityClasses();
        // The program sets the starter at start-up, as here.
        WMainMenu::entityEditorStarter = [](WWindow* parent, const Rect& area, std::function<void()> closer) {
            new WEntityEditor(parent, area, std::move(closer));
        };
        startFrontEnd();
    }
    ~AuthorRoadTest() override { WMainMenu::entityEditorStarter = nullptr; }

    static void clickNow(WWindow* window)
    {
        const Point at = window->getScreenPosition();
        const Point middle{at.x + window->width() / 2, at.y + window->height() / 2};
        eventManager.sendEvent(MouseMoveEvent(middle, 0, 0));
        eventManager.sendEvent(MousePressEvent(middle, kMouseLeft, 0, 0));
        eventManager.sendEvent(MouseReleaseEvent(middle, kMouseLeft, 0, 0));
    }
    // The window's child button with the caption.
    static WButton* button(WWindow* window, const char* caption)
    {
        for (WWindow* c = window->firstChild(); c; c = c->nextSibling())
            if (auto* b = dynamic_cast<WButton*>(c); b && narrow(b->text()) == caption)
                return b;
        return nullptr;
    }
    // The entry with the caption of the pull-down menu open in the window.
    static WListItem* menuEntry(WWindow* window, const char* caption)
    {
        for (WWindow* c = window->firstChild(); c; c = c->nextSibling())
            if (auto* pullDown = dynamic_cast<WPullDown*>(c))
                for (WWindow* i = pullDown->firstChild(); i; i = i->nextSibling())
                    if (auto* item = dynamic_cast<WListItem*>(i); item && narrow(item->text()) == caption)
                        return item;
        return nullptr;
    }
    // At one of the next polls with a character screen on top: notes where it stands and closes it with the code.
    void closeScreen(int32_t code, int32_t tries = 20)
    {
        bed.input().idle(1).then([this, code, tries] {
            auto* screen = dynamic_cast<kyv::WCharacter*>(bed.manager().modalTop());
            if (screen == nullptr && tries > 1) {
                closeScreen(code, tries - 1);
                return;
            }
            seen = screen == nullptr                ? "no screen"
                : screen->parent() == menuManager   ? "screen in the holder"
                : !centred(*screen)                 ? "screen off the middle"
                                                    : "screen";
            if (screen != nullptr)
                screen->requestClose(code);
        });
    }
    // The screen stands in the middle of the window it opened over: nothing left bare below it.
    static bool centred(const WWindow& screen)
    {
        const WWindow* over = screen.parent();
        const Rect& r = screen.rect();
        return over != nullptr && r.left >= 0 && r.top >= 0 && r.right <= over->width() &&
            r.bottom <= over->height() && std::abs(r.top - (over->height() - r.bottom)) <= 1;
    }
    // At one of the next polls with a message box on top: notes its text and presses the key on it.
    void answerBox(uint8_t key, int32_t tries = 20)
    {
        bed.input().idle(1).then([this, key, tries] {
            auto* box = dynamic_cast<WMessageBox*>(bed.manager().modalTop());
            if (box == nullptr && tries > 1) {
                answerBox(key, tries - 1);
                return;
            }
            if (box == nullptr)
                return;
            seen = listText(box->textList());
            bed.input().key(key, key == 11 ? 0 : static_cast<uint8_t>(key + 'a' - 'A')).idle(2);
        });
    }
    // The entity editor the holder shows, or null.
    WEntityEditor* shownEditor() const
    {
        auto* editor = dynamic_cast<WEntityEditor*>(menuManager->firstChild());
        return editor != nullptr && !editor->isClosing() && editor->nextSibling() == nullptr ? editor : nullptr;
    }

    std::string seen;
};

TEST_F(AuthorRoadTest, TheCharacterScreensComeBackToTheEntityEditor)
{
    auto* title = dynamic_cast<WMainMenu*>(menuManager->firstChild());
    ASSERT_NE(title, nullptr);
    title->startEntityEditor(WindowEvent(nullptr));
    bed.frames(1);
    WEntityEditor* editor = shownEditor();
    ASSERT_NE(editor, nullptr);
    editor->createEntity(WideString("Actor"));
    ASSERT_NE(editor->entity(), nullptr);

    const struct {
        const char* button;
        const char* entry; // null: the button itself
        int32_t answer;
    } commands[] = {
        {"Make", nullptr, kExitCancel},
        {"Make", nullptr, kExitOk},
        {"Level", nullptr, kExitCancel},
        {"Edit", "Edit Character Stat/Trait ...", kExitOk},
        {"Edit", "Cheat Character Skill/Perk ...", kExitCancel},
    };
    for (const auto& command : commands) {
        const std::string name = std::string(command.button) + " " + (command.entry ? command.entry : "") +
            (command.answer == kExitOk ? " done" : " cancelled");
        seen.clear();
        closeScreen(command.answer);
        clickNow(button(editor, command.button));
        bed.frames(1);
        if (command.entry != nullptr) {
            WListItem* entry = menuEntry(editor, command.entry);
            ASSERT_NE(entry, nullptr) << name;
            clickNow(entry);
            bed.frames(1);
        }
        bed.frames(2);
        bed.manager().deleteClosedWindows();
        EXPECT_EQ(seen, "screen") << name;
        ASSERT_EQ(shownEditor(), editor) << name << ": the editor stays shown";
        EXPECT_EQ(editor->entity() != nullptr, true) << name;
        if (command.answer == kExitOk) {
            EXPECT_TRUE(editor->undoStack().isModified()) << name;
        }
    }
    // The editor still answers its keys: Ctrl+Q on the changed entity asks first; Cancel (C) on the question
    // keeps the editor, No leaves it for the title screen.
    for (const uint8_t answer : {uint8_t('C'), uint8_t('N')}) {
        seen.clear();
        bed.input().key('Q', 0, kModCtrl);
        answerBox(answer);
        bed.play(3);
        bed.manager().deleteClosedWindows();
        EXPECT_EQ(seen, "Save Changes?") << int(answer);
        if (answer == 'C') {
            EXPECT_EQ(shownEditor(), editor) << "Cancel on the question keeps the editor";
        }
    }
    EXPECT_EQ(screenKind(), "main");
}

// The picture converter opens no box: a picture it cannot read is one warning in the log.
TEST_F(AuthorRoadTest, ThePictureConverterReportsAFailureOnTheWarningChannelOnly)
{
    writeFile("pics/broken.png", std::string("\x89PNG\r\n\x1a\nnot a picture", 21));
    auto* title = dynamic_cast<WMainMenu*>(menuManager->firstChild());
    ASSERT_NE(title, nullptr);
    bool boxShown = false;
    bed.input().idle(2).then([this] {
        if (auto* dialog = dynamic_cast<WFileDialog*>(bed.manager().modalTop())) {
            dialog->nameBox()->setText(wide((folder / "pics/broken.png").string()));
            for (WWindow* c = dialog->firstChild(); c; c = c->nextSibling())
                if (auto* b = dynamic_cast<WButton*>(c); b && narrow(b->text()) == "Open")
                    clickNow(b);
        }
    });
    bed.input().idle(3).then([&] {
        if (auto* box = dynamic_cast<WMessageBox*>(bed.manager().modalTop())) {
            boxShown = true;
            box->requestClose(1);
        }
    });
    halcyx::test::WarningCapture warnings;
    title->convertPngToZar(WindowEvent(nullptr));
    bed.play(3);
    EXPECT_FALSE(boxShown);
    size_t reports = 0;
    for (const std::string& line : warnings.all())
        reports += line.find("Couldn't open png") != std::string::npos;
    EXPECT_EQ(reports, 1u);
    EXPECT_FALSE(fs::exists(folder / "pics/broken.zar"));
}

} // namespace
} // namespace menutest
