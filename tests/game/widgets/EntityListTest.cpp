// The entity list over a world of test entities: the filters, the order of
// the rows, the information sheet, going to an entity on the map, the row
// colours and the automatic refresh.
#include "game/widgets/WEntityItem.h"
#include "game/widgets/WEntityList.h"
#include "halcyx/gui/WCheckBox.h"
#include "halcyx/gui/WGroupBox.h"
#include "halcyx/gui/WListBox.h"
#include "tests/game/widgets/GameWidgetsKit.h"

namespace gamewidgetstest {
namespace {

using namespace kyv;
using Strings = std::vector<std::string>;

// The world is a global that both the test entities and the list read, so it must exist before a
// test adds entities or opens a list.
class EntityListTest : public GameWidgetsFixture {
protected:
    EntityListTest()
    {
        // The crate has a name only in the items table and the raider only in the characters
        // table, which lets the name tests tell the two lookups apart.
        loadTables("", "", "name_crate = {Supply crate}\r\n", "name_raider = {Raider}\r\n");
        World::current = std::make_unique<World>();
        // Two players, so indices 0 and 1 have names and any higher index lies past the table.
        setPlayers({{"Ann", 0}, {"Bo", 0}});
    }
    ~EntityListTest() override { World::current.reset(); }

    WEntityList* open()
    {
        // Instead of moving a map view, the callback records each position, so a test can check
        // both the target and the number of requests.
        auto* list = new WEntityList(screen, [this](const Vector3& where) { centres.push_back(where); });
        bed.frames(1);
        return list;
    }
    static Strings rows(const WEntityList* list)
    {
        Strings out;
        for (const WListItem* row : list->entityList()->getItems())
            out.push_back(narrow(row->text()));
        return out;
    }
    static WEntityItem* row(const WEntityList* list, size_t index)
    {
        // The cast is unchecked and relies on the list holding only WEntityItem rows.
        return static_cast<WEntityItem*>(list->entityList()->getItems().at(index));
    }
    // Clicks the filter's check box.
    void choose(WEntityList* list, int32_t mode)
    {
        // The screen position is the box's top left corner; 4 units inward puts the click on the
        // box itself.
        const Point at = list->filterBox(mode)->getScreenPosition();
        bed.input().click(Point{at.x + 4, at.y + 4}).idle(2);
        bed.play(1);
    }
    void clickRow(WEntityList* list, size_t index, uint8_t button, bool twice = false)
    {
        // The row is scrolled into view and a frame is played before its position is read, since
        // the click goes to a place on the screen and not to the row object.
        list->entityList()->scrollToIndex(static_cast<int32_t>(index));
        bed.frames(1);
        const Point at = row(list, index)->getScreenPosition();
        if (twice)
            bed.input().doubleClick(Point{at.x + 4, at.y + 4}, button).idle(2);
        else
            bed.input().click(Point{at.x + 4, at.y + 4}, button).idle(2);
        bed.play(1);
    }

    // Every position the list asked the map view to centre on.
    std::vector<Vector3> centres;
};

TEST_F(EntityListTest, OpensOnTheEntitiesWithErrorsAndFiltersByTheChosenBox)
{
    // Each entity meets just one of the three narrow filters: the crate is bound, the gun has a
    // tag and the door has an error. A row under the wrong filter therefore shows at once.
    TestEntity* crate = addEntity("Container", "crate", 0);
    crate->bindAt(Vector3(1, 2, 3));
    TestEntity* gun = addEntity("Weapon", "pistol", 1);
    gun->setTagName(WideString("theGun"));
    TestEntity* broken = addEntity("Door", "gate", 0);
    broken->setErrorLog("no key");

    WEntityList* list = open();
    EXPECT_EQ(list->rect(), (Rect{0, 0, 400, 600}));
    EXPECT_EQ(list->filterMode(), WEntityList::FilterError);
    EXPECT_EQ(list->filterGroup()->selected(), list->filterBox(WEntityList::FilterError));
    EXPECT_EQ(rows(list), (Strings{"0. Door gate"}));

    choose(list, WEntityList::FilterBound);
    EXPECT_EQ(list->filterMode(), WEntityList::FilterBound);
    // A row's text is the player index, a # if the entity is bound, the class name, the display
    // name and then the tag in quotes.
    EXPECT_EQ(rows(list), (Strings{"0. #Container crate"}));
    choose(list, WEntityList::FilterTagged);
    EXPECT_EQ(rows(list), (Strings{"1. Weapon pistol \"theGun\""}));
    choose(list, WEntityList::FilterAll);
    EXPECT_EQ(rows(list), (Strings{"0. #Container crate", "0. Door gate", "1. Weapon pistol \"theGun\""}));
}

TEST_F(EntityListTest, AWorldWithoutErrorsOrWithoutAWorldListsNothing)
{
    addEntity("Container", "crate", 0);
    WEntityList* list = open();
    EXPECT_TRUE(rows(list).empty());
    // The world goes away while the list is open; choosing a filter then rebuilds the rows and
    // must cope with there being none to read.
    World::current.reset();
    list->setFilterMode(WEntityList::FilterAll);
    EXPECT_TRUE(rows(list).empty());
}

TEST_F(EntityListTest, RowsSortByTheirTextAndEqualRowsKeepTableOrder)
{
    // Player indices are compared as text, not as numbers: "-" sorts before the digits, and "1."
    // before "10" because the full stop sorts before "0", so 10 comes ahead of 2.
    addEntity("Actor", "raider", 2);
    addEntity("Actor", "raider", 10);
    addEntity("Actor", "raider", -1);
    TestEntity* first = addEntity("Light", "lamp", 1);
    TestEntity* second = addEntity("Light", "lamp", 1);
    TestEntity* waypoint = addEntity("WayPoint", "wp", 1);
    waypoint->waypoint = 12;
    waypoint->bindAt(Vector3(0, 0, 0));
    waypoint->setTagName(WideString("gate"));
    // Capitals sort before small letters: "Actor" before "Light", "#" before both.
    WEntityList* list = open();
    list->setFilterMode(WEntityList::FilterAll);
    EXPECT_EQ(rows(list),
              (Strings{"-1. Actor raider", "1. #WayPoint wp \"gate\" 12", "1. Light lamp", "1. Light lamp",
                       "10. Actor raider", "2. Actor raider"}));
    // The two lamps have identical text, so only their handles can show that the one added first
    // stays first.
    EXPECT_EQ(row(list, 2)->handle(), first->handle());
    EXPECT_EQ(row(list, 3)->handle(), second->handle());
}

TEST_F(EntityListTest, TheSheetShowsNamesTagPlayerWaypointPortraitAndErrors)
{
    TestEntity* guard = addEntity("Actor", "raider", 1);
    guard->actor = true;
    guard->bindAt(Vector3(5, 0, 5));
    guard->setTagName(WideString("boss"));
    guard->setErrorLog("bad path");
    TestEntity* post = addEntity("WayPoint", "marker", 9);
    // No tag, no error and not bound, so the sheet must leave those lines out, while the waypoint
    // index adds one.
    post->waypoint = 3;

    WEntityList* list = open();
    EXPECT_EQ(narrow(WEntityList::infoText(*guard)),
              "<Cr>** Errors logged **  See further below...<C->"
              "\n<Cy>className:<C-> Actor\n<Cy>displayName:<C-> raider"
              "\n<Cy>Locale:<C-> Raider\n#Bound\n<Cy>Tag:<C-> \"boss\"\n<Cy>Player:<C-> 1. Bo"
              "\n<Cy><Jc>Portrait:<C->\n<img:gui/char/raider><Jl>"
              "\n\n<Cr>Error Log:<Cw>\n\nbad path");
    // No localised name, a player index past the table: an empty player name.
    EXPECT_EQ(narrow(WEntityList::infoText(*post)),
              "\n<Cy>className:<C-> WayPoint\n<Cy>displayName:<C-> marker"
              "\n<Cr>Locale not found<C->\n<Cy>Player:<C-> 9. \n<Cy>WaypointIdx:<C-> 3"
              "\n<Cy><Jc>Portrait:<C->\n<img:gui/char/marker><Jl>");

    // Selecting a row shows its sheet.
    clickRow(list, 0, 1);
    // Row 0 is the guard because the list still has its opening error filter, which leaves the
    // marker out.
    EXPECT_EQ(list->shownInfo(), WEntityList::infoText(*guard));
}

TEST_F(EntityListTest, EntityNamesComeFromTheTablesByKind)
{
    struct Case {
        const char* displayName;
        bool actor;
        const char* custom;
        const char* mission;
        std::string expected;
    };
    // The last row has an empty display name: an actor falls back on that name, but here the
    // fallback is empty too, so the sheet reports no locale.
    const Case cases[] = {
        {"crate", false, "", "", "Supply crate"},          // an item: the items table
        {"raider", false, "", "", "Raider"},               // not an item: the characters table after all
        {"raider", true, "", "", "Raider"},                // an actor: the characters table
        {"crate", true, "", "", "crate"},                  // an actor without a name keeps its Display Name
        {"barrel", false, "", "", ""},                     // nothing names it
        {"barrel", false, "", "Oil barrel", "Oil barrel"}, // the mission's own texts
        {"crate", false, "Bob's crate", "", "Bob's crate"},
        {"", true, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.displayName);
        // All cases share one world, so a mission text left from the barrel case would otherwise
        // carry over into the ones after it.
        World::current->speechText.clear();
        if (*c.mission)
            World::current->speechText.insert(WideString("name_barrel"), WideString(c.mission));
        TestEntity* entity = addEntity("Thing", c.displayName, 0);
        entity->actor = c.actor;
        entity->setCustom(c.custom);
        const std::string sheet = narrow(WEntityList::infoText(*entity));
        if (c.expected.empty())
            EXPECT_NE(sheet.find("<Cr>Locale not found<C->"), std::string::npos);
        else
            EXPECT_NE(sheet.find("<Cy>Locale:<C-> " + c.expected + "\n"), std::string::npos);
    }
}

TEST_F(EntityListTest, GoingToAnEntityCentresTheMapOnItOrOnWhatCarriesIt)
{
    TestEntity* soldier = addEntity("Actor", "raider", 0);
    soldier->bindAt(Vector3(10, 0, 20));
    TestEntity* pistol = addEntity("Weapon", "pistol", 0);
    soldier->held.push_back(pistol->handle());
    TestEntity* loose = addEntity("Weapon", "knife", 0);
    // Something unbound that holds the knife does not count.
    TestEntity* pocket = addEntity("Inventory", "pocket", 0);
    // Unlike the soldier, the pocket is never bound and so has no place on the map to offer for
    // the knife.
    pocket->held.push_back(loose->handle());

    WEntityList* list = open();
    list->setFilterMode(WEntityList::FilterAll);
    // The clicks below go by row index, so the test stops here if the order differs: 0 is the
    // soldier, 2 the knife and 3 the pistol.
    ASSERT_EQ(rows(list), (Strings{"0. #Actor raider", "0. Inventory pocket", "0. Weapon knife", "0. Weapon pistol"}));

    // A double click on the pistol's row: the soldier's position.
    clickRow(list, 3, 1, true);
    EXPECT_EQ(centres, (std::vector<Vector3>{Vector3(10, 0, 20)}));
    // A right click on the soldier's row: the soldier itself.
    soldier->position = Vector3(7, 0, 7);
    // The soldier moved after the rows were built, so the expected (7, 0, 7) shows that the
    // position is read at the click and not kept in the row.
    clickRow(list, 0, 2);
    EXPECT_EQ(centres, (std::vector<Vector3>{Vector3(10, 0, 20), Vector3(7, 0, 7)}));
    // Nothing bound holds the knife: the view stays.
    clickRow(list, 2, 2);
    EXPECT_EQ(centres.size(), 2u);
}

TEST_F(EntityListTest, RowsWithErrorsAreRedUnlessSelected)
{
    addEntity("Door", "gate", 0)->setErrorLog("stuck");
    addEntity("Light", "lamp", 0);
    WEntityList* list = open();
    list->setFilterMode(WEntityList::FilterAll);
    // Forces a redraw and returns the colour of the first recorded text call that matches. A row
    // that was not drawn fails the test and yields a default colour.
    auto colourOf = [&](const std::string& text) {
        // Without this, the second look at the door would find its red call from before the
        // selection.
        style->texts.clear();
        list->invalidate();
        bed.frames(1);
        for (const TextCall& call : style->texts)
            if (call.text == text)
                return call.colour;
        ADD_FAILURE() << "not drawn: " << text;
        return ColorVector();
    };
    EXPECT_EQ(colourOf("0. Door gate"), ColorVector(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(colourOf("0. Light lamp"), style->consoleGreenColor());
    // Selection takes precedence over the error colour: the door still has its error but is drawn
    // in the select colour.
    list->entityList()->selectIndex(0, false);
    EXPECT_EQ(colourOf("0. Door gate"), style->consoleSelectColor());
}

TEST_F(EntityListTest, AGoneEntityShowsAsTheNullEntityUntilTheRefreshThirtySecondsLater)
{
    std::vector<TestEntity*> lamps;
    // Forty rows make the list longer than its view, which the scroll offset check below depends
    // on, and differing player indices give each lamp its own text.
    for (int32_t i = 0; i < 40; ++i)
        lamps.push_back(addEntity("Light", "lamp", i));
    WEntityList* list = open();
    list->setFilterMode(WEntityList::FilterAll);
    bed.clock().advance(5);
    bed.frames(2); // the first frame after opening refreshes once more
    list->entityList()->scrollToIndex(10);
    // In text order index 10 is lamp 18, not the lamp destroyed below. The selection lost at the
    // end is thus the refresh's doing and not due to its entity going away.
    list->entityList()->selectIndex(10, false);
    const int32_t offset = list->entityList()->getScrollOffset();
    ASSERT_GT(offset, 0);

    // Rows are sorted as text: "0.", "1.", "10." ... "19.", "2.", "20." ...
    WEntityItem* goneRow = row(list, 1);
    ASSERT_EQ(goneRow->handle(), lamps[1]->handle());
    lamps[1]->destroy();
    // Stops 10 ms short of the refresh interval, so the old 40 rows must still be there; the 20 ms
    // added later carry the clock past it.
    bed.clock().advance(WEntityList::kRefreshMs - 10);
    // Row 1 has to be in view, because it is the drawing of the row that notices the missing
    // entity and clears the handle.
    list->entityList()->scrollToIndex(0);
    bed.frames(2);
    EXPECT_EQ(rows(list).size(), 40u);
    // Drawing the row found its entity gone: the handle is cleared.
    EXPECT_TRUE(goneRow->handle().isNull());
    // Compares addresses: the row must hand out the world's one null entity, not merely something
    // that looks empty.
    EXPECT_EQ(&*goneRow->entity(), &World::current->entities().nullEntity());

    // Returns to the earlier scroll position before the refresh falls due, so that the offset can
    // be compared with the saved one.
    list->entityList()->scrollToIndex(10);
    bed.clock().advance(20);
    bed.frames(2);
    // The refresh drops the destroyed lamp and keeps the scroll offset, but leaves no row
    // selected.
    EXPECT_EQ(rows(list).size(), 39u);
    EXPECT_EQ(list->entityList()->getScrollOffset(), offset);
    EXPECT_EQ(list->entityList()->getSelectedItem(), nullptr);
}

} // namespace
} // namespace gamewidgetstest
