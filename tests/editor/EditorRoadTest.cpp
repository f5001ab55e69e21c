// The editor road an author walks: picks that keep naming their tiles over
// File > New and Open, a new level covered by its fill tile set, and the
// map view's overlays each shown by its View switch.
#include "common/Options.h"
#include "editor/WEditorNewWorldWindow.h"
#include "editor/WHeightSlider.h"
#include "halcyx/gui/WIntBox.h"
#include "halcyx/renders/software/RenderSettings.h"
#include "halcyx/window/WindowEvent.h"
#include "tests/editor/EditorFixture.h"

namespace editortest {
namespace {

using halcyx::Integer3;
using namespace kyv;

class EditorRoadTest : public EditorFixture {
protected:
    EditorRoadTest() { std::filesystem::create_directories(folder_ / "missions"); }
    // The file name the current pick slot names in the map's tile list.
    static std::string pickName(int32_t slot)
    {
        return map().getTileName(tilePlacementList[slot]).c_str();
    }
    // The tile names of every placed tile, sorted.
    static std::vector<std::string> placedNames()
    {
        std::vector<std::string> names;
        map().forEachTile([&](halcyx::MapObjectCore& t) { names.push_back(map().getTileName(t.tileIndex).c_str()); });
        std::sort(names.begin(), names.end());
        return names;
    }
    // Clicks once in tile placement at a map point on a grid of 6.
    void placeAt(const Integer3& at)
    {
        editor->setMode(WEditorMain::TileMode);
        editor->setGridResolution(6);
        tilePlacementCurrent = 0;
        view().dragStart = at;
        view().dragEnd = Integer3(at.x + 1, at.y + 1, at.z + 1);
        view().onMousePress(Point{10, 10}, 1, 0);
        view().onMouseRelease(Point{10, 10}, 1, 0);
    }
};

TEST_F(EditorRoadTest, NewLevelWithAFillSetIsCoveredWithItsFloorTiles)
{
    const std::string a = writeTile("slate_a");
    const std::string b = writeTile("slate_b");
    tilePlacementList[0] = map().addTileName(halcyx::String(a.c_str()));
    tilePlacementList[1] = map().addTileName(halcyx::String(b.c_str()));
    auto* dialog = new WEditorNewWorldWindow(screen, &view(), Rect{0, 0, 200, 400});
    tilePlacementLast = 1; // the fill set, as Change Fill Tile Set leaves it
    dialog->widthBox()->setValue(1);
    dialog->heightBox()->setValue(1);
    answerBox("Cancel"); // a wrongly refused fill would ask; nothing must come
    bed.input().then([&] { dialog->onOk(halcyx::ButtonPressEvent(nullptr, Point{})); });
    bed.play(3);
    EXPECT_TRUE(boxes.empty() || boxes.front() == "<no box>") << boxes.front();
    // 256 / 6 = 42 columns and rows of floor, each tile one of the two picks.
    const std::vector<std::string> names = placedNames();
    ASSERT_EQ(names.size(), 42u * 42u);
    for (const std::string& name : names)
        EXPECT_TRUE(name == a || name == b) << name;
    EXPECT_EQ(pickName(0), a);
    EXPECT_EQ(pickName(1), b);
}

TEST_F(EditorRoadTest, APickNamesTheSameTileAfterNewAndAfterOpen)
{
    // A mission whose tile list starts with another tile than the pick.
    const uint16_t other = addTile("other_floor");
    place(other, Integer3(60, 127, 60));
    ASSERT_TRUE(editor->writeTo(WideString("missions/road.mis")));
    const std::string stair = writeTile("stair", 6, 4, 6, 0);

    const struct {
        const char* step;
        std::function<void()> run;
    } steps[] = {
        {"after New", [&] { editor->resetDocument(halcyx::IntegerBox(map().bounds())); }},
        {"after Open", [&] { ASSERT_TRUE(editor->load(WideString("missions/road.mis"), false)); }},
    };
    for (const auto& s : steps) {
        tilePlacementList[0] = map().addTileName(halcyx::String(stair.c_str()));
        tilePlacementLast = 0;
        s.run();
        EXPECT_EQ(pickName(0), stair) << s.step;
        placeAt(Integer3(120, 127, 120));
        std::vector<std::string> placed;
        map().forEachTile([&](halcyx::MapObjectCore& t) {
            if (t.box.minimum == Integer3(120, 127, 120))
                placed.push_back(map().getTileName(t.tileIndex).c_str());
        });
        EXPECT_EQ(placed, std::vector<std::string>{stair}) << s.step;
    }
    // The saved mission lists the placed tile under its own name.
    ASSERT_TRUE(editor->writeTo(WideString("missions/road2.mis")));
    ASSERT_TRUE(editor->load(WideString("missions/road2.mis"), false));
    std::vector<std::string> names = placedNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), stair), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), std::string("tiles/other_floor.til")), 1);
}

TEST_F(EditorRoadTest, AnOpenedMissionShowsItsMapAtOnceWhateverHeightItStandsAt)
{
    const uint16_t floor = addTile("open_floor");
    const struct {
        const char* name;
        int32_t ground; // the foot of the mission's lowest tile
    } cases[] = {
        {"at height 0, as the generated missions", 0},
        {"on the slider's ground", 128},
        {"above the slider's first window", 220},
    };
    for (const auto& c : cases) {
        // Bounds of the generated missions' depth: their middle is height 128.
        editor->resetDocument(halcyx::IntegerBox{{0, 0, 0}, {512, 256, 512}});
        place(floor, Integer3(240, c.ground + 20, 240));
        place(floor, Integer3(252, c.ground, 252));
        ASSERT_TRUE(editor->writeTo(WideString("missions/height.mis"))) << c.name;
        ASSERT_TRUE(editor->load(WideString("missions/height.mis"), false)) << c.name;
        bed.play(2);
        EXPECT_EQ(editor->heightSlider()->getHeight(), c.ground) << c.name;
        const int32_t bottom = editor->heightSlider()->bottomHeight();
        EXPECT_TRUE(bottom <= c.ground && c.ground < bottom + editor->heightSlider()->rowCount()) << c.name;
        EXPECT_FLOAT_EQ(view().viewOrigin().y, static_cast<float>(c.ground) * 0.25f) << c.name;
        // The lowest tile lies well inside the map view, not off its edge.
        const Point at = screenPoint(Integer3(252, c.ground, 252));
        const Rect r = view().rect();
        EXPECT_TRUE(at.x > r.left + 50 && at.x < r.right - 50 && at.y > r.top + 50 && at.y < r.bottom - 50)
            << c.name << ": " << at.x << "," << at.y;
    }
    // A mission without tiles opens at the middle of its bounds.
    editor->resetDocument(halcyx::IntegerBox{{0, 0, 0}, {512, 256, 512}});
    ASSERT_TRUE(editor->writeTo(WideString("missions/empty.mis")));
    ASSERT_TRUE(editor->load(WideString("missions/empty.mis"), false));
    EXPECT_FLOAT_EQ(view().viewOrigin().y, 32.0f);
}

TEST_F(EditorRoadTest, InFullScreenTheMouseOnAScreenEdgeScrollsTheMap)
{
    using D = WMapWindow::Direction;
    const int32_t w = editor->width();
    const int32_t h = editor->height();
    const struct {
        bool fullscreen;
        Point at;
        bool left, up, right, down;
    } cases[] = {
        {false, {0, 300}, false, false, false, false},      {true, {0, 300}, true, false, false, false},
        {true, {w - 1, 300}, false, false, true, false},    {true, {400, 0}, false, true, false, false},
        {true, {w - 1, h - 1}, false, false, true, true},   {true, {400, 300}, false, false, false, false},
    };
    for (const auto& c : cases) {
        bed.display().fullscreen = c.fullscreen;
        bed.input().move(c.at).idle(2);
        bed.play(3);
        EXPECT_EQ(view().edge(D::Left), c.left) << c.at.x << "," << c.at.y;
        EXPECT_EQ(view().edge(D::Up), c.up) << c.at.x << "," << c.at.y;
        EXPECT_EQ(view().edge(D::Right), c.right) << c.at.x << "," << c.at.y;
        EXPECT_EQ(view().edge(D::Down), c.down) << c.at.x << "," << c.at.y;
    }
    // Resting on the left edge moves the view.
    bed.display().fullscreen = true;
    const halcyx::Vector3 before = view().viewOrigin();
    bed.input().move(Point{0, 300}).idle(2);
    bed.play(2);
    EXPECT_TRUE(view().scrollTimer().isRunning());
    for (int32_t i = 0; i < 5; ++i) {
        bed.clock().advance(100);
        bed.frames(1);
    }
    EXPECT_NE(view().viewOrigin(), before);
}

// The colour classes of the overlays on a black map background (the lines are partly transparent).
enum class Ink { Red, Green, Blue, Yellow, Cyan, Magenta };

bool inked(const Color32& c, Ink ink)
{
    const auto high = [](uint8_t v) { return v > 70; };
    const auto low = [](uint8_t v) { return v < 40; };
    switch (ink) {
    case Ink::Red: return high(c.r) && low(c.g) && low(c.b);
    case Ink::Green: return low(c.r) && high(c.g) && low(c.b);
    case Ink::Blue: return low(c.r) && low(c.g) && high(c.b);
    case Ink::Yellow: return high(c.r) && high(c.g) && low(c.b);
    case Ink::Cyan: return low(c.r) && high(c.g) && high(c.b);
    case Ink::Magenta: return high(c.r) && low(c.g) && high(c.b);
    }
    return false;
}

class MapViewDrawingTest : public EditorRoadTest {
protected:
    static constexpr int32_t kStripHeight = WEditorMap::kDetailsHeight;
    MapViewDrawingTest()
    {
        saved_ = options.editor;
        mapBackgroundColor = halcyx::ColorVector(0.0f, 0.0f, 0.0f);
        // Every switch of the map view off.
        for (bool* flag : switches())
            *flag = false;
        // The cursor cell at the view's centre (the grids stand at its height).
        const halcyx::Vector3 o = view().viewOrigin();
        view().dragStart = Integer3(static_cast<int32_t>(o.x * 4), static_cast<int32_t>(o.y * 4),
                                    static_cast<int32_t>(o.z * 4));
        view().dragEnd = Integer3(view().dragStart.x + 1, view().dragStart.y + 1, view().dragStart.z + 1);
    }
    ~MapViewDrawingTest() override
    {
        options.editor = saved_;
        mapBackgroundColor = halcyx::ColorVector(0.9f, 0.9f, 0.9f);
    }
    static std::vector<bool*> switches()
    {
        Options::Editor& e = options.editor;
        return {&e.viewOrigin, &e.viewRegion, &e.viewCameraBoundary, &e.viewTileGrid, &e.viewPlaceHeight,
                &e.viewPlacementBB, &e.viewZones, &e.viewTileInfo};
    }
    // Draws a whole frame; the pixels of the ink inside the map view.
    int32_t count(Ink ink)
    {
        editor->mapView()->invalidate();
        bed.frames(1);
        const Rect r = editor->mapView()->rect();
        int32_t n = 0;
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x)
                n += inked(bed.display().pixel(x, y), ink) ? 1 : 0;
        return n;
    }
    // The mouse over the middle of the view, in tile placement with one pick.
    void hoverWithPick(int32_t height)
    {
        tilePlacementList[0] = addTile("preview_wall", 6, 8, 2, 0);
        tilePlacementLast = 0;
        tilePlacementCurrent = 0;
        editor->setMode(WEditorMain::TileMode);
        const Rect r = editor->mapView()->rect();
        bed.input().move(Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2}).idle(2);
        bed.play(2);
        ASSERT_TRUE(view().isMouseInside());
        const halcyx::Vector3 o = view().viewOrigin();
        view().dragStart = Integer3(static_cast<int32_t>(o.x * 4), height, static_cast<int32_t>(o.z * 4));
        view().dragEnd = Integer3(view().dragStart.x + 1, height + 1, view().dragStart.z + 1);
    }
    Options::Editor saved_;
};

TEST_F(MapViewDrawingTest, EachViewSwitchShowsItsOverlay)
{
    // A zone at the view's centre, in magenta.
    WorldZone zone;
    const halcyx::Vector3 centre = view().viewOrigin();
    zone.minimum = halcyx::Vector3(centre.x - 8, centre.y, centre.z - 8);
    zone.maximum = halcyx::Vector3(centre.x + 8, centre.y + 4, centre.z + 8);
    zone.colour = halcyx::ColorVector(1.0f, 0.0f, 1.0f);
    zone.name = WideString("Landing");
    world().zones.push_back(zone);
    const struct {
        const char* name;
        bool* flag;
        Ink ink;
    } cases[] = {
        {"Origin", &options.editor.viewOrigin, Ink::Red},
        {"Region", &options.editor.viewRegion, Ink::Blue},
        {"Show Floor Tile Grid", &options.editor.viewTileGrid, Ink::Green},
        {"Camera Boundary", &options.editor.viewCameraBoundary, Ink::Yellow},
        {"Show Level Zones", &options.editor.viewZones, Ink::Magenta},
    };
    for (const auto& c : cases) {
        const int32_t off = count(c.ink);
        *c.flag = true;
        const int32_t on = count(c.ink);
        *c.flag = false;
        EXPECT_GT(on, off + 20) << c.name;
    }
    // Zone point mode shows the zones without the switch.
    const int32_t hidden = count(Ink::Magenta);
    editor->setMode(WEditorMain::ZoneMode);
    EXPECT_GT(count(Ink::Magenta), hidden + 20);
}

TEST_F(MapViewDrawingTest, TilePlacementShowsThePictureItsBoxAndItsHeightGuide)
{
    const int32_t redBefore = count(Ink::Red);
    hoverWithPick(150);
    // The pick's picture (a red block) under the pointer.
    EXPECT_GT(count(Ink::Red), redBefore + 60);
    const struct {
        const char* name;
        bool* flag;
        Ink ink;
    } cases[] = {
        {"Placement Bounding Box", &options.editor.viewPlacementBB, Ink::Green},
        {"Place Height Guide", &options.editor.viewPlaceHeight, Ink::Cyan},
    };
    for (const auto& c : cases) {
        const int32_t off = count(c.ink);
        *c.flag = true;
        const int32_t on = count(c.ink);
        *c.flag = false;
        EXPECT_GT(on, off + 10) << c.name;
    }
    // At ground height there is no guide to draw.
    view().dragStart.y = 128;
    view().dragEnd.y = 129;
    const int32_t off = count(Ink::Cyan);
    options.editor.viewPlaceHeight = true;
    EXPECT_EQ(count(Ink::Cyan), off);
}

TEST_F(MapViewDrawingTest, TheDetailsStripDescribesTheObjectUnderThePointerWhenTileInfoIsOn)
{
    hoverWithPick(127);
    const uint16_t floor = addTile("strip_floor");
    const int32_t id = place(floor, Integer3(600, 127, 600));
    halcyx::MapObjectCore* object = nullptr;
    map().forEachTile([&](halcyx::MapObjectCore& t) {
        if (t.serial == id)
            object = &t;
    });
    ASSERT_NE(object, nullptr);
    object->flags = 0x001 | 0x004 | 0x080 | 0x800;
    const std::vector<WideString> lines = WEditorMap::detailLines(*object);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(narrow(lines[0]), "Tile Details:  strip_floor");
    EXPECT_EQ(narrow(lines[1]).rfind("Bounding Box v1: 600 127 600,  Bounding Box v2: ", 0), 0u) << narrow(lines[1]);
    EXPECT_EQ(narrow(lines[2]), "Ycoord: -1  Flags:E-W----I-T-----");

    // What lies under the pointer (the map gathers it as it draws a world with a render): the tile.
    const Rect r = editor->mapView()->rect();
    map().pickList = {object};
    // The strip shows after the rest only with the switch on, and goes with the next move.
    const auto stripShown = [&] {
        view().onHover(halcyx::WindowEvent(nullptr));
        return view().detailsShown;
    };
    EXPECT_FALSE(stripShown());
    options.editor.viewTileInfo = true;
    ASSERT_TRUE(stripShown());
    bed.frames(1);
    // With the pointer at the view's middle (not in its upper half) the strip lies along the top edge,
    // in the panel colour.
    const Color32 face = bed.display().pixel(r.right - 3, r.top + 3);
    EXPECT_NE(face, Color32::rgb(0, 0, 0));
    EXPECT_EQ(bed.display().pixel(r.right - 3, r.top + kStripHeight - 2), face);
    EXPECT_EQ(bed.display().pixel(r.right - 3, r.bottom - 3), Color32::rgb(0, 0, 0));
    bed.input().move(Point{r.left + 30, r.bottom - 30}).idle(2);
    bed.play(2);
    EXPECT_FALSE(view().detailsShown);
}

TEST_F(EditorRoadTest, TheRenderSwitchesOfTheViewMenuReachTheRender)
{
    const struct {
        const char* name;
        int32_t which;
        bool* setting;
        bool* render;
    } cases[] = {
        {"Antialiased Tiles", WEditorMain::ViewAaTiles, &options.render.aaTiles, &halcyx::renderSettings.aaTiles},
        {"Antialiased Sprites", WEditorMain::ViewAaSprites, &options.render.aaSprites,
         &halcyx::renderSettings.aaSprites},
        {"Smooth Shading", WEditorMain::ViewSmoothShade, &options.render.smoothShade,
         &halcyx::renderSettings.smoothShade},
    };
    for (const auto& c : cases) {
        const bool before = *c.setting;
        editor->toggleView(c.which);
        EXPECT_EQ(*c.render, !before) << c.name;
        editor->toggleView(c.which);
        EXPECT_EQ(*c.render, before) << c.name;
    }
}

} // namespace
} // namespace editortest
