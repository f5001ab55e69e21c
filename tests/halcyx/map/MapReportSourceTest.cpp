// The map's complaints about bad files and inconsistent cells each name the
// map unit and line they come from, whatever file of ours makes them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "halcyx/map/MapEntity.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapRegion.h"
#include "halcyx/map/Tile.h"
#include "halcyx/map/TileData.h"
#include "tests/halcyx/map/MapFileTestSupport.h"
#include "tests/support/TestFiles.h"

using namespace halcyx;
using namespace maptest;

namespace {

WideString nativeName(const test::fs::path& path)
{
    return WideString::fromUtf8(path.string().c_str());
}

// Every case compares the complete list of warnings, so an extra, missing or reordered line fails
// as surely as a wrong unit or line number. The number in brackets is part of the expected text.
TEST(MapReportSource, EachReportNamesTheMapUnitAndLine)
{
    ContentFolder content;
    // This file exists but holds a header the tile reader turns down, so the damaged-tile case
    // gets past opening and reports from halcyx/map/tile. By contrast tiles/gone.til is not
    // written at all.
    content.write("tiles/broken.til", header("<tile>", 3));
    // The clip's header and entry are well formed, and the tile it names is written nowhere under
    // the content folder, so the read gets as far as the tile search before it complains.
    content.write("clip.clp", "SavedClipV1.4\r\nInteger3( 0, 0, 0 ) \"tiles/nowhere.til\"\r\n");
    // Stands in for the user's answer. The name any.til need not exist, as its folder is what gets
    // searched, and returning true counts as an answer; a false would cancel the read before the
    // search that gives the expected warning.
    MapManager::folderQuestion = [&](WWindow*, WideString& path, const WideString&) {
        path = nativeName(content.path() / "any.til");
        return true;
    };
    struct Case {
        const char* what;
        std::function<void(MapManager&)> trigger;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"map block of another tag",
         [](MapManager& map) {
             BIStream in = streamOver(header("<mapManagex>", 50));
             map.read(in, nullptr, 0, 1, 1);
         },
         {"halcyx/map/map_file(38): warning: Unknown tile file type\n"}},
        {"region block of another version",
         [](MapManager& map) {
             // The count form of std::string gives four real zero bytes after the header; a
             // literal made of zeros would end at its first character and add nothing.
             BIStream in = streamOver(header("<region>", 9) + std::string(4, '\0'));
             MapRegion region(&map, Integer3());
             region.read(in);
         },
         {"halcyx/map/map_region(541): warning: Unknown tile file type\n"}},
        {"tile block of another version",
         [](MapManager&) {
             BIStream in = streamOver(header("<tile>", 11));
             makeRef<Tile>()->read(in);
         },
         {"halcyx/map/tile(145): warning: Unknown tile file type\n"}},
        {"tile data block of another version",
         [](MapManager&) {
             BIStream in = streamOver(header("<tiledata>", 2) + std::string(4, '\0'));
             makeRef<TileData>()->read(in);
         },
         {"halcyx/map/tile(227): warning: Unknown tiledata file type\n"}},
        {"missing tile without its stand-in",
         [](MapManager& map) { map.loadTile(map.addTileName(String("tiles/gone.til"))); },
         {"halcyx/map/map_file(197): warning: Tile file could not be opened\n"}},
        {"damaged tile without its stand-in", // read when named and again when loaded
         [](MapManager& map) { map.loadTile(map.addTileName(String("tiles/broken.til"))); },
         {"halcyx/map/tile(145): warning: Unknown tile file type\n",
          "halcyx/map/tile(145): warning: Unknown tile file type\n",
          "halcyx/map/map_file(219): warning: Tile file could not be opened\n"}},
        {"clip file that does not open for writing",
         [&](MapManager& map) { map.writeClip(nativeName(content.path() / "no" / "such" / "a.clp")); },
         {"halcyx/map/map_file(241): warning: Failed to open clip file (" +
          (content.path() / "no" / "such" / "a.clp").string() + ") for write\n"}},
        {"clip file that does not open for reading",
         [&](MapManager& map) { map.readClip(nativeName(content.path() / "missing.clp"), nullptr); },
         {"halcyx/map/map_file(271): warning: Failed to open map file (" + (content.path() / "missing.clp").string() +
          ") for read\n"}},
        {"clip tile found nowhere",
         [&](MapManager& map) { map.readClip(nativeName(content.path() / "clip.clp"), nullptr); },
         {"halcyx/map/map_file(338): warning: failed to find file\n"}},
        {"search folder that cannot be listed",
         [&](MapManager&) { MapManager::findFileUnder(WideString("a.til"), nativeName(content.path() / "none")); },
         {"halcyx/map/map_manager(480): warning: could not get folder information\n"}},
        {"object in the cells but in no entity list",
         [](MapManager& map) {
             // The grid has to exist before anything can be linked. With cells 8 units wide, the
             // box from 20 to 22 lies wholly in cell 2 on both x and z, so one cell lists the
             // object.
             map.buildGrid(IntegerBox{{0, 0, 0}, {256, 0, 256}});
             MapEntity stray;
             stray.serial = 4321;
             stray.box = IntegerBox{{20, 0, 20}, {22, 1, 22}};
             // Linking to the cells without entering an entity list creates the very mismatch the
             // two checks look for.
             map.linkToCells(stray);
             map.checkEntityLists();
             map.checkUnbound(stray);
             // The map outlives this function while stray is a local, so the cells must let go of
             // it before it is destroyed.
             map.unlinkFromCells(stray);
         },
         {"halcyx/map/map_groups(980): warning: Found entity in subRegion, but not in Region...\n",
          "halcyx/map/map_groups(981): warning: ...index is: 4321\n",
          "halcyx/map/map_groups(1010): warning: Found unbound object in subRegion\n",
          "halcyx/map/map_groups(1011): warning: ...index is: 4321\n"}},
    };
    for (const Case& c : cases) {
        // A fresh map for each case keeps tile names and clip contents from leaking into the next
        // one.
        MapManager map;
        test::WarningCapture warnings;
        c.trigger(map);
        EXPECT_EQ(warnings.all(), c.lines) << c.what;
    }
    // The question is a static member and its lambda refers to the local content folder, so it
    // must be cleared before that folder goes out of scope.
    MapManager::folderQuestion = nullptr;
}

} // namespace
