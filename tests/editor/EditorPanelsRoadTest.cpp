// What an author meets on the way through the editors: the speech editor's
// file dialog over the whole screen; a tile
// palette with nothing left of what was drawn before under it and its
// direction captions clear of their ticks; keys typed at a dialog that stop
// there instead of reaching the map.
#include <gtest/gtest.h>

#include "editor/WEditorTileWindow.h"
#include "editor/WSpeechSetup.h"
#include "editor/toolbar/ToolBarParamChangedEvent.h"
#include "editor/toolbar/WToolBar.h"
#include "halcyx/gui/WCheckBox.h"
#include "halcyx/gui/WPullDownList.h"
#include "halcyx/gui/WText.h"
#include "tests/editor/EditorFixture.h"

namespace editortest {
namespace {

using kyv::ToolBarParam;
using kyv::ToolBarParamChangedEvent;
using kyv::WToolBar;

class BarOwner : public halcyx::EventHandler {
public:
    void onChange(const ToolBarParamChangedEvent& e) { events.push_back(e); }
    std::vector<ToolBarParamChangedEvent> events;
};

class EditorPanelsRoadTest : public EditorFixture {
protected:
    // Whether the window lies wholly inside every one of its ancestors, so that none cuts it.
    static bool uncut(WWindow* window)
    {
        const Point at = window->getScreenPosition();
        for (WWindow* a = window->parent(); a && a->parent(); a = a->parent()) {
            const Point p = a->getScreenPosition();
            if (at.x < p.x || at.y < p.y || at.x + window->width() > p.x + a->width() ||
                at.y + window->height() > p.y + a->height())
                return false;
        }
        return true;
    }
    BarOwner owner;
};

TEST_F(EditorPanelsRoadTest, TheSpeechEditorsSaveAndLoadDialogsStandWholeOverTheScreen)
{
    auto* speech = new kyv::WSpeechSetup(screen);
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "Save" : "Load");
        std::vector<std::string> seen;
        onNextModal([&](WWindow* top) {
            auto* dialog = dynamic_cast<halcyx::WFileDialog*>(top);
            if (dialog == nullptr) {
                seen.push_back("<no dialog>");
                return;
            }
            seen.push_back(narrow(dialog->text()));
            seen.push_back(dialog->parent() == speech ? "inside the speech editor" : "over the screen");
            bool whole = uncut(dialog) && uncut(dialog->nameBox());
            for (WWindow* c = dialog->firstChild(); c; c = c->nextSibling())
                if (dynamic_cast<halcyx::WButton*>(c))
                    whole = whole && uncut(c);
            seen.push_back(whole ? "whole" : "cut"); // title, name box and buttons
            dialog->requestClose(halcyx::kExitCancel);
        });
        if (save)
            speech->onSave(halcyx::ButtonPressEvent(nullptr, Point{}));
        else
            speech->onLoad(halcyx::ButtonPressEvent(nullptr, Point{}));
        EXPECT_EQ(seen, (std::vector<std::string>{save ? "Save" : "Open", "over the screen", "whole"}));
        EXPECT_EQ(bed.manager().modalTop(), nullptr);
    }
    delete speech;
}

TEST_F(EditorPanelsRoadTest, EscapeLeavesTheSpeechEditorsSaveAndLoadDialogsOpen)
{
    auto* speech = new kyv::WSpeechSetup(screen);
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "Save" : "Load");
        std::string seen = "<no dialog>";
        onNextModal([&](WWindow* top) {
            if (dynamic_cast<halcyx::WFileDialog*>(top) == nullptr)
                return;
            seen = "open";
            // The dialog closes by its buttons only: after Escape it is still the one up.
            bed.input().key(keyCode("escape")).idle(3).then([&, top] {
                if (bed.manager().modalTop() != top)
                    return;
                seen = "still open after Escape";
                top->requestClose(halcyx::kExitCancel);
            });
        });
        if (save)
            speech->onSave(halcyx::ButtonPressEvent(nullptr, Point{}));
        else
            speech->onLoad(halcyx::ButtonPressEvent(nullptr, Point{}));
        bed.input().clear();
        EXPECT_EQ(seen, "still open after Escape");
        EXPECT_EQ(bed.manager().modalTop(), nullptr);
    }
    delete speech;
}

TEST_F(EditorPanelsRoadTest, KeysADialogLeavesDoNotReachTheMapBehindIt)
{
    using kyv::WEditorMain;
    constexpr uint8_t kF8 = 136;
    // With the keyboard the editor's, '7' sets the grid to 7 and F8 shows the level panel.
    const auto reset = [this] {
        editor->setMode(WEditorMain::TileMode);
        editor->setGridResolution(5);
    };
    const struct {
        const char* name;
        void (WEditorMain::*open)();
    } dialogs[] = {{"File > Open", &WEditorMain::openDocument}, {"File > New", &WEditorMain::newDocument}};
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        reset();
        std::string seen = "<no dialog>";
        onNextModal([&](WWindow* top) {
            seen = "open";
            // Neither dialog has a use for the two keys while none of its boxes is in edit.
            bed.input().key('7', '7').key(kF8).idle(2).then([&, top] {
                if (bed.manager().modalTop() == top)
                    top->requestClose(halcyx::kExitCancel);
                else
                    seen = "closed by the keys";
            });
        });
        (editor->*d.open)();
        bed.input().clear();
        EXPECT_EQ(seen, "open");
        EXPECT_EQ(map().snapStep(), 5) << "a digit typed at the dialog set the grid";
        EXPECT_EQ(editor->currentMode(), WEditorMain::TileMode) << "F8 at the dialog switched the panel";
    }
    // Once the dialog is gone the same keys reach the editor.
    reset();
    bed.input().key('7', '7').key(kF8);
    bed.play(2);
    EXPECT_EQ(map().snapStep(), 7);
    EXPECT_EQ(editor->currentMode(), WEditorMain::LevelMode);
}

TEST_F(EditorPanelsRoadTest, TheTilePaletteLeavesNothingOfWhatWasDrawnBeforeUnderIt)
{
    editor->setMode(kyv::WEditorMain::TileMode);
    bed.frames(1);
    WWindow* palette = editor->tilePanel();
    ASSERT_TRUE(palette != nullptr && palette->isVisible());
    // What stood on the screen before (the title screen's lettering, counts printed earlier).
    const Color32 stale{255, 0, 255, 255};
    bed.display().fill(stale);
    editor->invalidate();
    bed.frames(1);
    const Point at = palette->getScreenPosition();
    int32_t left = 0;
    for (int32_t y = 0; y < palette->height(); ++y)
        for (int32_t x = 0; x < palette->width(); ++x)
            if (const Color32 c = bed.display().pixel(at.x + x, at.y + y);
                c.r == stale.r && c.g == stale.g && c.b == stale.b)
                ++left;
    EXPECT_EQ(left, 0) << "stale pixels under the tile palette";
}

TEST_F(EditorPanelsRoadTest, TheTilePalettesDirectionCaptionsStandRightOfTheirTicksInsideTheirBoxes)
{
    kyv::WEditorTileWindow* palette = editor->tilePanel();
    const WWindow* group = palette->directionBox(0)->parent();
    std::vector<std::string> seen;
    int32_t previousRight = 0;
    for (int32_t i = 0; i < 6; ++i) {
        halcyx::WCheckBox* box = palette->directionBox(i);
        const halcyx::WText* caption = box->captionLabel();
        // Where the style puts the caption's text in the box.
        const int32_t textWidth = caption->labelFont()->measureString(caption->text()).width;
        int32_t left = caption->rect().left;
        if (caption->alignment() == halcyx::Style::AlignCenter)
            left += (caption->width() - textWidth) / 2;
        else if (caption->alignment() == halcyx::Style::AlignRight)
            left += caption->width() - textWidth;
        std::string verdict = narrow(caption->text());
        if (left <= 15)
            verdict += " over the tick";
        if (left + textWidth > box->width())
            verdict += " past its box";
        if (box->rect().left < previousRight)
            verdict += " over the box before";
        if (box->rect().right > group->width())
            verdict += " out of the row";
        seen.push_back(verdict);
        previousRight = box->rect().right;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"All", "N", "S", "E", "W", "None"}));
}

} // namespace
} // namespace editortest
