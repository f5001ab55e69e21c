// The labels an author reads in the world editor, dressed by the built-in
// content's fonts: the file browsers' titles clear of their buttons, and the
// Entity Edit panel's property labels inside the panel.
#include <string>
#include <vector>

#include "common/Language.h"
#include "editor/WEditorEditWindow.h"
#include "editor/toolbar/FileBrowsers.h"
#include "editor/toolbar/WToolBar.h"
#include "game/entity/EntityClassRegistry.h"
#include "halcyx/gui/WDialog.h"
#include "halcyx/gui/WText.h"
#include "tests/editor/EditorFixture.h"
#include "tests/support/TestPaths.h"
#include "tests/support/window/TextFit.h"

namespace editortest {
namespace {

using halcyx::Point;
using halcyx::Rect;

// Measures label texts in the fonts the content supplies and reports those that leave their room
// or run under a button. The constructor order matters: the search path comes first so that the
// language tables and fonts can be found, and the editor is then built again. One test opens file
// browsers directly; the other selects an actor and walks the rows of the edit panel. Both gather
// every misfit in a list and compare it with an empty one at the end, so a single run names them
// all.
class AuthorLabelsTest : public EditorFixture {
protected:
    AuthorLabelsTest()
    {
        // Two folders separated by a semicolon: the scratch user folder, then the core content.
        fileManager.setSearchPath(WideString::fromUtf8(
            (windowtest::scratchUserFolder(folder_).string() + ";" + KYV_DATA_DIR + "/core").c_str()));
        kyv::language.load(WideString("locale"));
        windowtest::useStyleFileFonts(*style);
        windowtest::useStyleFileFonts(bed.style());
        // The fixture's editor was made before the fonts were loaded, so it is replaced by one
        // built with them. The pointer is the fixture's own member and must always hold the
        // current editor.
        delete editor;
        editor = new kyv::WEditorMain(screen, nullptr);
    }
    // Leaves the search path on the fixture's folder alone, without the core content.
    ~AuthorLabelsTest() override { fileManager.setSearchPath(WideString::fromUtf8(folder_.string().c_str())); }

    // A label without a font of its own is measured in the normal font of the given style, so the
    // caller must pass the style the label is drawn with.
    static halcyx::Font* fontOf(const halcyx::WText& text, halcyx::Style& fallback)
    {
        return text.labelFont() != nullptr ? text.labelFont() : fallback.normalFont();
    }
    // The screen rectangle of a window.
    static Rect onScreen(const halcyx::WWindow& w)
    {
        const Point at = w.getScreenPosition();
        return Rect{at.x, at.y, at.x + w.width(), at.y + w.height()};
    }
    // The part of the screen every ancestor of the window leaves visible.
    static Rect visibleArea(const halcyx::WWindow& w)
    {
        Rect area = onScreen(w);
        for (const halcyx::WWindow* a = w.parent(); a != nullptr && a->parent() != nullptr; a = a->parent()) {
            const Rect r = onScreen(*a);
            area = Rect{std::max(area.left, r.left), std::max(area.top, r.top), std::min(area.right, r.right),
                        std::min(area.bottom, r.bottom)};
        }
        return area;
    }
};

TEST_F(AuthorLabelsTest, TheFileBrowsersTitlesStandClearOfTheirButtons)
{
    std::vector<std::string> covered;
    for (const auto& [title, filter] : {std::pair<const char*, const char*>{"choose entity", ".ent"},
                                        {"choose sprite", ".spr"}, {"choose mission", ".mis"}}) {
        auto* browser = new kyv::WFolderBrowserDialog(&bed.manager(), WideString(title), WideString("entities/"),
                                                      WideString("entities/"), WideString(filter));
        const halcyx::WText& text = *browser->titleText();
        EXPECT_EQ(narrow(text.text()), title);
        // The left and right columns the centred text really covers, which can be narrower or
        // wider than the label's rectangle; the button check below uses these columns, not the
        // rectangle.
        const auto drawn = windowtest::drawnColumns(fontOf(text, bed.style()), text.text(), text.rect(),
                                                    halcyx::Style::AlignCenter);
        if (drawn.first < text.rect().left || drawn.second > text.rect().right)
            covered.push_back(std::string(title) + ": wider than its room");
        for (halcyx::WWindow* c = browser->firstChild(); c != nullptr; c = c->nextSibling()) {
            auto* button = dynamic_cast<halcyx::WButton*>(c);
            if (button == nullptr)
                continue;
            const Rect& b = button->rect();
            // The rectangles overlap only when they do so in both directions. Edges that merely
            // touch are clear: a button starting at 100 beside text ending at 100 does not count.
            if (b.left < drawn.second && drawn.first < b.right && b.top < text.rect().bottom &&
                text.rect().top < b.bottom)
                covered.push_back(std::string(title) + ": under \"" + narrow(button->text()) + "\"");
        }
        // Each browser goes before the next is made, so they do not pile up under the same
        // manager.
        delete browser;
    }
    EXPECT_EQ(covered, std::vector<std::string>{});
}

TEST_F(AuthorLabelsTest, EntityEditsPropertyLabelsStayInsideThePanel)
{
    // An actor, the entity with the most rows, placed and selected.
    const kyv::Entity::ClassType* type =
        kyv::EntityClassRegistry::global().classAt(kyv::findEntityClass(WideString("Actor")));
    ASSERT_NE(type, nullptr);
    kyv::Entity* actor = type->create(true);
    actor->position = halcyx::Vector3(100.0f, 32.0f, 100.0f);
    actor->updateMapPlacement();
    // The selection is set before the mode is switched and the frames run, so the panel fills its
    // rows for this actor.
    kyv::selectedEntities = {actor->handle()};
    editor->setMode(kyv::WEditorMain::EntityEditMode);
    bed.frames(2);
    kyv::WToolBar* bar = editor->editPanel()->bar();
    // Guards against passing on a panel that stayed nearly empty; the label count near the end
    // does the same for the matching of names.
    ASSERT_GT(bar->rowCount(), 20);
    std::vector<std::string> groups;
    for (const kyv::ToolBarParam& row : bar->rows())
        if (row.kind == kyv::WToolBar::kGroup)
            groups.push_back(narrow(row.name));
    std::vector<WideString> names;
    for (const std::string& g : groups)
        names.push_back(WideString(g.c_str()));
    // All groups are opened, so that labels inside collapsed ones are measured too, and two more
    // frames let the layout settle before positions are read.
    bar->expandGroups(names);
    bed.frames(2);
    std::vector<std::string> cut;
    int32_t labels = 0;
    for (int32_t i = 0; i < bar->rowCount(); ++i) {
        halcyx::WWindow* control = bar->rowControl(i);
        const int32_t kind = bar->rows()[static_cast<size_t>(i)].kind;
        if (control == nullptr || kind == kyv::WToolBar::kGroup || kind == kyv::WToolBar::kHeader)
            continue;
        // The row's label is the text of the row's name just before its control.
        for (halcyx::WWindow* c = control->parent()->firstChild(); c != nullptr; c = c->nextSibling()) {
            auto* label = dynamic_cast<halcyx::WText*>(c);
            // A label is recognised by its text, the row's name with a colon. A row whose label is
            // written differently is passed over silently, which is why labels are counted.
            if (label == nullptr || label->text() != bar->rows()[static_cast<size_t>(i)].name + WideString(":"))
                continue;
            ++labels;
            const int32_t width = windowtest::drawnWidth(fontOf(*label, *style), label->text());
            const Rect at = onScreen(*label);
            // The panel's own edge, not the bar's scrolling, is what cuts the label.
            const Rect panel = onScreen(*editor->editPanel());
            const Rect groupArea = onScreen(*label->parent());
            // The nearer of the two right edges is the limit. With a label at 10, a text 120 wide
            // and a limit of 125, the end at 130 is reported against a room of 115.
            const int32_t right = std::min(panel.right, groupArea.right);
            if (at.left + width > right)
                cut.push_back(windowtest::overflowLine("label", label->text(), width, right - at.left));
            break;
        }
    }
    EXPECT_GT(labels, 20);
    EXPECT_EQ(windowtest::differences(cut, {}), "");
    // The selection is global, so it is emptied before the actor goes; otherwise it would still
    // hold the handle of a destroyed entity.
    kyv::selectedEntities.clear();
    actor->destroy();
}

} // namespace
} // namespace editortest
