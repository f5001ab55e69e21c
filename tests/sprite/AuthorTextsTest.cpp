// The entity editor's texts as an author meets them on the built-in content:
// a weapon and a soldier opened with every group of the property bar open,
// no label cut or running under its control, and the Edit menu's Undo entry
// named after the last change as wide as the menu.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Language.h"
#include "editor/toolbar/ToolBarParamChangedEvent.h"
#include "editor/toolbar/WToolBar.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/world/World.h"
#include "halcyx/font/Font.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WListItem.h"
#include "halcyx/gui/WPullDown.h"
#include "halcyx/gui/WPullDownItem.h"
#include "halcyx/gui/WText.h"
#include "sprite/WEntityEditor.h"
#include "tests/common/ThemedControlsKit.h"
#include "tests/support/TestPaths.h"
#include "tests/support/window/TextFit.h"

namespace {

using namespace themedtest;
using kyv::World;

class AuthorTextsTest : public ThemedFixture {
protected:
    AuthorTextsTest()
    {
        fileManager.setSearchPath(WideString::fromUtf8(
            (windowtest::scratchUserFolder(folder_).string() + ";" + KYV_DATA_DIR + "/core").c_str()));
        kyv::language.load(WideString("locale"));
        windowtest::useStyleFileFonts(*style);
        windowtest::useStyleFileFonts(bed.style());
        kyv::registerEntityClasses();
        World::current = std::make_unique<World>();
        World::current->reset();
        editor = new kyv::WEntityEditor(screen, Rect{0, 0, 800, 600}, [] {});
    }
    ~AuthorTextsTest() override
    {
        delete editor;
        World::current.reset();
        fileManager.setSearchPath(WideString::fromUtf8(folder_.string().c_str()));
    }

    // Opens the built-in entity file from the editor's file list, every group of the bar open.
    void openEntity(const char* folder, const char* name)
    {
        editor->setFolder(WideString::fromUtf8((std::string(folder) + "/.ent").c_str()));
        editor->fillFileList();
        const auto& items = editor->fileList()->getItems();
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i]->text() == WideString(name))
                editor->fileList()->selectIndex(static_cast<int32_t>(i), false);
        editor->openSelectedFile();
        std::vector<WideString> groups;
        for (const kyv::ToolBarParam& row : editor->bar()->rows())
            if (row.kind == kyv::WToolBar::kGroup)
                groups.push_back(row.name);
        editor->bar()->expandGroups(groups);
        bed.frames(2);
    }
    // A row's label: the property's name and a colon.
    static bool isRowLabel(const WWindow& window)
    {
        const auto* label = dynamic_cast<const WText*>(&window);
        if (label == nullptr || !window.isVisible())
            return false;
        const std::string text = narrow(label->text());
        return text.size() > 1 && text.back() == ':';
    }
    // The row labels of the bar wider than their boxes.
    std::vector<std::string> rowLabelsCut()
    {
        std::vector<std::string> found;
        std::function<void(WWindow&)> walk = [&](WWindow& window) {
            for (WWindow* c = window.firstChild(); c; c = c->nextSibling()) {
                walk(*c);
                if (isRowLabel(*c))
                    if (std::string line = windowtest::labelOverflow(*static_cast<WText*>(c)); !line.empty())
                        found.push_back(line);
            }
        };
        walk(*editor->bar());
        return found;
    }
    // The row labels of the bar that run under a control of their row.
    std::vector<std::string> labelsUnderControls()
    {
        std::vector<std::string> found;
        std::function<void(WWindow&)> walk = [&](WWindow& window) {
            for (WWindow* c = window.firstChild(); c; c = c->nextSibling()) {
                walk(*c);
                auto* label = dynamic_cast<WText*>(c);
                if (!isRowLabel(*c))
                    continue;
                for (WWindow* other = window.firstChild(); other; other = other->nextSibling())
                    if (other != c && other->isVisible() && dynamic_cast<WText*>(other) == nullptr &&
                        !label->rect().intersected(other->rect()).isEmpty())
                        found.push_back(narrow(label->text()));
            }
        };
        walk(*editor->bar());
        return found;
    }

    kyv::WEntityEditor* editor = nullptr;
};

TEST_F(AuthorTextsTest, EveryPropertyLabelShowsWholeBesideOrAboveItsControl)
{
    const struct {
        const char* folder;
        const char* name;
    } files[] = {{"entities/weapons/pistols", "pistol9mm"}, {"entities/actors", "soldier_metal"}};
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        openEntity(file.folder, file.name);
        ASSERT_NE(editor->entity(), nullptr);
        ASSERT_GT(editor->bar()->rows().size(), 10u);
        EXPECT_EQ(windowtest::differences(rowLabelsCut(), {}), "");
        EXPECT_EQ(windowtest::differences(labelsUnderControls(), {}), "");
    }
}

// The Edit menu keeps the width it opens with, and every entry takes it, the undo entry named after a change
// as well, however long its caption runs beside its key.
TEST_F(AuthorTextsTest, TheUndoEntryNamedAfterAChangeTakesTheMenusWidth)
{
    openEntity("entities/weapons/pistols", "pistol9mm");
    const auto& rows = editor->bar()->rows();
    int32_t index = -1;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].name == WideString("Minimum Damage"))
            index = static_cast<int32_t>(i);
    ASSERT_GE(index, 0);
    kyv::ToolBarParam value = rows[static_cast<size_t>(index)];
    value.setInt(value.intValue() + 1);
    editor->onParamChanged(kyv::ToolBarParamChangedEvent(nullptr, index, value, editor->bar()->rebuildCount()));

    WButton* edit = nullptr;
    for (WWindow* c = editor->firstChild(); c; c = c->nextSibling())
        if (auto* b = dynamic_cast<WButton*>(c); b && narrow(b->text()) == "Edit")
            edit = b;
    ASSERT_NE(edit, nullptr);
    clickNow(edit);
    bed.frames(1);
    WPullDown* menu = nullptr;
    for (WWindow* c = editor->firstChild(); c; c = c->nextSibling())
        if (auto* m = dynamic_cast<WPullDown*>(c))
            menu = m;
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->width(), 260);
    std::vector<std::string> otherWidths;
    const WPullDownItem* undo = nullptr;
    for (WWindow* i = menu->firstChild(); i; i = i->nextSibling())
        if (auto* entry = dynamic_cast<WPullDownItem*>(i)) {
            if (narrow(entry->text()) == "Undo Minimum Damage Change")
                undo = entry;
            if (entry->width() != 252)
                otherWidths.push_back(narrow(entry->text()) + " " + std::to_string(entry->width()));
        }
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(windowtest::differences(otherWidths, {}), "");
    // The caption and its key together need more than the entry has: the case a wider menu would take.
    Font* font = bed.style().normalFont();
    ASSERT_NE(font, nullptr);
    EXPECT_GT(5 + font->measureString(undo->text()).width + font->measureString(undo->keyText()).width, 252 - 3);
}

} // namespace
