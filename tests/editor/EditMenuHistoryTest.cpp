// The world editor's history as an author meets it through the menus: the
// Tools menu's rebuilds of the occlusion and group data keep the undo
// history and leave a saved mission unmodified; the Edit menu's undo options
// tell an author who types a buffer size beyond what the history can hold
// the largest it holds, and store that only when he takes it with Ok.
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

#include "halcyx/gui/WIntBox.h"
#include "halcyx/gui/WMessageBox.h"
#include "halcyx/gui/WPullDown.h"
#include "halcyx/gui/WPullDownItem.h"
#include "halcyx/gui/WUndoOptionsDialog.h"
#include "tests/editor/EditorFixture.h"

namespace editortest {
namespace {

using halcyx::Integer3;

class EditMenuHistoryTest : public EditorFixture {
protected:
    EditMenuHistoryTest() { std::filesystem::create_directories(folder_ / "missions"); }

    // The rows of the Edit and Tools menus (the menus open at y 22; rows of 18, separators of 8).
    static constexpr int32_t kUndoOptionsRow = 111;
    static constexpr int32_t kOcclusionRow = 31;
    static constexpr int32_t kGroupsRow = 49;

    void editMenu(int32_t y) { bed.input().click(Point{85, 10}).idle(2).move(Point{110, y}).click(Point{110, y}).idle(2); }
    void toolsMenu(int32_t y) { bed.input().click(Point{185, 10}).idle(2).move(Point{210, y}).click(Point{210, y}).idle(2); }
    // The Edit menu's first entry as it reads when the menu opens; the menu closes again.
    std::string undoCaption()
    {
        bed.input().click(Point{85, 10}).idle(2);
        bed.play(1);
        std::string caption = "<no menu>";
        if (auto* menu = dynamic_cast<halcyx::WPullDown*>(editor->lastChild()))
            for (WWindow* c = menu->firstChild(); c; c = c->nextSibling())
                if (auto* item = dynamic_cast<halcyx::WPullDownItem*>(c)) {
                    caption = narrow(item->text());
                    break;
                }
        bed.input().key(keyCode("escape")).idle(2);
        bed.play(1);
        return caption;
    }
    // Opens Undo Options from the Edit menu, types the buffer size into its box and presses Ok.
    void setBufferSize(const std::string& kilobytes)
    {
        editMenu(kUndoOptionsRow);
        onNextModal([this, kilobytes](WWindow* top) {
            auto* dialog = dynamic_cast<halcyx::WUndoOptionsDialog*>(top);
            if (dialog == nullptr) {
                boxes.push_back("<no dialog>");
                return;
            }
            const Point box = dialog->bufferBox()->getScreenPosition();
            bed.input().click(Point{box.x + 4, box.y + 4}).key(keyCode("end"));
            for (int32_t i = 0; i < 12; ++i)
                bed.input().key(keyCode("back"));
            for (char digit : kilobytes)
                bed.input().key(static_cast<uint8_t>(digit), static_cast<uint8_t>(digit));
            bed.input().key(keyCode("return")).idle(1);
            for (WWindow* c = dialog->firstChild(); c; c = c->nextSibling())
                if (auto* button = dynamic_cast<halcyx::WButton*>(c); button && narrow(button->text()) == "Ok") {
                    const Point ok = button->getScreenPosition();
                    bed.input().click(Point{ok.x + 4, ok.y + 4}).idle(2);
                    // A box that tells something is read and answered with Return; the dialog, when it stays
                    // open, shows what it keeps and is taken with Ok again.
                    bed.input().then([this, dialog, ok] {
                        auto* box = dynamic_cast<halcyx::WMessageBox*>(bed.manager().modalTop());
                        if (box == nullptr)
                            return;
                        boxes.push_back(narrow(box->text()) + ": " + menutest::listText(box->textList()));
                        bed.input().key(keyCode("return")).idle(2).then([this, dialog, ok] {
                            if (bed.manager().modalTop() != dialog)
                                return;
                            kept = dialog->bufferBox()->getValue();
                            bed.input().click(Point{ok.x + 4, ok.y + 4}).idle(2);
                        });
                    });
                }
        });
        bed.play(40);
    }
    int32_t kept = -99; // what the dialog showed after telling, -99 when it told nothing
    // The buffer size the dialog shows when it opens; it is cancelled.
    int32_t shownBufferSize()
    {
        int32_t shown = -99;
        editMenu(kUndoOptionsRow);
        onNextModal([&shown](WWindow* top) {
            if (auto* dialog = dynamic_cast<halcyx::WUndoOptionsDialog*>(top)) {
                shown = dialog->bufferBox()->getValue();
                dialog->onCancel(halcyx::ButtonPressEvent(nullptr, Point{}));
            }
        });
        bed.play(10);
        return shown;
    }
};

TEST_F(EditMenuHistoryTest, NewOcclusionAndGroupDataKeepTheHistoryAndTheSavedState)
{
    const uint16_t floor = addTile("floor_h");
    for (int32_t row : {kOcclusionRow, kGroupsRow}) {
        SCOPED_TRACE(row);
        place(floor, Integer3(60, 127, 60));
        place(floor, Integer3(72, 127, 60));
        ASSERT_TRUE(editor->writeTo(WideString("missions/kept.mis")));
        const int32_t steps = stack().count(); // the two placings and what the save did
        const std::string last = "Undo " + narrow(stack().undoDescription());
        ASSERT_EQ(undoCaption(), last);
        toolsMenu(row);
        answerBox("Yes");
        bed.play(10);
        EXPECT_EQ(boxes.back(), "Warning this is really slow!");
        EXPECT_FALSE(stack().isModified()) << "a rebuild is no edit of the mission";
        EXPECT_EQ(stack().count(), steps);
        EXPECT_EQ(undoCaption(), last) << "the Edit menu still offers the last step";
        // Ctrl+Z walks back through the history: the second tile goes, then the first.
        for (int32_t i = 1; i < steps; ++i)
            bed.input().key('Z', 'z', halcyx::kModCtrl).idle(1);
        bed.play(2);
        EXPECT_EQ(tiles().size(), 1u);
        bed.input().key('Z', 'z', halcyx::kModCtrl);
        bed.play(2);
        EXPECT_TRUE(tiles().empty());
        stack().reset(false);
    }
}

TEST_F(EditMenuHistoryTest, UndoOptionsTellTheLargestBufferSizeRatherThanStoreAnotherUnsaid)
{
    // The stack holds its limit in 32-bit bytes: 2147483 KB at most. A larger size is not changed without a
    // word: a box says so, the dialog shows the largest size and stays open until Ok takes it.
    const struct {
        const char* typed; // kilobytes
        bool told;
        int32_t stored; // bytes
        int32_t shown;  // kilobytes, when the dialog opens again
    } cases[] = {
        {"1000", false, 1000000, 1000},
        {"2147483", false, 2147483000, 2147483},
        {"2147484", true, 2147483000, 2147483}, // the first size beyond what the stack holds
        {"4294967", true, 2147483000, 2147483},
        {"5000000", true, 2147483000, 2147483},
        {"-1", false, -1000, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.clear();
        kept = -99;
        setBufferSize(c.typed);
        if (c.told) {
            ASSERT_EQ(boxes.size(), 1u) << "the size was changed without a word";
            EXPECT_EQ(boxes[0].rfind("Undo Options", 0), 0u) << boxes[0];
            EXPECT_EQ(kept, 2147483) << "the dialog does not show what it keeps";
        } else {
            EXPECT_TRUE(boxes.empty()) << boxes.front();
        }
        EXPECT_EQ(stack().sizeLimit(), c.stored);
        EXPECT_EQ(shownBufferSize(), c.shown);
    }
}

} // namespace
} // namespace editortest
