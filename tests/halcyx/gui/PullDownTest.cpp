// Pull-down menus and drop-down lists: the flow layout of menu items,
// dismissing a menu by Escape and by presses outside it, choosing items,
// and the two menu forms of a drop-down list driven by scripted input.
#include <string>
#include <vector>

#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WPullDown.h"
#include "halcyx/gui/WPullDownItem.h"
#include "halcyx/gui/WPullDownList.h"
#include "halcyx/gui/WPullDownSeperator.h"
#include "halcyx/gui/WStdItem.h"
#include "halcyx/gui/WText.h"
#include "halcyx/window/ExitCode.h"
#include "halcyx/window/WindowEvent.h"
#include "tests/halcyx/gui/WidgetFixture.h"
#include "tests/support/KeyCodes.h"

namespace {

using namespace widgettest;

using testkeys::kKeyEscape;
constexpr uint8_t kKeyA = 30;

// Writes down menu actions, cancels and list changes.
class MenuRecorder : public EventHandler {
public:
    // The source pointers serve as identities: tests compare them with the windows they made and
    // do not follow them, because the window may already be closing when the check runs.
    void onAction(const WindowEvent& e) { actions.push_back(e.source); }
    void onCancel(const WindowEvent& e) { cancels.push_back(e.source); }
    void onChange(const WindowEvent& e)
    {
        // The text is read from the list while the event is handled, so each entry shows what was
        // selected at that moment. A source of another type is written down as "?", which makes
        // the comparison fail instead of following a null pointer.
        auto* list = dynamic_cast<WPullDownList*>(e.source);
        changes.push_back(list ? narrow(list->getSelectedText()) : std::string("?"));
    }
    std::vector<WWindow*> actions;
    std::vector<WWindow*> cancels;
    std::vector<std::string> changes;
};

class PullDowns : public Widgets {
protected:
    // A menu 120 wide at (100, 100).
    WPullDown* menu()
    {
        // The height of 5 is just a start value, since adding items makes the menu grow. A cancel
        // is reported to the recorder, so a test can tell a dismissal from a choice.
        return new WPullDown(&bed.manager(), Rect{100, 100, 220, 105}, EventCallback(&rec_, &MenuRecorder::onCancel));
    }
    WPullDownItem* item(const char* caption)
    {
        // A width of 0 lets the item fill its row, while 18 is its fixed height. The first
        // callback stays empty and the second one reports the choice, so a test sees one action
        // for each chosen item.
        return new WPullDownItem(Point{0, 18}, nullptr, WideString(caption), EventCallback(),
                                 EventCallback(&rec_, &MenuRecorder::onAction), false);
    }
    // The menus under the manager that are not closing.
    std::vector<WPullDown*> openMenus()
    {
        // A closed menu can still be linked among the manager's children for a while, so the walk
        // leaves out those that are closing. Menus are found by type among the direct children.
        std::vector<WPullDown*> out;
        for (WWindow* w = bed.manager().firstChild(); w; w = w->nextSibling())
            if (auto* m = dynamic_cast<WPullDown*>(w); m && !m->isClosing())
                out.push_back(m);
        return out;
    }
    // A drop-down list 150 x 20 at (50, 50).
    WPullDownList* list(int32_t entries)
    {
        // The entries are set after construction. That selects entry 0 without a change event, so
        // a test starts with an empty record.
        auto* l =
            new WPullDownList(&bed.manager(), Rect{50, 50, 200, 70}, EventCallback(&rec_, &MenuRecorder::onChange));
        std::vector<WideString> texts;
        for (int32_t i = 0; i < entries; ++i)
            texts.push_back(WideString(("entry " + std::to_string(i)).c_str()));
        l->setEntries(texts);
        return l;
    }

    MenuRecorder rec_;
};

// Checks the layout through exact rectangles in the menu's own coordinates, first for items that
// fill a row and then for items of fixed width.
TEST_F(PullDowns, ItemsFlowIntoRowsAndGrowTheMenu)
{
    WPullDown* m = menu();
    const char* captions[] = {"New", "Open", "Save"};
    for (const char* c : captions)
        m->addItem(item(c));
    m->addItem(new WPullDownSeperator(Point{0, 8}));
    m->addItem(item("Quit"));
    m->addItem(WPullDownItem::WPullDownItemWithKey(Point{0, 18}, nullptr, WideString("Close"), WideString("Ctrl+W"),
                                                   EventCallback(), EventCallback(), false));
    // Five items of 18, one separator of 8 and a margin of 4 above and below give 90 + 8 + 8 =
    // 106, so the bottom moves from 105 to 206.
    EXPECT_EQ((Rect{100, 100, 220, 206}), m->rect());
    std::vector<Rect> expected = {{4, 4, 116, 22},  {4, 22, 116, 40}, {4, 40, 116, 58},
                                  {4, 58, 116, 66}, {4, 66, 116, 84}, {4, 84, 116, 102}};
    size_t i = 0;
    for (WWindow* c = m->firstChild(); c; c = c->nextSibling(), ++i) {
        // Stops before the expected list is read past its end if the menu has more children than
        // planned; the count after the loop catches too few.
        ASSERT_LT(i, expected.size());
        EXPECT_EQ(expected[i], c->rect()) << "item " << i;
    }
    EXPECT_EQ(expected.size(), i);

    // Fixed-width tiles wrap into a new row at the height of the tallest one.
    WPullDown* tiles = menu();
    // The row runs from 4 to 116. Two tiles end at 104, and a third would end at 154, so it wraps.
    // The second row starts at 4 + 30 = 34, and 34 + 10 + 4 gives the height of 48.
    const Point sizes[] = {{50, 20}, {50, 30}, {50, 10}};
    for (Point s : sizes)
        tiles->addItem(new WPullDownItem(s, nullptr, WideString(), EventCallback(), EventCallback(), false));
    std::vector<Rect> tileRects = {{4, 4, 54, 24}, {54, 4, 104, 34}, {4, 34, 54, 44}};
    i = 0;
    for (WWindow* c = tiles->firstChild(); c; c = c->nextSibling(), ++i)
        EXPECT_EQ(tileRects[i], c->rect()) << "tile " << i;
    EXPECT_EQ(48, tiles->height());
}

TEST_F(PullDowns, EscapeAndPressesOutsideDismissTheMenu)
{
    struct Case {
        const char* name;
        // The script just queues input; nothing happens until play() runs it against the menu
        // built for the case.
        std::function<void(ScriptedInput&)> script;
        bool dismissed;
        // A press on the margin makes the same sound as one outside, so the sound does not tell
        // whether the menu was dismissed. The cancel record and the open menus do.
        std::vector<std::string> sounds;
    } cases[] = {
        {"escape", [](ScriptedInput& in) { in.key(kKeyEscape); }, true, {}},
        {"other key", [](ScriptedInput& in) { in.key(kKeyA, 'a'); }, false, {}},
        {"left click outside",
         [](ScriptedInput& in) {
             in.click(Point{400, 400});
         },
         true,
         {"sound/game/BUTN_PullDown.wav"}},
        {"right click outside",
         [](ScriptedInput& in) {
             in.click(Point{10, 10}, 2);
         },
         true,
         {"sound/game/BUTN_PullDown.wav"}},
        {"click on the margin",
         [](ScriptedInput& in) {
             // This is (2, 2) inside the menu, while the first item starts at (4, 4). The press
             // hits the menu but no item, so it neither dismisses nor chooses.
             in.click(Point{102, 102});
         },
         false,
         {"sound/game/BUTN_PullDown.wav"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder and the sounds are shared by all cases, so both are emptied before each
        // one.
        rec_.cancels.clear();
        sounds.clear();
        WPullDown* m = menu();
        m->addItem(item("Open"));
        c.script(bed.input());
        bed.play();
        EXPECT_EQ(c.sounds, sounds);
        EXPECT_TRUE(rec_.actions.empty());
        if (c.dismissed) {
            EXPECT_EQ(std::vector<WWindow*>{m}, rec_.cancels);
            EXPECT_TRUE(openMenus().empty());
        } else {
            EXPECT_TRUE(rec_.cancels.empty());
            ASSERT_EQ(std::vector<WPullDown*>{m}, openMenus());
            // This menu survived its case and has to be closed by hand, or the next case would
            // find two open menus.
            m->close(kExitCancel);
        }
        bed.frames(2);
    }
}

TEST_F(PullDowns, ReleaseOnAnItemRunsItsActionOnceAndClosesTheMenu)
{
    WPullDown* m = menu();
    m->addItem(item("New"));
    WPullDownItem* open = item("Open");
    m->addItem(open);
    // The y is 125, which is 25 inside the menu. The second item covers 22 to 40, so the press
    // lands on "Open".
    bed.input().mouseDown(Point{150, 30 + 100 - 5});
    bed.play();
    EXPECT_TRUE(rec_.actions.empty()) << "a press alone chooses nothing";
    EXPECT_EQ(std::vector<WPullDown*>{m}, openMenus());
    bed.input().mouseUp(Point{150, 125});
    bed.play();
    EXPECT_EQ(std::vector<WWindow*>{open}, rec_.actions);
    EXPECT_TRUE(rec_.cancels.empty());
    // One sound for press and release together, as the list has not been cleared in between.
    EXPECT_EQ(std::vector<std::string>{"sound/game/BUTN_Text.wav"}, sounds);
    EXPECT_TRUE(openMenus().empty());
}

TEST_F(PullDowns, CheckMarksOnlyOnCheckableItems)
{
    WPullDownItem* plain = item("Grid");
    // Setting the mark on an item made without the check option must not turn it into a checkable
    // one.
    plain->setCheckMark(true);
    WPullDownItem* checked = WPullDownItem::WPullDownItemWithValue(Point{0, 18}, nullptr, WideString("Grid"), true,
                                                                   EventCallback(), EventCallback(), true);
    EXPECT_FALSE(plain->checkable());
    EXPECT_TRUE(checked->checkable());
    EXPECT_TRUE(checked->checkMark());
    EXPECT_TRUE(checked->indented());
    // These items were not added to a menu, so no parent owns them and the test deletes them
    // itself.
    delete plain;
    delete checked;
}

TEST_F(PullDowns, ListSelectionOperations)
{
    WPullDownList* l = list(3);
    EXPECT_EQ("entry 0", narrow(l->getSelectedText()));
    // The steps share one list and run in order, each starting from what the one before left
    // behind. Reordering them changes the expected values: the two bad indexes keep "entry 2"
    // because the first step chose it.
    struct Step {
        const char* name;
        std::function<void()> act;
        std::string shown;
        int32_t index;
        // Choosing by index or by a text that is found fires nothing. A text that is not found
        // falls back to entry 0 and fires once, even if entry 0 was already selected. With no
        // entries there is nothing to fall back to: the index is -1 and no event comes.
        size_t changes;
    } steps[] = {
        {"index in range", [l] { l->setSelectedIndex(2); }, "entry 2", 2, 0},
        {"index out of range", [l] { l->setSelectedIndex(3); }, "entry 2", 2, 0},
        {"negative index", [l] { l->setSelectedIndex(-1); }, "entry 2", 2, 0},
        {"an entry's text", [l] { l->setSelectedText(WideString("entry 1")); }, "entry 1", 1, 0},
        {"case differs", [l] { l->setSelectedText(WideString("ENTRY 1")); }, "entry 0", 0, 1},
        {"no entry", [l] { l->setSelectedText(WideString("nothing")); }, "entry 0", 0, 1},
        {"new entries",
         [l] {
             l->setEntries({WideString("x"), WideString("y")});
         },
         "x", 0, 0},
        {"no entries", [l] { l->setEntries({}); }, "", -1, 0},
        {"text without entries", [l] { l->setSelectedText(WideString("x")); }, "", -1, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        rec_.changes.clear();
        s.act();
        // One frame passes before the counts are read, so that an event delivered with the frame
        // is included.
        bed.frames(1);
        EXPECT_EQ(s.shown, narrow(l->getSelectedText()));
        EXPECT_EQ(s.index, l->getSelectedIndex());
        EXPECT_EQ(s.changes, rec_.changes.size());
    }
}

TEST_F(PullDowns, ShortListsOpenAMenuLongOnesAListBox)
{
    struct Case {
        int32_t entries;
        bool listBox;
        // Sixteen items need 4 + 288 + 4 = 296 pixels. From 17 entries on, the menu holds a list
        // box and keeps a height of 300 whatever the count.
        int32_t height;
    } cases[] = {{1, false, 4 + 18 + 4}, {16, false, 4 + 16 * 18 + 4}, {17, true, 300}, {40, true, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        WPullDownList* l = list(c.entries);
        // Selecting the last entry first lets the list-box cases check that the box opens with the
        // current selection.
        l->setSelectedIndex(c.entries - 1);
        bed.input().click(Point{60, 60});
        bed.play();
        std::vector<WPullDown*> menus = openMenus();
        ASSERT_EQ(1u, menus.size());
        WPullDown* m = menus[0];
        EXPECT_EQ(m, l->openMenu());
        // The menu hangs directly below the field: its top is the field's bottom at 70, and it
        // takes over the left and right edges.
        EXPECT_EQ((Rect{50, 70, 200, 70 + c.height}), m->rect());
        auto* box = dynamic_cast<WListBox*>(m->firstChild());
        EXPECT_EQ(c.listBox, box != nullptr);
        if (box) {
            EXPECT_EQ(static_cast<size_t>(c.entries), box->getItems().size());
            EXPECT_EQ(box->getItems().back(), box->getSelectedItem());
        }
        l->open(); // a second open while one is open does nothing
        EXPECT_EQ(1u, openMenus().size());
        // The menu and the list are both closed because the next case puts a new list at the same
        // place and expects exactly one open menu.
        m->close(kExitCancel);
        l->close(kExitCancel);
        bed.frames(2);
    }
}

TEST_F(PullDowns, EmptyEntriesAreSeparatorsInTheMenuAndRowsInTheListBox)
{
    // The counts lie on either side of the limit of 16 entries, so both menu forms are covered.
    for (int32_t count : {3, 20}) {
        SCOPED_TRACE(count);
        WPullDownList* l = list(count);
        std::vector<WideString> texts(l->entries());
        texts[1] = WideString();
        l->setEntries(texts);
        l->open();
        WPullDown* m = l->openMenu();
        ASSERT_NE(nullptr, m);
        if (count <= 16) {
            WWindow* second = m->firstChild()->nextSibling();
            EXPECT_NE(nullptr, dynamic_cast<WPullDownSeperator*>(second));
            // The empty entry takes 8 pixels instead of 18, giving 52 in all.
            EXPECT_EQ(4 + 18 + 8 + 18 + 4, m->height());
        } else {
            auto* box = dynamic_cast<WListBox*>(m->firstChild());
            ASSERT_NE(nullptr, box);
            auto* row = dynamic_cast<WStdItem*>(box->getItems()[1]);
            ASSERT_NE(nullptr, row);
            // In the list box an empty entry keeps its row, so row and entry numbers stay the
            // same.
            EXPECT_TRUE(row->text().isEmpty());
        }
        m->close(kExitCancel);
        l->close(kExitCancel);
        bed.frames(2);
    }
}

TEST_F(PullDowns, ChoosingAnEntryUpdatesTheFieldAndFiresOnce)
{
    // The menu form: press and release on the third item (y 70 + 4 + 2 * 18).
    WPullDownList* l = list(5);
    bed.input().click(Point{60, 60});
    bed.play();
    ASSERT_NE(nullptr, l->openMenu());
    // The y is 119, the middle of the third item, which covers 110 to 128 on the screen.
    bed.input().click(Point{100, 70 + 4 + 2 * 18 + 9});
    bed.play();
    EXPECT_EQ(std::vector<std::string>{"entry 2"}, rec_.changes);
    EXPECT_EQ(nullptr, l->openMenu());
    EXPECT_TRUE(openMenus().empty());
    EXPECT_TRUE(rec_.cancels.empty());
    l->close(kExitCancel);
    bed.frames(2);

    // The list-box form: one press on a row chooses it and closes the menu.
    rec_.changes.clear();
    l = list(30);
    bed.input().click(Point{60, 60});
    bed.play();
    WPullDown* m = l->openMenu();
    ASSERT_NE(nullptr, m);
    auto* box = dynamic_cast<WListBox*>(m->firstChild());
    ASSERT_NE(nullptr, box);
    WWindow* row = box->getItems()[3];
    // The row's place depends on the list box's own layout, so the test asks for it instead of
    // computing it.
    Point at = row->getScreenPosition();
    bed.input().click(Point{at.x + 10, at.y + 5});
    bed.play();
    EXPECT_EQ(std::vector<std::string>{"entry 3"}, rec_.changes);
    EXPECT_EQ(3, l->getSelectedIndex());
    EXPECT_EQ(nullptr, l->openMenu());
    EXPECT_TRUE(openMenus().empty());
}

TEST_F(PullDowns, ClickOnTheListWhileOpenOnlyClosesTheMenu)
{
    WPullDownList* l = list(4);
    for (Point at : {Point{60, 60}, Point{190, 60}}) { // the field, then the drop button
        SCOPED_TRACE(at.x);
        l->open();
        ASSERT_EQ(1u, openMenus().size());
        // The click lies outside the menu and dismisses it, but it also lands on the list, whose
        // answer to a click is to open a menu. The same click must not bring the menu back.
        bed.input().click(at);
        bed.play(2);
        EXPECT_TRUE(openMenus().empty());
        EXPECT_EQ(nullptr, l->openMenu());
        EXPECT_TRUE(rec_.changes.empty());
    }
    // With the menu gone, the drop button opens it again.
    bed.input().click(Point{190, 60});
    bed.play();
    EXPECT_EQ(1u, openMenus().size());
}

} // namespace
