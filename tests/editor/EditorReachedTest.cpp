// What the world editor's commands reach as an author drives them: a paste
// lands the clip's top layer at the cursor's height, an entity moved by the
// keys or put back by undo hears of its new place, and the commands whose
// changes no undo step covers (a tile group's members, a mission flag, the
// imported sound zones) keep the history while marking the mission changed.
#include <filesystem>

#include "editor/EntityOperations.h"
#include "editor/WEditorGroupWindow.h"
#include "editor/WEditorLevelWindow.h"
#include "halcyx/gui/WCheckBox.h"
#include "tests/editor/EditorFixture.h"

namespace editortest {
namespace {

using halcyx::Integer3;
using halcyx::Vector3;
using namespace kyv;

constexpr uint8_t kRightKey = 25;

// A controller of a player, as the world lists it.
class ListedController : public TestEntity {
public:
    ListedController() : TestEntity("Controller", "brain", 2) {}
    bool isController() override { return true; }
};

// An entity that counts how often the editor tells it of its place.
class PlaceListener : public TestEntity {
public:
    PlaceListener() : TestEntity("WayPoint", "listener", 0) {}
    void onPlaced() override { ++placed; }
    int32_t placed = 0;
};

class EditorReachedTest : public EditorFixture {
protected:
    void key(uint8_t code, uint8_t character = 0, halcyx::KeyModifiers modifiers = 0)
    {
        bed.input().key(code, character, modifiers);
        bed.play(2);
    }
    void clickButton(halcyx::WButton* button)
    {
        const Point at = button->getScreenPosition();
        const Point middle{at.x + button->width() / 2, at.y + button->height() / 2};
        bed.input().move(middle).click(middle).idle(1);
        bed.play(2);
    }
};

TEST_F(EditorReachedTest, APasteLandsTheClipsTopLayerAtTheCursorHeight)
{
    const uint16_t floor = addTile("floor_r");
    place(floor, Integer3(60, 127, 60));
    place(floor, Integer3(66, 139, 60));
    key(129); // F1: Select mode
    key('A', 'a', halcyx::kModCtrl);
    key('C', 'c', halcyx::kModCtrl);
    editor->setGridResolution(1);
    view().dragStart = Integer3(300, 200, 300);
    const size_t before = tiles().size();
    key('V', 'v', halcyx::kModCtrl);
    std::vector<Integer3> pasted;
    for (const Placed& p : tiles())
        if (p.at.x >= 300)
            pasted.push_back(p.at);
    ASSERT_EQ(tiles().size(), before + 2);
    ASSERT_EQ(pasted.size(), 2u);
    std::sort(pasted.begin(), pasted.end(), [](const Integer3& a, const Integer3& b) { return a.x < b.x; });
    EXPECT_EQ(pasted[0], Integer3(300, 188, 300)) << "the lower tile keeps its distance below the top";
    EXPECT_EQ(pasted[1], Integer3(306, 200, 300)) << "the top layer lands at the cursor's height";
}

TEST_F(EditorReachedTest, AnEntityMovedByTheKeysOrUndoHearsOfItsNewPlace)
{
    auto* listener = static_cast<PlaceListener*>(world().entities().addEntity(std::make_unique<PlaceListener>()));
    listener->serial = halcyx::MapObjectCore::newSerial();
    listener->position = Vector3(100.0f, 32.0f, 100.0f);
    listener->box.maximum = Integer3(4, 8, 4);
    listener->updateMapPlacement();
    editor->setMode(WEditorMain::EntityEditMode);
    stack().execute(std::make_unique<OperationSelectEntity>(listener->handle(), false));
    ASSERT_EQ(listener->placed, 0);
    key(kRightKey, 0, halcyx::kModCtrl);
    EXPECT_FLOAT_EQ(listener->position.x, 100.25f);
    EXPECT_EQ(listener->placed, 1) << "a move tells the entity";
    key('Z', 'z', halcyx::kModCtrl);
    EXPECT_FLOAT_EQ(listener->position.x, 100.0f);
    EXPECT_EQ(listener->placed, 2) << "so does its undo";
}

TEST_F(EditorReachedTest, ChangesNoUndoStepCoversKeepTheHistoryAndMarkTheMission)
{
    const uint16_t floor = addTile("floor_h");
    place(floor, Integer3(0, 127, 0));
    stack().execute(std::make_unique<OperationSelectTiles>());
    stack().markSaved();
    const int32_t steps = stack().count();
    const auto keptAndMarked = [&](const char* what) {
        EXPECT_EQ(stack().count(), steps) << what;
        EXPECT_EQ(narrow(stack().undoDescription()), "Select Tiles") << what;
        EXPECT_TRUE(stack().isModified()) << what;
        stack().markSaved();
    };

    // The manual group panel's "Add Selected Tiles To Group".
    map().setGroupName(3, WideString("Roof"), false);
    editor->setMode(WEditorMain::ManGroupMode);
    bed.play(2);
    WEditorGroupWindow& groups = *editor->manualGroupPanel();
    groups.pickRow(WideString("3(On) Roof"), false);
    clickButton(groups.button(WEditorGroupWindow::AddButton));
    keptAndMarked("group");

    // The level panel's "Is Bunker".
    editor->setMode(WEditorMain::LevelMode);
    bed.play(2);
    editor->levelPanel()->bunkerBox()->setChecked(true, true);
    bed.play(2);
    EXPECT_EQ(world().missionFlagC, 1);
    keptAndMarked("mission flag");

    // Tools > Import Sound Zones over a file the editor exported.
    std::filesystem::create_directories(folder_ / "missions");
    editor->setBrowsePath(WideString("missions/kept.mis"));
    editor->exportSoundZones();
    ASSERT_TRUE(std::filesystem::exists(folder_ / "missions/kept.szn"));
    typeIntoFileDialog("missions/kept.szn");
    editor->importSoundZones();
    keptAndMarked("sound zones");
}

TEST_F(EditorReachedTest, TheEntityListingNamesAControllersPlayer)
{
    setPlayers({{"Nobody", 0}, {"Reds", 0}, {"Blues", 0}});
    world().entities().addEntity(std::make_unique<ListedController>());
    reports().clear();
    key('E', 'e');
    EXPECT_TRUE(reported("=== printing entities ==="));
    EXPECT_TRUE(reported("Controller (Blues) brain")) << "the controller of player 2 names its seat";
}

} // namespace
} // namespace editortest
