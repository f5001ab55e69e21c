// The world editor's keyboard through scripted input: the grid digits,
// Ctrl+arrows moving tiles by the grid and entities by a quarter or a
// fortieth of a unit, scrolling and height keys, the 'r', 'n' and 'b'
// maintenance keys, Ctrl+F4's entity list; and a whole run that copies
// tiles, saves them as a clip through the Select panel, loads the clip into
// a new level and pastes it.
#include "editor/EntityOperations.h"
#include "editor/WEditorSelectWindow.h"
#include "editor/WHeightSlider.h"
#include "game/widgets/WEntityList.h"
#include "halcyx/gui/WIntBox.h"
#include "tests/editor/EditorFixture.h"

namespace editortest {
namespace {

using halcyx::Integer3;
using halcyx::Vector3;
using namespace kyv;

// Codes for keys that send no character. They use the same numbering as the fixture's keyCode(),
// which finds a code by its name in halcyx::keyNameTable.
constexpr uint8_t kLeft = 24;
constexpr uint8_t kRight = 25;
constexpr uint8_t kHome = 30;
constexpr uint8_t kF4 = 132;
constexpr uint8_t kPad7 = 151;

// Drives the editor through scripted key presses. The fixture's constructor has already made the
// world and the window when this one runs, so the tile can go straight into the map's list.
// Listing it places nothing: a case that wants a floor on the map calls place() or layFloor().
class EditorKeysTest : public EditorFixture {
protected:
    EditorKeysTest() { floor = addTile("floor_k"); }
    // Presses and releases a key, then lets the editor take it.
    void key(uint8_t code, uint8_t character = 0, halcyx::KeyModifiers modifiers = 0)
    {
        // This call puts the key into the input script, and play() then runs the script. A check
        // made before play() would still see the old state.
        bed.input().key(code, character, modifiers);
        bed.play(2);
    }
    // Goes through the undo stack, so selecting counts as a step of the history.
    void selectAllTiles() { stack().execute(std::make_unique<OperationSelectTiles>()); }
    // With no tile placed it gives (-1, -1, -1), which fails the comparison instead of reading the
    // front of an empty list. Otherwise it is the tile with the lowest id.
    static Integer3 firstTileAt() { return tiles().empty() ? Integer3(-1, -1, -1) : tiles().front().at; }
    WEntityList* openEntityList() const
    {
        // The list is looked for among the children of the editor's dialog parent, not of the
        // editor itself. Null means none is open.
        for (WWindow* c = dialogParent(editor)->firstChild(); c; c = c->nextSibling())
            if (auto* list = dynamic_cast<WEntityList*>(c))
                return list;
        return nullptr;
    }
    uint16_t floor = 0;
};

TEST_F(EditorKeysTest, FunctionKeysSwitchModesWithF8AsLevel)
{
    const struct {
        uint8_t code;
        int32_t mode;
    } cases[] = {{129, WEditorMain::SelectMode}, {133, WEditorMain::AutoGroupMode}, {135, WEditorMain::LevelMode},
                 {136, WEditorMain::LevelMode},  {137, WEditorMain::ZoneMode}};
    for (const auto& c : cases) {
        // Going back to Tile mode, which no case expects, makes a key that does nothing fail. It
        // also makes 135 and 136 show separately that they lead to Level mode.
        editor->setMode(WEditorMain::TileMode);
        key(c.code);
        EXPECT_EQ(editor->currentMode(), c.mode) << c.code;
        EXPECT_TRUE(editor->panel(c.mode)->isVisible()) << c.code;
    }
}

TEST_F(EditorKeysTest, DigitsSetTheGridResolution)
{
    // The keypad 7 comes with character 0, so the key code alone has to pick the grid. Digit 0
    // gives a grid of 1.
    const struct {
        uint8_t code;
        uint8_t character;
        int32_t grid;
    } cases[] = {{'7', '7', 7}, {kPad7, 0, 7}, {'0', '0', 1}, {'3', '3', 3}};
    for (const auto& c : cases) {
        // No case expects 5, so a digit that is ignored cannot pass on the value left by the case
        // before.
        editor->setGridResolution(5);
        key(c.code, c.character);
        EXPECT_EQ(map().snapStep(), c.grid) << c.code;
        EXPECT_EQ(editor->gridBox()->getValue(), c.grid) << c.code;
    }
}

TEST_F(EditorKeysTest, CtrlArrowsMoveSelectedTilesByTheGridElseTheViewScrolls)
{
    editor->setMode(WEditorMain::TileMode);
    place(floor, Integer3(60, 127, 60));
    selectAllTiles();
    editor->setGridResolution(6);
    // 60 - 6 = 54: the step is the whole grid size.
    key(kLeft, 0, halcyx::kModCtrl);
    EXPECT_EQ(firstTileAt(), Integer3(54, 127, 60));
    editor->setGridResolution(kNoSnap);
    key(kLeft, 0, halcyx::kModCtrl);
    EXPECT_EQ(firstTileAt(), Integer3(53, 127, 60)) << "grid 99 moves by 1";
    key(kHome, 0, halcyx::kModCtrl);
    EXPECT_EQ(firstTileAt(), Integer3(53, 139, 60)) << "Ctrl+Home lifts by 12";
    // Five steps: the placing, the selection and three moves. Changing the grid in between adds
    // none.
    EXPECT_EQ(stack().count(), 5);

    // Without a selection Ctrl+Left scrolls, like Left, until it is released.
    stack().execute(std::make_unique<OperationSelectTiles>(halcyx::IntegerBox{}, false));
    // Press and release are scripted apart, because the scroll flag has to be read while the key
    // is down. key() would have released it already.
    bed.input().keyPress(kLeft, 0, halcyx::kModCtrl);
    bed.play(2);
    EXPECT_TRUE(view().scrollKey(WMapWindow::Left));
    // The tile stays where Ctrl+Home left it, so the key went to the view and not to the tiles.
    EXPECT_EQ(firstTileAt(), Integer3(53, 139, 60));
    bed.input().keyRelease(kLeft, 0, halcyx::kModCtrl);
    bed.play(2);
    EXPECT_FALSE(view().scrollKey(WMapWindow::Left));

    // Home without Ctrl raises the height slider by 13.
    const int32_t height = editor->heightSlider()->getHeight();
    key(kHome);
    EXPECT_EQ(editor->heightSlider()->getHeight(), height + 13);
}

TEST_F(EditorKeysTest, CtrlArrowsMoveSelectedEntitiesByAQuarterOrWithShiftAFortieth)
{
    EntityHandle point = addWayPoint(Vector3(100.0f, 32.0f, 100.0f));
    editor->setMode(WEditorMain::EntityEditMode);
    stack().execute(std::make_unique<OperationSelectEntity>(point, false));
    // 100 + 1/4 = 100.25, and with Shift added another 1/40 gives 100.275. The float comparison
    // allows for 0.025 having no exact binary form.
    key(kRight, 0, halcyx::kModCtrl);
    EXPECT_FLOAT_EQ(point.get()->position.x, 100.25f);
    key(kRight, 0, halcyx::kModCtrl | halcyx::kModShift);
    EXPECT_FLOAT_EQ(point.get()->position.x, 100.275f);
}

TEST_F(EditorKeysTest, RRebuildsOnlyWithoutModifiers)
{
    const struct {
        uint8_t character;
        halcyx::KeyModifiers modifiers;
        bool rebuilds;
    } cases[] = {{'r', halcyx::kModCapsLock, false}, {'R', halcyx::kModShift, false}, {'r', 0, true}};
    for (const auto& c : cases) {
        // Cleared for every case, so a change reported afterwards comes from this key press.
        map().clearLightingChanged();
        // The handler is called directly to see its result: the key counts as taken even when the
        // modifiers keep it from rebuilding.
        EXPECT_TRUE(editor->onKeyPress('R', c.character, c.modifiers));
        EXPECT_EQ(map().lightingChanged(), c.rebuilds) << c.character << " " << c.modifiers;
    }
}

TEST_F(EditorKeysTest, NSelectsTheNextEntityOfTheSameNameWrapping)
{
    EntityHandle a = addWayPoint(Vector3(100.0f, 32.0f, 100.0f));
    EntityHandle b = addWayPoint(Vector3(110.0f, 32.0f, 100.0f));
    EntityHandle c = addWayPoint(Vector3(120.0f, 32.0f, 100.0f));
    a.get()->setDisplayName(WideString("gate"));
    b.get()->setDisplayName(WideString("lone"));
    c.get()->setDisplayName(WideString("gate"));
    editor->setMode(WEditorMain::EntityEditMode);
    // Starting at c, the last one made, forces the first search to wrap round to a. The second
    // goes from a to c and has to pass over b, whose name differs.
    stack().execute(std::make_unique<OperationSelectEntity>(c, false));
    key('N', 'n');
    EXPECT_EQ(selectedIds(), (std::vector<int32_t>{a.get()->serial})) << "past the table's end to its start";
    key('N', 'n');
    EXPECT_EQ(selectedIds(), (std::vector<int32_t>{c.get()->serial}));
    stack().execute(std::make_unique<OperationSelectEntity>(b, false));
    key('N', 'n');
    EXPECT_EQ(selectedIds(), (std::vector<int32_t>{b.get()->serial})) << "the only one of its name";
    // Not in Entity Edit mode: nothing.
    editor->setMode(WEditorMain::EntityMode);
    // With a selected, a working key would move on to c, so finding a still selected shows that
    // the mode blocks it.
    stack().execute(std::make_unique<OperationSelectEntity>(a, false));
    key('N', 'n');
    EXPECT_EQ(selectedIds(), (std::vector<int32_t>{a.get()->serial}));
}

TEST_F(EditorKeysTest, CtrlF4OpensTheEntityListAndF4SwitchesMode)
{
    editor->setMode(WEditorMain::TileMode);
    // Plain F4 comes first, while no list is open, so that the null check after it means
    // something.
    key(kF4);
    EXPECT_EQ(editor->currentMode(), WEditorMain::EntityEditMode);
    EXPECT_EQ(openEntityList(), nullptr);
    // F4 has just switched to Entity Edit mode. Without this reset the next mode check could not
    // tell whether Ctrl+F4 switches too.
    editor->setMode(WEditorMain::TileMode);
    key(kF4, 0, halcyx::kModCtrl);
    EXPECT_EQ(editor->currentMode(), WEditorMain::TileMode);
    EXPECT_NE(openEntityList(), nullptr);
}

TEST_F(EditorKeysTest, BMarksFloorsOutsideTheCameraAsExitsAndClearsTheHistory)
{
    // The bounds are in world units, four map units to one: 10 to 40 here covers 40 to 160 on the
    // map.
    float* camera = map().lighting.cameraBounds;
    camera[0] = 10.0f;
    camera[1] = 10.0f;
    camera[2] = 40.0f;
    camera[3] = 40.0f;
    // Makes four tiles, at 48 and 54 along both axes, and puts them on the map without undo steps.
    layFloor(48, 48, 60, 60); // inside 40..160 map units
    // This floor spans 30 to 36, below the camera's edge at 40, so it is the one of the five that
    // should be marked.
    place(floor, Integer3(30, 127, 30));
    stack().markSaved();
    const auto exits = [] {
        int32_t n = 0;
        map().forEachTile([&](halcyx::MapObjectCore& t) { n += (t.flags & halcyx::MapObjectCore::FlagExitGrid) != 0; });
        return n;
    };
    ASSERT_EQ(exits(), 0);
    // Only the floor whose box leaves the camera bounds becomes an exit.
    key('B', 'b');
    EXPECT_EQ(exits(), 1);

    // Every floor inside: no tile changes, but the history is cleared and the mission modified.
    stack().undo(); // nothing left to undo
    // The flags are wiped by hand, so that a mark found after the second press must be a new one.
    map().forEachTile([](halcyx::MapObjectCore& t) { t.flags &= ~halcyx::MapObjectCore::FlagExitGrid; });
    map().clearSelection();
    // The box from 29 to 37 encloses the outside floor at 30 to 36 but none of the four inside,
    // which begin at 48.
    stack().execute(std::make_unique<OperationSelectTiles>(halcyx::IntegerBox{{29, 0, 29}, {37, 256, 37}}, false));
    stack().execute(std::make_unique<OperationDeleteTiles>());
    // Marking the mission as saved lets the last check blame its modified state on the key and not
    // on the deletion.
    stack().markSaved();
    // Just the selection and the deletion: the earlier placing step went with the history at the
    // first press.
    ASSERT_EQ(stack().count(), 2);
    key('B', 'b');
    EXPECT_EQ(exits(), 0);
    EXPECT_EQ(stack().count(), 0);
    EXPECT_TRUE(stack().isModified());
}

TEST_F(EditorKeysTest, ACopiedClipIsSavedLoadedIntoANewLevelAndPasted)
{
    // The folder has to exist before the clip is written into it.
    std::filesystem::create_directories(folder_ / "clips");
    place(floor, Integer3(60, 127, 60));
    place(floor, Integer3(66, 127, 60));
    key(129); // F1: Select mode
    ASSERT_EQ(editor->currentMode(), WEditorMain::SelectMode);
    key('A', 'a', halcyx::kModCtrl);
    key('C', 'c', halcyx::kModCtrl);
    // Clicks the middle of a Select panel button at its screen position, so the press takes the
    // same way as a real mouse click.
    const auto clickButton = [this](int32_t index) {
        halcyx::WButton* button = editor->selectPanel()->button(index);
        const Point at = button->getScreenPosition();
        const Point middle{at.x + button->width() / 2, at.y + button->height() / 2};
        bed.input().move(middle).click(middle).idle(1);
    };
    // The answer is scripted before the click that opens the dialog. A poll that finds no modal
    // window queues itself again, for up to 20 tries.
    typeIntoFileDialog("clips/run.clp");
    clickButton(1); // Save Clip
    bed.play(4);
    ASSERT_TRUE(std::filesystem::exists(folder_ / "clips/run.clp"));

    // Another mission: a new empty level without the clipboard.
    editor->resetDocument(halcyx::IntegerBox{{0, 0, 0}, {1280, 0, 1280}});
    ASSERT_TRUE(tiles().empty());
    // The copied clip must be gone here, or the paste below could succeed without the file.
    ASSERT_FALSE(map().hasClip());
    typeIntoFileDialog("clips/run.clp");
    clickButton(0); // Load Clip
    bed.play(4);
    ASSERT_TRUE(map().hasClip());
    view().dragStart = Integer3(300, 127, 300);
    key('V', 'v', halcyx::kModCtrl);
    std::vector<Integer3> at;
    for (const Placed& p : tiles())
        at.push_back(p.at);
    // tiles() sorts by id, which says nothing about position, so the two are put in order of x
    // before they are compared.
    std::sort(at.begin(), at.end(), [](const Integer3& a, const Integer3& b) { return a.x < b.x; });
    ASSERT_EQ(at.size(), 2u);
    // The tiles were placed at 60 and 66, hence 6. The test checks their spacing and equal height,
    // not where the clip lands.
    EXPECT_EQ(at[1].x - at[0].x, 6) << "the clip keeps the tiles' spacing";
    EXPECT_EQ(at[0].y, at[1].y);
    EXPECT_EQ(boxes, (std::vector<std::string>{"dialog: Save As", "dialog: Open"}));
}

} // namespace
} // namespace editortest
