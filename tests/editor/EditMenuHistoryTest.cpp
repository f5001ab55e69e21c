// The world editor's history as an author meets it through the menus: the
// Tools menu's rebuilds of the occlusion and group data keep the undo
// history and leave a saved mission unmodified; the Edit menu's undo options
// take buffer sizes beyond two million kilobytes as a large limit, never as
// no limit.
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

#include "halcyx/gui/WIntBox.h"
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
                }
        });
        bed.play(40);
    }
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

TEST_F(EditMenuHistoryTest, UndoOptionsTakeBufferSizesBeyondTwoMillionKilobytesAsALargeLimit)
{
    constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
    const struct {
        const char* typed; // kilobytes
        int32_t stored;    // bytes
        int32_t shown;     // kilobytes, when the dialog opens again
    } cases[] = {
        {"1000", 1000000, 1000},
        {"2147483", 2147483000, 2147483},
        {"2147484", kMost, 2147483},  // the first size beyond what the stack holds, once wrapped round to no limit
        {"4294967", kMost, 2147483},  // once wrapped round to -296 bytes: no limit
        {"5000000", kMost, 2147483},  // once wrapped round to 705032704 bytes
        {"-1", -1000, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        setBufferSize(c.typed);
        EXPECT_EQ(stack().sizeLimit(), c.stored);
        EXPECT_EQ(shownBufferSize(), c.shown);
    }
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

} // namespace
} // namespace editortest
