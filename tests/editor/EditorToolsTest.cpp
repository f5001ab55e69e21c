// The world editor's tools: the minimap page editor and the minimap preview,
// the View and Tools menus, the tile list tools and the sound zone files.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/Options.h"
#include "editor/WMinimapDlg.h"
#include "editor/WMinimapSetup.h"
#include "game/core/Attributes.h"
#include "game/world/MinimapObjective.h"
#include "game/world/SoundZoneFile.h"
#include "game/world/WorldZone.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/gui/WPullDown.h"
#include "halcyx/gui/WPullDownItem.h"
#include "halcyx/gui/WPullDownList.h"
#include "halcyx/map/MapViewOptions.h"
#include "tests/editor/EditorFixture.h"
#include "tests/support/TestPaths.h"

namespace editortest {
namespace {

using kyv::MinimapObjective;
using kyv::WMinimapSetup;

// Drives the minimap page editor. A test fills world().objectives, opens the window, acts through
// its methods or the mouse, and then reads the result back from the same world list.
class MinimapSetupTest : public EditorFixture {
protected:
    // k_beta has a "title_k_beta" entry and k_alpha has none. A marker's label comes from the
    // title entry ("Beta"), while the text list shows the entry of the key itself ("Alpha text").
    MinimapSetupTest()
    {
        world().speechText.insert(WideString("k_alpha"), WideString("Alpha text"));
        world().speechText.insert(WideString("k_beta"), WideString("Beta text"));
        world().speechText.insert(WideString("title_k_beta"), WideString("Beta"));
    }
    // setup stays null until this runs, so a test calls it before touching the window. The frame
    // lets the new window be laid out and drawn before any input.
    WMinimapSetup& open()
    {
        setup = new WMinimapSetup(screen);
        bed.frames(1);
        return *setup;
    }
    // Gives each marker the key k_beta, so a selected one has a title to show. Kind 1 is a
    // numbered objective; order has no effect on the label of a kind 0 marker.
    static MinimapObjective marker(int32_t x, int32_t y, int32_t size, int32_t kind, int32_t order)
    {
        MinimapObjective o;
        o.x = x;
        o.y = y;
        o.key = WideString("k_beta");
        o.size = size;
        o.kind = kind;
        o.order = order;
        return o;
    }
    // The numbers come in list order, not sorted, so position i of the result is the number of
    // marker i.
    static std::vector<int32_t> orders()
    {
        std::vector<int32_t> out;
        for (const MinimapObjective& o : world().objectives)
            out.push_back(o.order);
        return out;
    }
    // Selects a marker by clicking its centre.
    void pick(size_t index)
    {
        // Marker positions count from the picture's top left corner, which lies at 30,30 on the
        // screen: a marker at 100,100 is clicked at 130,130. Where circles overlap, the click may
        // select another marker than the index asked for.
        const MinimapObjective& o = world().objectives[index];
        const Point at{30 + o.x, 30 + o.y};
        bed.input().mouseDown(at).mouseUp(at);
        bed.play(2);
    }
    WMinimapSetup* setup = nullptr;
};

TEST_F(MinimapSetupTest, AddTakesTheFirstKeyAndRemoveKeepsASelection)
{
    open();
    // With no markers at all the selection is -1, and the controls that edit a marker have nothing
    // to act on.
    EXPECT_EQ(setup->selected(), -1);
    EXPECT_FALSE(setup->list(0)->isVisible()) << "controls hidden without a selection";

    setup->addObjective();
    bed.frames(3); // the key list's change event for a key it does not hold
    ASSERT_EQ(world().objectives.size(), 1u);
    const MinimapObjective& added = world().objectives[0];
    EXPECT_EQ(added.x, 30);
    EXPECT_EQ(added.y, 30);
    EXPECT_EQ(added.size, 1);
    EXPECT_EQ(added.kind, 0);
    EXPECT_EQ(narrow(added.key), "k_alpha") << "the first key of the mission text";
    EXPECT_TRUE(setup->list(0)->isVisible());
    EXPECT_FALSE(setup->button(WMinimapSetup::PushToBackButton)->isVisible()) << "only objectives are pushed back";
    EXPECT_EQ(menutest::listText(setup->textList()), "Alpha text");

    setup->addObjective();
    setup->addObjective();
    bed.frames(3);
    // The third marker, index 2, is selected after the adds. Removing it leaves indices 0 and 1,
    // so the selection falls back to 1; the two removals further down empty the list and bring it
    // to -1.
    setup->removeObjective(); // the last of three
    EXPECT_EQ(setup->selected(), 1) << "the new last one";
    setup->removeObjective();
    setup->removeObjective();
    EXPECT_EQ(setup->selected(), -1);
    EXPECT_TRUE(world().objectives.empty());
    EXPECT_FALSE(setup->list(2)->isVisible());
    EXPECT_EQ(menutest::listText(setup->textList()), "");
}

TEST_F(MinimapSetupTest, ObjectiveNumbersFollowTypeChangesAndPushToBack)
{
    // The markers stand 100 pixels apart with the smallest size used here, so each click in pick
    // meets one circle. All three are kind 1 and start with the numbers 1, 2, 3.
    world().objectives = {marker(100, 100, 0, 1, 1), marker(200, 100, 0, 1, 2), marker(300, 100, 0, 1, 3)};
    open();
    pick(1);
    EXPECT_EQ(setup->selected(), 1);
    // Marker 1 leaves the numbering with number 2. Marker 2 closes the gap from 3 to 2, and marker
    // 1 still stores its old 2, which gives 1, 2, 2.
    setup->changeType(0);
    EXPECT_EQ(orders(), (std::vector<int32_t>{1, 2, 2})) << "the later objective moves down; the info keeps its number";
    EXPECT_FALSE(setup->button(WMinimapSetup::PushToBackButton)->isVisible());
    // Two objectives remain, numbered 1 and 2, so the marker that returns gets 3 and nothing else
    // has to move.
    setup->changeType(1);
    EXPECT_EQ(orders(), (std::vector<int32_t>{1, 3, 2})) << "back to an objective: it comes last";

    pick(0);
    // Marker 0 goes from 1 to the last number, 3, and the numbers above its old one drop by one: 3
    // becomes 2 and 2 becomes 1. Read in list order, 1, 3, 2 turns into 3, 2, 1.
    setup->pushToBack();
    EXPECT_EQ(orders(), (std::vector<int32_t>{3, 2, 1}));
}

TEST_F(MinimapSetupTest, LabelsNameTheSelectedAndNumberObjectives)
{
    // The label is built from the marker and the selected flag alone, without a window. The number
    // part brings its own leading space, so an unselected objective reads " [3]", and a kind 0
    // marker that is not selected has an empty label.
    const MinimapObjective objective = marker(0, 0, 0, 1, 3);
    EXPECT_EQ(narrow(WMinimapSetup::labelOf(objective, false)), " [3]");
    EXPECT_EQ(narrow(WMinimapSetup::labelOf(objective, true)), "Beta [3]");
    EXPECT_EQ(narrow(WMinimapSetup::labelOf(marker(0, 0, 0, 0, 0), false)), "");
}

TEST_F(MinimapSetupTest, DragStopsAtThePictureEdgesAndOverlapsPickTheEarlier)
{
    // The centres are 10 pixels apart. The click on the second centre, 140,130 on the screen, also
    // falls inside the first circle, and the earlier entry in the list wins.
    world().objectives = {marker(100, 100, 2, 0, 0), marker(110, 100, 2, 2, 0)};
    open();
    pick(1);
    EXPECT_EQ(setup->selected(), 0) << "inside both circles: the earlier marker";

    // The screen position of marker 0's centre: 30 + 100 in both directions.
    const Point start{130, 130};
    // The button stays down across play, so the drag is still running when the position is
    // checked. The pointer at 720,520 would put the marker far beyond the picture; it is held at
    // 510,330, the largest picture size.
    bed.input().mouseDown(start).move(Point{700, 500}).move(Point{720, 520});
    bed.play(1);
    EXPECT_EQ(world().objectives[0].x, 510);
    EXPECT_EQ(world().objectives[0].y, 330);
    // The same drag goes on past the opposite corner, where both coordinates stop at 0 instead of
    // turning negative. The release there ends the drag.
    bed.input().move(Point{-200, -100}).mouseUp(Point{-200, -100});
    bed.play(1);
    EXPECT_EQ(world().objectives[0].x, 0);
    EXPECT_EQ(world().objectives[0].y, 0);
    EXPECT_FALSE(setup->dragging());

    // By now marker 0 is at 30,30 on the screen and marker 1 at 140,130, so this press is well
    // clear of both.
    bed.input().mouseDown(Point{500, 300}).mouseUp(Point{500, 300});
    bed.play(1);
    EXPECT_EQ(setup->selected(), 0) << "a press on no marker keeps the selection";
}

TEST_F(MinimapSetupTest, APictureBeyond510By330IsRefused)
{
    // The first picture is too wide by 2 pixels while its height is allowed, so the width alone
    // must refuse it. The second is exactly at the limit, which is still accepted.
    writeSolid("maps/wide", 512, 256);
    writeSolid("maps/fits", 510, 330);
    open();
    typeIntoFileDialog("maps/wide.zar");
    answerBox("Ok", true);
    setup->changeImage();
    EXPECT_FALSE(world().header.picture);
    // The file dialog is logged as a box too: entry 0 is the dialog and entry 1 the refusal.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[1].find("Image must be <= 510 x 330"), std::string::npos) << boxes[1];

    typeIntoFileDialog("maps/fits.zar");
    setup->changeImage();
    // A fatal check, because the next line reads through the picture pointer.
    ASSERT_TRUE(world().header.picture);
    EXPECT_EQ(world().header.picture->width(), 510);
}

// ---- Tools menu

class EditorToolsTest : public EditorFixture {
protected:
    // Reads in binary so that "\r\n" endings compare byte for byte. A file that cannot be opened
    // gives an empty string, just like an empty file, so tests that care about the difference ask
    // fs::exists.
    static std::string fileText(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The box is 10 units wide from x, 5 high and 10 deep. With distinct x values, two zones of
    // the same name can still be told apart in zoneList.
    static kyv::WorldZone zone(const char* name, float x, uint8_t sound)
    {
        kyv::WorldZone z;
        z.name = WideString(name);
        z.minimum = halcyx::Vector3(x, 0.0f, 0.0f);
        z.maximum = halcyx::Vector3(x + 10.0f, 5.0f, 10.0f);
        z.soundZone = sound;
        return z;
    }
    // Each zone as "name@x" ("*" marks a sound zone), in zone order.
    static std::vector<std::string> zoneList()
    {
        std::vector<std::string> out;
        for (const kyv::WorldZone& z : world().zones)
            out.push_back(narrow(z.name) + "@" + std::to_string(static_cast<int>(z.minimum.x)) +
                          (z.soundZone ? "*" : ""));
        return out;
    }
    void import(const std::string& path)
    {
        typeIntoFileDialog(path);
        editor->importSoundZones();
    }
};

TEST_F(EditorToolsTest, SoundZonesRoundTripAndABadFileKeepsTheZones)
{
    // Two zones share the name "rain" so that an import matching zones by name would lose one of
    // the boxes. "plain" is no sound zone and must stay out of the file.
    world().zones = {zone("rain", 0, 1), zone("plain", 20, 0), zone("rain", 40, 1)};
    fs::create_directories(folder_ / "missions");
    // The export asks for no file name: it takes the folder and base name of the browse path, so
    // storm.mis gives storm.szn.
    editor->setBrowsePath(WideString("missions/storm.mis"));
    editor->exportSoundZones();
    const fs::path file = folder_ / "missions/storm.szn";
    ASSERT_TRUE(fs::exists(file));

    world().zones = {zone("old", 60, 1), zone("ground", 80, 0)};
    // Clears the modified mark, so the check after the import shows the effect of the import
    // alone.
    stack().reset(false);
    import("missions/storm.szn");
    const std::vector<std::string> imported{"ground@80", "rain@0*", "rain@40*"};
    EXPECT_EQ(zoneList(), imported) << "the old sound zones go; both zones named rain keep their own boxes";
    EXPECT_TRUE(stack().isModified()) << "an import marks the mission";
    import("missions/storm.szn");
    EXPECT_EQ(zoneList(), imported) << "a second import does not duplicate";

    const std::string bytes = fileText(file);
    struct Bad {
        const char* name;
        std::string bytes;
    };
    // Bytes 15 to 18 are overwritten with ff ff ff 7f, which is 2147483647 in little-endian order,
    // and the rest of the file stays as exported. The reader must not trust such a count.
    const std::string huge = bytes.substr(0, 15) + std::string("\xff\xff\xff\x7f", 4) + bytes.substr(19);
    // The good zones are in place before each bad import. A reader that dropped them before
    // finding the fault would show up here as a shorter list.
    for (const Bad& bad : {Bad{"truncated", bytes.substr(0, bytes.size() - 5)},
                           Bad{"foreign",
                               "<world_zone>\0"
                               "2\0"},
                           Bad{"count beyond the bytes", huge}, Bad{"empty", ""}}) {
        halcyx::test::writeBytes(folder_ / "missions/bad.szn", bad.bytes);
        import("missions/bad.szn");
        EXPECT_EQ(zoneList(), imported) << bad.name;
    }
}

TEST_F(EditorToolsTest, ImportSoundsFileRebuildsTheAmbientSets)
{
    // The table names two sets, rain and wind, and each has its own file_0 line, hence the two
    // ambient sounds expected at the end.
    halcyx::test::writeBytes(folder_ / "missions/rain_sound.txt",
                             "ambientSoundTable = {rain wind}\r\nrain_file_0 = sound/rain.wav\r\n"
                             "wind_file_0 = sound/wind.wav\r\n");
    stack().reset(false);
    typeIntoFileDialog("");
    editor->importSoundsFile();
    EXPECT_TRUE(world().ambientSounds.empty());
    EXPECT_FALSE(stack().isModified()) << "a cancelled dialog changes nothing";

    typeIntoFileDialog("missions/rain_sound.txt");
    editor->importSoundsFile();
    EXPECT_EQ(world().ambientSounds.size(), 2u);
    EXPECT_TRUE(stack().isModified());
}

// An actor with a level and experience.
class LevelledActor : public TestEntity {
public:
    // The actor flag is what makes the dump take this entity as an actor; the plain entity added
    // in the test does not set it. Experience is stored in the base attributes, while the level is
    // a separate value.
    LevelledActor(const char* name, int32_t player, int32_t level, int32_t xp)
        : TestEntity("Actor", name, player), level_(level)
    {
        actor = true;
        attributes_.traits.values[kyv::Traits::Experience] = xp;
    }
    int32_t getLevel() override { return level_; }
    // Points into the entity itself, so the pointer is good for as long as the entity lives.
    const kyv::Attributes* getBaseAttributes() override { return &attributes_; }

private:
    int32_t level_;
    kyv::Attributes attributes_;
};

TEST_F(EditorToolsTest, DumpActorsListsByTeamThenPlayer)
{
    // The dump goes into the user folder, which is made here first. Without actors the file still
    // gets its line of totals.
    fs::create_directories(folder_ / "user");
    editor->dumpActors();
    EXPECT_EQ(fileText(folder_ / "user/dump_actors.txt"), "\n\n=====Total Actors: 0, Total XP: 0=====\n");

    setPlayers({{"Nobody", 0}, {"Reds", 0}, {"Blues", 0}, {"Greens", 0}});
    // Greens, player 3, are in team 1 and Reds, player 1, in team 2. Order by team therefore
    // differs from order by player number, and the dump can show which comes first.
    world().players[1].info.team = 2;
    world().players[3].info.team = 1;
    world().teams[1].name = WideString("North");
    world().teams[2].name = WideString("South");
    // The entity list takes ownership, and the pointer it returns is used just to place the actor.
    // With bound false the actor exists in the list but has no place on the map.
    auto add = [&](const char* name, int32_t player, int32_t level, int32_t xp, bool bound) {
        auto* entity = static_cast<LevelledActor*>(
            world().entities().addEntity(std::make_unique<LevelledActor>(name, player, level, xp)));
        if (bound)
            entity->bindAt(halcyx::Vector3(1.0f, 0.0f, 1.0f));
    };
    add("Ann", 1, 3, 100, true);
    addEntity("Crate", "Crate", 1); // not an actor
    add("Carried", 1, 2, 50, false);
    add("Zed", 3, 1, 7, true);
    editor->dumpActors();
    // The whole text is compared, so a change to the dump's wording or layout needs the stored
    // file changed with it.
    const std::string golden = fileText(fs::path(KYV_SOURCE_DIR) / "tests/editor/data/dump_actors.txt");
    EXPECT_EQ(fileText(folder_ / "user/dump_actors.txt"), golden);
}

TEST_F(EditorToolsTest, DontAllowShadowOnTheSelectionUndoes)
{
    const uint16_t wall = addTile("wall");
    std::vector<int32_t> ids;
    // The tiles stand at x 0, 12, 24 and 36. The selection box below ends at x 30, so it takes the
    // first three and leaves the fourth.
    for (int32_t i = 0; i < 4; ++i)
        ids.push_back(place(wall, halcyx::Integer3(i * 12, 127, 0)));
    // Counts over the whole map, not just the selection, so a result of 3 also proves that the
    // unselected fourth tile was left alone.
    auto flagged = [] {
        int32_t count = 0;
        map().forEachTile([&](halcyx::MapObjectCore& t) { count += (t.flags & 0x20) != 0 ? 1 : 0; });
        return count;
    };
    stack().execute(std::make_unique<kyv::OperationSelectTiles>(
        halcyx::IntegerBox(halcyx::Integer3(0, 0, -1), halcyx::Integer3(30, 255, 7)), false));
    const std::vector<Placed> placed = tiles();
    ASSERT_EQ(std::count_if(placed.begin(), placed.end(), [](const Placed& p) { return p.selected; }), 3);
    editor->setRenderFlag(0x20, true);
    EXPECT_EQ(flagged(), 3);
    // One undo step takes the flag off all three tiles together.
    stack().undo();
    EXPECT_EQ(flagged(), 0);
}

TEST_F(EditorToolsTest, OutputTileListWritesEveryNameAndTheCount)
{
    const uint16_t a = addTile("a");
    addTile("unused");
    const uint16_t b = addTile("b");
    const uint16_t c = addTile("c");
    place(a, halcyx::Integer3(0, 127, 0));
    place(b, halcyx::Integer3(12, 127, 0));
    place(c, halcyx::Integer3(24, 127, 0));
    // Called after the tiles are placed and before the list is written; the list then leaves out
    // "unused", which has no tile on the map.
    editor->updateTilesUsed();
    typeIntoFileDialog("lists/tiles.txt");
    fs::create_directories(folder_ / "lists");
    editor->outputTileList();
    // The text starts with an empty line, and the total of 4 equals the lines before it, the empty
    // one included.
    EXPECT_EQ(fileText(folder_ / "lists/tiles.txt"),
              "\r\ntiles/a.til\r\ntiles/b.til\r\ntiles/c.til\r\nThe total number of tiles listed is: 4\r\n");

    // A name whose link leads into a folder that does not exist: the dialog takes it, the open fails.
    fs::create_symlink(folder_ / "gone/tiles.txt", folder_ / "lists/link.txt");
    typeIntoFileDialog("lists/link.txt");
    answerBox("Ok");
    editor->outputTileList();
    // Two file dialogs and the error box.
    EXPECT_EQ(boxes.size(), 3u);
    EXPECT_TRUE(reported("Failed write!"));
}

TEST_F(EditorToolsTest, CopyMinTileSetCopiesUsedTilesAndARunAgainStopsAtTheFirstPlaceholder)
{
    const uint16_t a = addTile("a");
    addTile("unused");
    place(a, halcyx::Integer3(0, 127, 0));
    // A shared mission may list names outside the tile folder: they are not copied.
    map().addTileName(halcyx::String("../outside.til"));
    map().addTileName(halcyx::String("missions/secret.mis"));
    // The file really exists, so its absence from the copied tree comes from the copy passing over
    // its name and not from a missing source.
    halcyx::test::writeBytes(folder_ / "missions/secret.mis", "x");
    for (const char* special : {"SPECIAL_corrupt_tile", "SPECIAL_no_tile"})
        writeTile(special);

    answerBox("No");
    editor->copyMinTileSet();
    EXPECT_FALSE(fs::exists(folder_ / "min_tile_set"));
    // Four of the five names are the ones added above; the placeholder tiles are written to disk
    // without joining the set.
    EXPECT_EQ(map().tileSetSize(), 5u) << "No changes nothing";

    answerBox("Yes");
    editor->copyMinTileSet();
    // The two boxes are the question answered No and the one answered Yes.
    EXPECT_EQ(boxes.size(), 2u) << "no error box on the first run";
    EXPECT_FALSE(reported("Failed"));
    EXPECT_TRUE(fs::exists(folder_ / "min_tile_set/tiles/a.til"));
    EXPECT_TRUE(fs::exists(folder_ / "min_tile_set/tiles/SPECIAL_no_tile.til"));
    EXPECT_TRUE(fs::exists(folder_ / "min_tile_set/tiles/SPECIAL_corrupt_tile.til"));
    EXPECT_FALSE(fs::exists(folder_ / "min_tile_set/tiles/unused.til"));
    EXPECT_FALSE(fs::exists(folder_ / "min_tile_set/missions"));

    // Again from the Tools menu, into the tree the first run made: the tile copies are replaced, the first
    // placeholder, already there, is not, and the command stops there with an error box.
    const std::string tile = fileText(folder_ / "tiles/a.til");
    // Text that no tile file holds, so a replaced copy can be told from one left alone.
    halcyx::test::writeBytes(folder_ / "min_tile_set/tiles/a.til", "stale");
    // With this copy gone, the second run would have to write it again if it got that far. Its
    // absence afterwards shows that SPECIAL_corrupt_tile is handled first and ends the command.
    fs::remove(folder_ / "min_tile_set/tiles/SPECIAL_no_tile.til");
    // The first click opens the menu in the bar and the second takes the item. The mouse steps and
    // the two answers are lined up first, and play then runs them together.
    bed.input().click(Point{185, 10}).idle(2).move(Point{210, 111}).click(Point{210, 111}).idle(2);
    answerBox("Yes");
    answerBox("Ok", true);
    bed.play(20);
    // Entries 0 and 1 come from the direct calls, 2 is the question asked again and 3 the error.
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[2], "Copy Min Tile Set - Warning!!!");
    EXPECT_TRUE(reported("Failed to copy file")) << "the error box's message";
    EXPECT_TRUE(reported("SPECIAL_corrupt_tile.til"));
    EXPECT_EQ(fileText(folder_ / "min_tile_set/tiles/a.til"), tile);
    EXPECT_FALSE(fs::exists(folder_ / "min_tile_set/tiles/SPECIAL_no_tile.til")) << "the command stopped before it";

    // A placeholder copy that differs is not replaced either.
    halcyx::test::writeBytes(folder_ / "min_tile_set/tiles/SPECIAL_corrupt_tile.til", "changed");
    answerBox("Yes");
    answerBox("Ok", true);
    editor->copyMinTileSet();
    EXPECT_EQ(boxes.size(), 6u);
    EXPECT_EQ(fileText(folder_ / "min_tile_set/tiles/SPECIAL_corrupt_tile.til"), "changed");
}

// ---- View menu

class EditorViewTest : public EditorFixture {
protected:
    // The view settings are global, so each test works on the shared object and a copy is kept to
    // put back.
    EditorViewTest() { saved = kyv::options; }
    ~EditorViewTest() override
    {
        kyv::options = saved;
        // Runs after the settings are restored, since it passes them on to the map drawing.
        // Without it the drawing options switched by one test would carry over into the next.
        kyv::WEditorMain::applyViewOptions();
    }
    // Opens the View menu; its items by caption with their check marks.
    std::vector<std::pair<std::string, bool>> viewMenu()
    {
        // The menu becomes the editor's last child, which is how it is found. If no menu opened,
        // the list comes back empty and the caller's checks fail.
        editor->openViewMenu(halcyx::ButtonPressEvent(nullptr, Point{0, 0}));
        std::vector<std::pair<std::string, bool>> items;
        auto* menu = dynamic_cast<halcyx::WPullDown*>(editor->lastChild());
        if (menu == nullptr)
            return items;
        for (WWindow* c = menu->firstChild(); c; c = c->nextSibling())
            if (auto* item = dynamic_cast<halcyx::WPullDownItem*>(c))
                items.emplace_back(narrow(item->text()), item->checkable() && item->checkMark());
        // The captions are already copied, so the items may go. Deleting the closed menu at once
        // keeps it from being found as the last child on the next call.
        menu->close(0);
        bed.manager().deleteClosedWindows();
        return items;
    }
    static bool checked(const std::vector<std::pair<std::string, bool>>& items, const std::string& caption)
    {
        for (const auto& [name, on] : items)
            if (name == caption)
                return on;
        // A missing caption fails the test by itself. Otherwise a misspelled one would pass
        // wherever the mark is expected to be off.
        ADD_FAILURE() << "no item " << caption;
        return false;
    }
    kyv::Options saved;
};

TEST_F(EditorViewTest, TogglesFlipTheSettingsAndTheMenuShowsThem)
{
    // Known starting values, so each toggle below has one possible outcome whatever the settings
    // were before.
    kyv::options.editor.viewZones = false;
    kyv::options.editor.viewUnsaved = false;
    kyv::options.render.dynamicShadow = true;
    std::vector<std::pair<std::string, bool>> items = viewMenu();
    ASSERT_EQ(items.size(), 29u);
    EXPECT_EQ(items.front().first, "Origin");
    EXPECT_EQ(items.back().first, "Show Tile Info Pop Up");
    EXPECT_FALSE(checked(items, "Show Level Zones"));
    EXPECT_TRUE(checked(items, "Dynamic Shadows"));

    // Clears the modified mark first, so a star in the title later could come from nothing but the
    // toggles.
    stack().reset(false);
    editor->toggleView(kyv::WEditorMain::ViewZones);
    editor->toggleView(kyv::WEditorMain::ViewLevelColorGhosting);
    editor->toggleView(kyv::WEditorMain::ViewDynamicShadow);
    EXPECT_TRUE(kyv::options.editor.viewZones);
    EXPECT_TRUE(halcyx::mapViewOptions.levelColorGhosting) << "colour ghosting reaches the map drawing";
    EXPECT_FALSE(halcyx::mapViewOptions.dynamicShadows);
    items = viewMenu();
    EXPECT_TRUE(checked(items, "Show Level Zones")) << "the menu is built afresh";
    EXPECT_TRUE(checked(items, "Level Color Ghosting"));
    EXPECT_FALSE(checked(items, "Dynamic Shadows"));
    EXPECT_FALSE(checked(items, "Show Mini Map"));
    EXPECT_EQ(narrow(editor->title()).find('*'), std::string::npos) << "a view switch is no edit";

    // The settings file keeps the keyed switches; colour ghosting has no key.
    const WideString settings = WideString::fromUtf8((folder_ / "view.cfg").c_str());
    ASSERT_TRUE(kyv::options.writeSettingsFile(settings));
    // A separate object, so the values checked must have come through the file and not from the
    // live settings.
    kyv::Options read;
    ASSERT_TRUE(read.readSettingsFile(settings));
    EXPECT_TRUE(read.editor.viewZones);
    EXPECT_FALSE(read.render.dynamicShadow);
    EXPECT_FALSE(read.editor.viewUnsaved);

    EXPECT_FALSE(checked(items, "Stipple Reveal"));
    editor->toggleView(kyv::WEditorMain::ViewStippleReveal);
    EXPECT_EQ(map().viewMode, 1);
    EXPECT_TRUE(checked(viewMenu(), "Stipple Reveal"));
    // A mode other than 0 and 1 shows no tick, and the toggle takes it to 1 and not to 0: it
    // compares with 1 and does not test for nonzero.
    map().viewMode = 7;
    EXPECT_FALSE(checked(viewMenu(), "Stipple Reveal"));
    editor->toggleView(kyv::WEditorMain::ViewStippleReveal);
    EXPECT_EQ(map().viewMode, 1) << "anything but 1 becomes 1";
}

TEST_F(EditorViewTest, ShowMiniMapOpensADialogEachTime)
{
    // Nothing is closed between the two calls, so both dialogs exist at once. The press below goes
    // to the second, opened last.
    kyv::WMinimapDlg* first = editor->showMiniMap();
    kyv::WMinimapDlg* second = editor->showMiniMap();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(narrow(first->text()), "Mini Map");
    ASSERT_NE(first->image().image(), nullptr);
    EXPECT_EQ(first->image().image()->width(), kyv::WMinimapDlg::PictureWidth);

    // A press on the picture recentres it on the map point under the press and glides the view there.
    const halcyx::Vector3 before = view().viewOrigin();
    const Point corner = second->getScreenPosition();
    const Point picture{corner.x + 7 + 300, corner.y + 32 + 60};
    // Worked out before the press, because the press recentres the picture and the same pixel
    // would then stand for another map point. screenToMap counts from 2 pixels further left and up
    // than the press position does, hence the + 2.
    const halcyx::Integer3 target = second->image().screenToMap(Point{300 + 2, 60 + 2});
    bed.input().mouseDown(picture).mouseUp(picture);
    // Enough frames for the glide to get under way. The view is checked for having moved, not for
    // having arrived.
    bed.play(30);
    EXPECT_EQ(second->image().center(), target);
    EXPECT_NE(view().viewOrigin(), before) << "the map view moves towards the point";
}

} // namespace
} // namespace editortest
