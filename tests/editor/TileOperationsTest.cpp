// The tile undo operations: each one's redo, undo and redo leave the same
// tiles by id, position and selection; box selection with Shift toggles;
// twins removed by a deselection come back on undo; the render flag names;
// moves keep ids; paste lands the clip's smallest corner on the snapped point.
#include "tests/editor/EditorFixture.h"

namespace editortest {
namespace {

using halcyx::Integer3;
using halcyx::IntegerBox;
using namespace kyv;

class TileOperationsTest : public EditorFixture {
protected:
    TileOperationsTest()
    {
        floor = addTile("floor_NE");
        a = place(floor, Integer3(0, 127, 0));
        b = place(floor, Integer3(6, 127, 0));
        c = place(floor, Integer3(12, 127, 0));
    }
    // Selects exactly the tiles of the ids.
    void select(std::initializer_list<int32_t> ids)
    {
        TileRecords records;
        map().forEachTile([&](halcyx::MapObjectCore& t) {
            if (std::find(ids.begin(), ids.end(), t.serial) != ids.end())
                records.push_back(t);
        });
        selectTileRecords(map(), records);
    }
    std::vector<int32_t> selectedTileIds() const
    {
        std::vector<int32_t> ids;
        for (const Placed& p : tiles())
            if (p.selected)
                ids.push_back(p.id);
        return ids;
    }

    uint16_t floor = 0;
    int32_t a = 0, b = 0, c = 0;
};

TEST_F(TileOperationsTest, EachOperationRedoUndoRedoGivesTheSameTilesById)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<halcyx::UndoOperation>()> make;
    };
    const Case cases[] = {
        {"flag", [] { return std::make_unique<OperationSetRenderObjectFlag>(0x08, true); }},
        {"select box", [] { return std::make_unique<OperationSelectTiles>(IntegerBox{{5, 0, -1}, {20, 256, 7}}, false); }},
        {"select all", [] { return std::make_unique<OperationSelectTiles>(); }},
        {"place", [this] { return std::make_unique<OperationPlaceTiles>(floor, Integer3(30, 127, 30)); }},
        {"delete", [] { return std::make_unique<OperationDeleteTiles>(); }},
        {"move", [] { return std::make_unique<OperationMoveTiles>(Integer3(6, 0, 0)); }},
        {"cut", [] { return std::make_unique<OperationCut>(); }},
        {"copy", [] { return std::make_unique<OperationCopy>(); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        select({a, b});
        const std::vector<Placed> before = tiles();
        stack().execute(k.make());
        const std::vector<Placed> done = tiles();
        TileRecords clipDone;
        map().getClipBuffer(clipDone);
        stack().undo();
        EXPECT_EQ(tiles(), before);
        stack().redo();
        EXPECT_EQ(tiles(), done);
        TileRecords clipAgain;
        map().getClipBuffer(clipAgain);
        EXPECT_EQ(clipAgain.size(), clipDone.size());
        stack().undo();
        EXPECT_EQ(tiles(), before);
    }
    // Paste: the clip buffer holds a and b; new ids each time it is built.
    select({a, b});
    stack().execute(std::make_unique<OperationCopy>());
    const std::vector<Placed> before = tiles();
    stack().execute(std::make_unique<OperationPaste>(Integer3(60, 127, 60)));
    const std::vector<Placed> pasted = tiles();
    ASSERT_EQ(pasted.size(), before.size() + 2);
    stack().undo();
    EXPECT_EQ(tiles(), before);
    stack().redo();
    EXPECT_EQ(tiles(), pasted);
}

TEST_F(TileOperationsTest, ShiftBoxTogglesAndUnSelectIsAnEmptyBox)
{
    select({a, c});
    // The box covers a and b: a (selected) ends unselected, b becomes selected, c stays.
    stack().execute(std::make_unique<OperationSelectTiles>(IntegerBox{{-1, 0, -1}, {11, 256, 5}}, true));
    EXPECT_EQ(selectedTileIds(), (std::vector<int32_t>{b, c}));
    // A Shift click on a selected tile deselects it.
    TileRecords one;
    map().forEachTile([&](halcyx::MapObjectCore& t) {
        if (t.serial == c)
            one.push_back(t);
    });
    stack().execute(std::make_unique<OperationSelectTiles>(one.front(), true));
    EXPECT_EQ(selectedTileIds(), (std::vector<int32_t>{b}));
    auto unselect = std::make_unique<OperationSelectTiles>(IntegerBox{}, false);
    EXPECT_EQ(unselect->description(), WideString("UnSelect Tiles"));
    stack().execute(std::move(unselect));
    EXPECT_TRUE(selectedTileIds().empty());
}

TEST_F(TileOperationsTest, DeselectingATwinRemovesTheCoveredTileAndUndoRestoresIt)
{
    const int32_t twin = place(floor, Integer3(0, 127, 0)); // covers a exactly, selected
    EXPECT_EQ(selectedTileIds(), (std::vector<int32_t>{twin}));
    stack().execute(std::make_unique<OperationSelectTiles>(IntegerBox{}, false));
    std::vector<int32_t> ids;
    for (const Placed& p : tiles())
        ids.push_back(p.id);
    EXPECT_EQ(ids, (std::vector<int32_t>{b, c, twin})) << "a went as the deselected tile's twin";
    stack().undo();
    ids.clear();
    for (const Placed& p : tiles())
        ids.push_back(p.id);
    EXPECT_EQ(ids, (std::vector<int32_t>{a, b, c, twin}));
    EXPECT_EQ(selectedTileIds(), (std::vector<int32_t>{twin})) << "the twin comes back unselected";
}

TEST_F(TileOperationsTest, RenderFlagNamesAndTheFlagChangesTheDocument)
{
    const struct {
        uint16_t flag;
        bool on;
        const char* text;
    } cases[] = {
        {0x40, true, "Set Never Pops"}, {0x60, false, "Clear Never Pops"}, {0x21, true, "Set Wont take Shadow"},
        {0x05, true, "Set Etherial"},   {0x0C, false, "Clear Window"},     {0x08, true, "Set Cover"},
        {0x10, true, "Set Climbable"},  {0x02, true, "Bad Undo Mode"},     {0x0100, true, "Bad Undo Mode"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(OperationSetRenderObjectFlag(k.flag, k.on).description(), WideString(k.text)) << k.text;

    // The flags are stored with the mission: setting one marks the document modified.
    select({b});
    stack().reset(false);
    stack().execute(std::make_unique<OperationSetRenderObjectFlag>(0x02, true));
    EXPECT_TRUE(stack().isModified());
    uint16_t flags = 0;
    map().forEachTile([&](halcyx::MapObjectCore& t) {
        if (t.serial == b)
            flags = t.flags;
    });
    EXPECT_EQ(flags & 0x02, 0x02) << "a bad mode still sets the flag";
    // Copy leaves the document as it was; cut and paste change it.
    stack().reset(false);
    stack().execute(std::make_unique<OperationCopy>());
    EXPECT_FALSE(stack().isModified());
    stack().execute(std::make_unique<OperationPaste>(Integer3(60, 127, 60)));
    EXPECT_TRUE(stack().isModified());
}

TEST_F(TileOperationsTest, MoveKeepsIdsAndUndoReturnsEveryTile)
{
    select({a, b});
    const std::vector<Placed> before = tiles();
    stack().execute(std::make_unique<OperationMoveTiles>(Integer3(6, 0, 0)));
    const std::vector<Placed> moved = tiles();
    ASSERT_EQ(moved.size(), 3u);
    EXPECT_EQ(moved[0].at, Integer3(6, 127, 0));
    EXPECT_EQ(moved[1].at, Integer3(12, 127, 0));
    EXPECT_EQ(moved[2].at, Integer3(12, 127, 0)) << "c stays";
    stack().undo();
    EXPECT_EQ(tiles(), before);
}

TEST_F(TileOperationsTest, AMoveListsTilesCellsMarksAndIdsAsTakingEveryTileOffFirstWould)
{
    // Overlapping tiles of two sizes across a region edge (x 256), two of
    // them stacked alike, selected and not, placed out of id order. Moves by
    // less than a cell, a tile, a cell, across regions and off the map.
    const uint16_t big = addTile("big_block", 12, 4, 12, 0);
    struct Laid {
        int32_t id;
        uint16_t tile;
        Integer3 at;
        bool selected;
    };
    const std::vector<Laid> scene = {
        {5, big, {244, 124, 4}, true},  {1, floor, {0, 127, 0}, true},   {9, floor, {8, 127, 0}, false},
        {3, floor, {250, 127, 10}, true}, {2, big, {4, 125, 2}, false},  {6, floor, {3, 127, 3}, true},
        {4, floor, {252, 127, 12}, false}, {8, floor, {100, 127, 100}, true}, {7, floor, {3, 127, 3}, true},
        // A row of two: moved by one tile's width, the first lands where the second was.
        {10, floor, {400, 127, 400}, true}, {11, floor, {406, 127, 400}, true},
        // Alone and unselected in the next region: a move by a cell brings the tile at 250 in.
        {12, floor, {300, 127, 20}, false},
    };
    const auto build = [&] {
        TileRecords all;
        map().forEachTile([&](halcyx::MapObjectCore& t) { all.push_back(t); });
        map().forEachRegion(all);
        for (const Laid& l : scene) {
            halcyx::MapObjectCore r;
            r.tileIndex = l.tile;
            r.box.minimum = l.at;
            r.serial = 9000 + l.id;
            map().placeTile(r, Integer3(), l.selected);
        }
    };
    // The regions' tile lists with the marks, every listed cell, and which ids the index holds once.
    const auto state = [] {
        std::string out;
        const auto& regions = map().regions();
        for (size_t i = 0; i < regions.size(); ++i) {
            if (!regions[i])
                continue;
            for (const auto& t : regions[i]->tiles())
                out += "r" + std::to_string(i) + " " + std::to_string(t->serial) + " " +
                    std::to_string(t->box.minimum.x) + "," + std::to_string(t->box.minimum.y) + "," +
                    std::to_string(t->box.minimum.z) + " k" + std::to_string(t->kind) + "\n";
            for (int32_t x = 0; x < halcyx::MapRegion::CellsPerSide; ++x)
                for (int32_t z = 0; z < halcyx::MapRegion::CellsPerSide; ++z)
                    if (!regions[i]->cell(x, z).empty()) {
                        out += "c" + std::to_string(i) + "/" + std::to_string(x) + "/" + std::to_string(z) + ":";
                        for (const halcyx::MapObjectCore* o : regions[i]->cell(x, z))
                            out += " " + std::to_string(o->serial);
                        out += "\n";
                    }
        }
        for (int32_t id = 9001; id <= 9012; ++id)
            out += map().isSerialUnique(id) ? "u" : "-";
        return out;
    };
    const Integer3 offsets[] = {{0, 1, 0}, {3, 0, 0}, {6, 0, 0}, {8, 0, 0}, {0, 0, -8}, {10, 0, 250}, {-5, 0, 2}};
    for (const Integer3& offset : offsets) {
        SCOPED_TRACE(testing::Message() << offset.x << "," << offset.y << "," << offset.z);
        // What taking every selected tile off and placing records of them gives.
        build();
        TileRecords records;
        map().copySelectedTiles(records);
        map().moveSelection(offset);
        const std::string moved = state();
        for (halcyx::MapObjectCore& r : records)
            r.box.minimum = Integer3(r.box.minimum.x + offset.x, r.box.minimum.y + offset.y, r.box.minimum.z + offset.z);
        map().moveTiles(records, Integer3(-offset.x, -offset.y, -offset.z));
        const std::string back = state();
        map().moveTiles(records, offset);
        const std::string again = state();

        build();
        stack().execute(std::make_unique<OperationMoveTiles>(offset));
        EXPECT_EQ(state(), moved);
        stack().undo();
        EXPECT_EQ(state(), back);
        stack().redo();
        EXPECT_EQ(state(), again);
        stack().undo();
    }
}

TEST_F(TileOperationsTest, ATileMovedOffTheMapAndADeleteAfterItComeBackWithTwoUndos)
{
    // The ids in the map's own order: undo puts tiles back where a placement puts them.
    const auto order = [] {
        std::vector<int32_t> ids;
        map().forEachTile([&](halcyx::MapObjectCore& t) { ids.push_back(t.serial); });
        return ids;
    };
    select({a, b});
    const std::vector<Placed> before = tiles();
    stack().execute(std::make_unique<OperationMoveTiles>(Integer3(-6, 0, 0)));
    const std::vector<Placed> moved = tiles();
    ASSERT_EQ(moved.size(), 2u) << "a left the map";
    EXPECT_EQ(order(), (std::vector<int32_t>{c, b}));
    stack().execute(std::make_unique<OperationDeleteTiles>());
    const std::vector<Placed> deleted = tiles();
    ASSERT_EQ(deleted.size(), 1u);
    stack().undo();
    EXPECT_EQ(tiles(), moved);
    stack().undo();
    EXPECT_EQ(tiles(), before);
    EXPECT_EQ(order(), (std::vector<int32_t>{c, a, b})) << "the moved tiles after the others, in selection order";
    stack().redo();
    EXPECT_EQ(tiles(), moved);
    stack().redo();
    EXPECT_EQ(tiles(), deleted);
    stack().undo();
    stack().undo();
    EXPECT_EQ(tiles(), before);
    EXPECT_EQ(order(), (std::vector<int32_t>{c, a, b}));
}

TEST_F(TileOperationsTest, PasteLandsTheClipsCornerOnTheSnappedPoint)
{
    const uint16_t block = addTile("block", 6, 13, 6, 0);
    // A clip of a floor tile at (0, 0, 0) and a block two storeys up: its corner is the smallest x and z and the
    // highest y, (0, 26, 0).
    select({});
    const int32_t low = place(floor, Integer3(0, 0, 0));
    const int32_t high = place(block, Integer3(6, 26, 6));
    select({low, high});
    stack().execute(std::make_unique<OperationCopy>());
    map().setSnapStep(10);
    auto paste = std::make_unique<OperationPaste>(Integer3(13, 40, 27));
    stack().execute(std::move(paste));
    std::vector<Integer3> at;
    for (const Placed& p : tiles())
        if (p.selected)
            at.push_back(p.at);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(at[0], Integer3(10, 14, 30));
    EXPECT_EQ(at[1], Integer3(16, 40, 36)) << "the highest tile at the point's height";
}

} // namespace
} // namespace editortest
