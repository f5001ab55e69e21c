// What an author meets in the editors' windows: a choice row stores the
// value it shows, so a new trigger action keeps the text key its list shows;
// the map view stays where it is while only its height changes; a folder of
// items added to an inventory is a change per item, each with its own list.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "editor/WHeightSlider.h"
#include "editor/toolbar/FileBrowsers.h"
#include "editor/toolbar/ToolBarParamChangedEvent.h"
#include "editor/toolbar/WToolBar.h"
#include "editor/trigger/WTriggerMenu.h"
#include "game/entity/EntityRecords.h"
#include "game/script/TriggerProperty.h"
#include "halcyx/gui/WIntBox.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WListItem.h"
#include "halcyx/gui/WPullDownList.h"
#include "halcyx/time/Clock.h"
#include "tests/editor/EditorFixture.h"

namespace editortest {
namespace {

using kyv::ToolBarParam;
using kyv::ToolBarParamChangedEvent;
using kyv::WToolBar;

// Drives editor widgets on the fixture's screen and compares what a widget shows with what its
// owner was told and what the row stores. Two small event receivers stand in for the owner of a
// tool bar: one only logs changes, the other also hands each change back to the bar. The tests
// share one rhythm: build or reset the widget, act on it, run some frames so that the resulting
// events get through, then check. A check made before those frames would look too early. Widgets
// that a test creates itself are deleted at its end.
class ChoiceOwner : public halcyx::EventHandler {
public:
    void onChange(const ToolBarParamChangedEvent& e) { events.push_back(e); }
    std::vector<ToolBarParamChangedEvent> events;
};

class AuthorWindowTest : public EditorFixture {
protected:
    // A fixture member, so it outlives the bars that the tests create and delete while their
    // callbacks point at it.
    ChoiceOwner owner;
};

std::vector<WideString> wideTexts(const std::vector<const char*>& texts)
{
    std::vector<WideString> out;
    for (const char* t : texts)
        out.push_back(WideString(t));
    return out;
}

TEST_F(AuthorWindowTest, AChoiceRowStoresTheEntryItShows)
{
    const std::vector<const char*> sounds = {"none", "slash", "bullet"};
    const struct {
        std::vector<const char*> choices;
        const char* stored;
        const char* shown;
        bool changeRaised; // a change carrying the shown entry reaches the owner
    } cases[] = {
        {sounds, "slash", "slash", false},
        {sounds, "none", "none", false},
        {sounds, "", "none", true}, // a value the list cannot show gives way to its first entry
        {sounds, "NONE", "none", true}, // case counts
        {sounds, "laser", "none", true},
        {{"intro_text", "win_text"}, "", "intro_text", true}, // a new action's text key
        {{}, "", "", false}, // an empty list shows nothing and raises nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("stored \"") + c.stored + "\"");
        owner.events.clear();
        auto* bar = new WToolBar(screen, Rect{10, 10, 260, 410}, halcyx::EventCallback(&owner, &ChoiceOwner::onChange), false);
        ToolBarParam choice;
        choice.setChoice(WideString("Choice"), WideString(), WideString(c.stored), 0, wideTexts(c.choices));
        // A default row goes in front so that the choice is row 1. An event that left its index at
        // zero would then fail the index check.
        bar->setParams({ToolBarParam(), choice}, false);
        auto* list = dynamic_cast<halcyx::WPullDownList*>(bar->rowControl(1));
        ASSERT_NE(list, nullptr);
        // The frames matter for the quiet cases too: an unwanted change gets the same time to
        // arrive as a wanted one.
        bed.frames(3);
        EXPECT_EQ(narrow(list->getSelectedText()), c.shown);
        if (c.changeRaised) {
            ASSERT_EQ(owner.events.size(), 1u);
            EXPECT_EQ(owner.events[0].index, 1);
            EXPECT_EQ(narrow(owner.events[0].param.choice), c.shown);
            // The bar's own row must have taken the new value as well. An event alone would leave
            // the row holding the text the list cannot show.
            EXPECT_EQ(narrow(bar->rows()[1].choice), c.shown);
        } else {
            EXPECT_TRUE(owner.events.empty());
        }

        // Showing a value later follows the same rule.
        if (!c.choices.empty()) {
            // Empty lists are kept out because front() and back() need at least one entry.
            // Clearing the log makes the counts below cover only the later updates.
            owner.events.clear();
            ToolBarParam later = choice;
            // In each case the last entry differs from the one now shown, "bullet" after "slash"
            // or "none" and "win_text" after "intro_text", so the update really switches the list.
            later.choice = WideString(c.choices.back());
            bar->updateParamValue(1, later);
            bed.frames(3);
            EXPECT_EQ(narrow(list->getSelectedText()), c.choices.back());
            EXPECT_TRUE(owner.events.empty()) << "a value of the list is shown without a change";
            // From "bullet" this falls back to "none" with exactly one event, because the update
            // before it was checked to raise nothing.
            later.choice = WideString("no such entry");
            bar->updateParamValue(1, later);
            bed.frames(3);
            EXPECT_EQ(narrow(list->getSelectedText()), c.choices.front());
            ASSERT_EQ(owner.events.size(), 1u);
            EXPECT_EQ(narrow(owner.events[0].param.choice), c.choices.front());
        }
        delete bar;
    }
}

TEST_F(AuthorWindowTest, ANewTextActionKeepsTheKeyItsListShows)
{
    // The keys go in before the dialogs are built, so that their lists have something to show.
    // With no texts the shown choice would be empty and prove nothing about the stored key.
    world().speechText.insert(WideString("intro_text"), WideString("Welcome"));
    world().speechText.insert(WideString("win_text"), WideString("Well done"));
    for (const char* type : {"Display World Text", "Add Objective", "Complete Objective", "Set Death Text"}) {
        SCOPED_TRACE(type);
        auto* dialog = new kyv::WEditTriggerPropertyMenu(
            screen, Rect{50, 50, 750, 550}, kyv::TriggerProperty::findPrototype(WideString(type))->newInstance(), true);
        bed.frames(4); // the list's own change, then the bar's
        // The row is looked up by kind because its position may differ between the action types.
        // If several rows are choices the last one wins, and -1 stops the test before it is used
        // as an index.
        int32_t row = -1;
        for (int32_t i = 0; i < dialog->propertyBar()->rowCount(); ++i)
            if (dialog->propertyBar()->rows()[i].kind == WToolBar::kChoice)
                row = i;
        ASSERT_GE(row, 0);
        auto* list = dynamic_cast<halcyx::WPullDownList*>(dialog->propertyBar()->rowControl(row));
        ASSERT_NE(list, nullptr);
        const WideString shown = list->getSelectedText();
        EXPECT_FALSE(shown.isEmpty());
        EXPECT_EQ(narrow(dialog->params()[row].choice), narrow(shown)) << "the action holds the shown key";
        // The dialog's parameter rows could agree with the list while the action itself still held
        // the old key, so the property's own description is searched for the key too.
        EXPECT_NE(narrow(dialog->getProperty()->getDescription()).find(narrow(shown)), std::string::npos)
            << narrow(dialog->getProperty()->getDescription());
        delete dialog;
    }
}

TEST_F(AuthorWindowTest, TheViewStaysWhereItIsWhileOnlyItsHeightChanges)
{
    editor->setMode(kyv::WEditorMain::TileMode);
    kyv::WHeightSlider* slider = editor->heightSlider();
    const Point wheelAt{view().rect().left + 200, view().rect().top + 200};
    const Point sliderAt = slider->getScreenPosition();
    const struct {
        const char* name;
        std::function<void()> input;
        int32_t by; // the slider's change
    } cases[] = {
        {"Page Up", [&] { bed.input().key(28); }, 1},
        {"Page Down", [&] { bed.input().key(29); }, -1},
        {"Home", [&] { bed.input().key(30); }, 13},
        {"End", [&] { bed.input().key(31); }, -13},
        {"wheel", [&] { bed.input().wheel(wheelAt, 2.0f); }, 2},
        {"slider click", [&] {
             // Worked out when the case runs, after the slider is set to 140, so it means the row
             // five steps above the current height, counted from the slider's bottom height. The
             // extra pixel on y puts the click inside the row instead of on its edge.
             const int32_t row = slider->getHeight() - slider->bottomHeight() + 5;
             bed.input().click(Point{sliderAt.x + slider->width() / 2, sliderAt.y + slider->rowY(row) + 1});
         }, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same height, so its expected change is counted from 140 and
        // not from where the previous case ended.
        slider->setHeight(140);
        // The author has scrolled away from the map's corner.
        view().centerOn(halcyx::Vector3(300.0f, 35.0f, 410.0f));
        bed.play(2);
        c.input();
        bed.play(3);
        EXPECT_EQ(slider->getHeight(), 140 + c.by);
        const halcyx::Vector3 at = view().viewOrigin();
        EXPECT_FLOAT_EQ(at.x, 300.0f);
        EXPECT_FLOAT_EQ(at.z, 410.0f);
        // One height step is a quarter of a world unit: 140 matches the 35.0 the view was centred
        // on, Page Up gives 141 and 35.25, and Home gives 153 and 38.25.
        EXPECT_FLOAT_EQ(at.y, static_cast<float>(140 + c.by) * 0.25f);
    }
}

// Keeps what each inventory change carried and shows it back in the row, as
// the editors' owners do when they apply a change.
class InventoryOwner : public halcyx::EventHandler {
public:
    void onChange(const ToolBarParamChangedEvent& e)
    {
        // The list is logged before the bar is updated, so the log holds what the event carried,
        // whatever the update does.
        lists.push_back(e.param.items);
        if (bar != nullptr)
            bar->updateParamValue(e.index, e.param);
    }
    // Null until the bar exists, since the bar's constructor already needs this object for its
    // callback. A change raised before then is only logged.
    WToolBar* bar = nullptr;
    std::vector<std::vector<kyv::ParamChoice>> lists;
};

TEST_F(AuthorWindowTest, EachItemOfAnAddedFolderIsOneChangeAndTheCountBoxFollowsTheList)
{
    // Writes one collectable with the given quantity to an entity file and destroys the entity
    // again, leaving just the file. A failed assertion in here leaves the lambda, not the whole
    // test.
    const auto writeItem = [this](const std::string& path, int32_t count) {
        std::filesystem::create_directories((folder_ / path).parent_path());
        const kyv::Entity::ClassType* type =
            kyv::EntityClassRegistry::global().classAt(kyv::findEntityClass(WideString("Collectable")));
        ASSERT_NE(type, nullptr);
        kyv::Entity* entity = type->create(true);
        entity->setQuantity(count);
        ASSERT_TRUE(kyv::saveEntityFile(WideString(path.c_str()), entity->handle()));
        entity->destroy();
    };
    // The quantities differ so that the Count box reveals which item it is showing.
    writeItem("entities/armour/a.ent", 4);
    writeItem("entities/armour/b.ent", 5);
    writeItem("entities/armour/c.ent", 6);

    InventoryOwner sheet;
    auto* bar = new WToolBar(screen, Rect{10, 10, 300, 590}, halcyx::EventCallback(&sheet, &InventoryOwner::onChange),
                             false);
    sheet.bar = bar;
    ToolBarParam inventory;
    inventory.setHeader(WToolBar::kItemList, WideString("Inventory"), WideString());
    bar->setParams({inventory}, false);
    auto* items = dynamic_cast<kyv::WInventoryWindow*>(bar->rowControl(0));
    ASSERT_NE(items, nullptr);

    // "add", a file clicked, then "Dir": the whole folder.
    onNextModal([this](WWindow* top) {
        auto* browser = dynamic_cast<kyv::WFolderBrowserDialog*>(top);
        ASSERT_NE(browser, nullptr);
        for (int32_t i = 0; halcyx::WListItem* row = browser->list()->itemAt(i); ++i)
            if (row->text() == WideString("armour"))
                row->activate(); // into the folder
        // Gives the browser time to list the opened folder before its first row is picked.
        bed.frames(2);
        ASSERT_NE(browser->list()->itemAt(0), nullptr);
        browser->list()->itemAt(0)->select();
        bed.frames(2);
        browser->chooseFolder();
    });
    // The handler above has to be registered first, because it answers the browser that this
    // opens.
    items->add();
    bed.frames(6);
    ASSERT_EQ(sheet.lists.size(), 3u) << "one change per file";
    // The sizes must run 1, 2, 3. Events that all carried the finished list would show 3 each
    // time, and undo could not step back file by file.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(sheet.lists[i].size(), i + 1) << "change " << i << " carries the list as it stood";
    ASSERT_EQ(items->entries().size(), 3u);
    EXPECT_EQ(items->list()->getItems().size(), 3u);
    // Still the 4 of the first file, although two more items were added after it.
    EXPECT_EQ(items->countBox()->getValue(), 4);

    // Stepping back through the changes, as undo shows each stored list.
    for (int32_t step = 1; step >= -1; --step) {
        ToolBarParam shown = inventory;
        if (step >= 0)
            shown.items = sheet.lists[static_cast<size_t>(step)];
        bar->updateParamValue(0, shown);
        EXPECT_EQ(items->entries().size(), static_cast<size_t>(step + 1));
        EXPECT_EQ(items->list()->getItems().size(), static_cast<size_t>(step + 1));
        EXPECT_EQ(items->countBox()->getValue(), step >= 0 ? 4 : 0) << "the Count box follows the list";
    }
    delete bar;
}

TEST_F(AuthorWindowTest, EachEditorSessionScattersFromTheCalendarTime)
{
    // Seconds of the calendar around the making of a map view: its scatter starts from one of them.
    const int64_t before = halcyx::calendarSeconds();
    // Made between two clock readings, since the second may turn over while the map is being
    // built.
    auto* map = new kyv::WEditorMap(screen, nullptr, Rect{0, 0, 100, 100}, halcyx::EventCallback());
    const int64_t after = halcyx::calendarSeconds();
    bool fromCalendar = false;
    // Tries each second from the first reading to the second, both included. The sum is done in
    // unsigned 32-bit arithmetic and wraps, so it has to be compared with the seed in that same
    // width; a time of 1 would give 2745024.
    for (int64_t t = before; t <= after; ++t)
        fromCalendar = fromCalendar || map->random.seed == static_cast<uint32_t>(t) * 214013u + 2531011u;
    EXPECT_TRUE(fromCalendar) << map->random.seed;
    delete map;
}

} // namespace
} // namespace editortest
