// The map's tools: clip files and their tile search, the whole-map picture
// and the area render.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "halcyx/file/FileManager.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/image/Image32.h"
#include "halcyx/imageformat/JpegFormat.h"
#include "halcyx/imageformat/Status.h"
#include "halcyx/map/MapManager.h"
#include "tests/halcyx/map/MapFileTestSupport.h"
#include "tests/halcyx/map/RecordingRender.h"
#include "tests/support/TestFiles.h"

using namespace halcyx;
using namespace maptest;

namespace {

namespace fs = std::filesystem;

WideString native(const fs::path& path)
{
    return WideString::fromUtf8(path.string().c_str());
}

// The lines of a text, "\r\n" ended.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        // A last line without an ending is kept, while a text that ends in "\r\n" gives no empty
        // line after it. For "a\r\nb\r\n" the ends are found at 1 and 4, then the position reaches
        // 6, the size of the text, and the loop stops with two lines.
        const size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        // Without this stop, adding 2 to npos would wrap round to 1 and the loop would start again
        // near the front of the text.
        if (end == std::string::npos)
            break;
        at = end + 2;
    }
    return lines;
}

// A map over a content folder with two tile files, and the folder question counted.
class ClipTest : public ::testing::Test {
protected:
    ClipTest()
    {
        content.write("tiles/a.til", tileBytes(2, 1, 2));
        content.write("tiles/b.til", tileBytes(3, 1, 3));
        // The question is static and this lambda holds the fixture's pointer, which is why the
        // destructor clears it.
        MapManager::folderQuestion = [this](WWindow*, WideString& path, const WideString& title) {
            ++asked;
            askedTitle = title.toUtf8().c_str();
            askedPath = path.toUtf8().c_str();
            // The path is both input and output: the suggestion has to be copied to askedPath
            // before the answer replaces it.
            path = answer;
            return !answer.isEmpty();
        };
    }
    ~ClipTest() override { MapManager::folderQuestion = nullptr; }

    // The clip buffer as (position, tile name) pairs.
    static std::vector<std::pair<Integer3, std::string>> clipOf(const MapManager& map)
    {
        // Tile indices belong to one map, so records are turned into names through the map that
        // holds them. Clips from two maps can then be compared even where the same tile has
        // different indices.
        std::vector<MapObjectCore> records;
        map.getClipBuffer(records);
        std::vector<std::pair<Integer3, std::string>> out;
        for (const MapObjectCore& r : records)
            out.emplace_back(r.box.minimum, map.getTileName(r.tileIndex).c_str());
        return out;
    }
    WideString clipFile(const std::string& text) const
    {
        // Each call overwrites the same clip.txt, so a returned path is good for the latest text
        // alone.
        content.write("clip.txt", text);
        return native(content.path() / "clip.txt");
    }

    ContentFolder content;
    // Counts the calls to the folder question; the title and path below are those of the latest
    // call.
    int32_t asked = 0;
    std::string askedTitle;
    std::string askedPath;
    // What the folder question replies. Left empty, as it is by default, it acts as a cancelled
    // dialog.
    WideString answer;
};

using Clip = std::vector<std::pair<Integer3, std::string>>;

TEST_F(ClipTest, AClipWrittenReadsBackIntoAnotherMapWithItsTiles)
{
    MapManager source;
    const uint16_t a = source.addTileName(String("tiles/a.til"));
    const uint16_t b = source.addTileName(String("tiles/b.til"));
    MapObjectCore first;
    first.tileIndex = a;
    first.box.minimum = Integer3(12, 0, 30);
    MapObjectCore second;
    second.tileIndex = b;
    second.box.minimum = Integer3(-6, 2, 18);
    source.setClipBuffer({first, second});
    const WideString path = native(content.path() / "two.clp");
    ASSERT_TRUE(source.writeClip(path));
    const std::vector<std::string> lines = linesOf(test::readBytes(content.path() / "two.clp"));
    // The header plus one line for each of the two records.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "SavedClipV1.4");
    EXPECT_EQ(lines[1], "Integer3( 12, 0, 30 ) \"tiles/a.til\"");

    MapManager target;
    // In the source map b was added second; here it comes first and gets index 1. The read must
    // therefore match tiles by name and not by the writer's index, and must not add b a second
    // time.
    target.addTileName(String("tiles/b.til")); // already in the set: b keeps its entry
    ASSERT_TRUE(target.readClip(path, nullptr));
    EXPECT_EQ(clipOf(target), (Clip{{Integer3(12, 0, 30), "tiles/a.til"}, {Integer3(-6, 2, 18), "tiles/b.til"}}));
    EXPECT_EQ(target.findTileName(String("tiles/b.til")), 1);
    // The tile itself must be loaded by the read, not merely listed by name.
    EXPECT_NE(target.tile(target.findTileName(String("tiles/a.til"))), nullptr);
    // Both tiles are found under the content folder by their own names, so there was nothing to
    // ask.
    EXPECT_EQ(asked, 0);

    // An empty clip is its header line alone and reads back empty.
    MapManager empty;
    const WideString emptyPath = native(content.path() / "empty.clp");
    ASSERT_TRUE(empty.writeClip(emptyPath));
    EXPECT_EQ(test::readBytes(content.path() / "empty.clp"), "SavedClipV1.4\r\n");
    // The buffer is filled first so that the empty clip has something to replace; otherwise
    // hasClip() would be false whatever the read did.
    target.setClipBuffer({first});
    EXPECT_TRUE(target.readClip(emptyPath, nullptr));
    EXPECT_FALSE(target.hasClip());
}

TEST_F(ClipTest, OldClipsLoseTheirNamePrefixAndTokensMaySpreadOverLines)
{
    MapManager map;
    // In version 1.3 the first four characters of a name are dropped: "oldttiles/a.til" becomes
    // "tiles/a.til", and "ABCDtiles/b.til" becomes "tiles/b.til". The second entry also shows that
    // blanks, tabs and line ends may stand between tokens, and that a name without quotes may be
    // ended by the end of the file.
    ASSERT_TRUE(map.readClip(clipFile("SavedClipV1.3\r\nInteger3( 1, 2, 3 ) \"oldttiles/a.til\"\r\n"
                                      "  Integer3 (\n-4 ,5,\t6 )\r\n  ABCDtiles/b.til"),
                             nullptr));
    EXPECT_EQ(clipOf(map), (Clip{{Integer3(1, 2, 3), "tiles/a.til"}, {Integer3(-4, 5, 6), "tiles/b.til"}}));
}

TEST_F(ClipTest, AMalformedEntryEndsTheReadKeepingTheEntriesBeforeIt)
{
    const std::string good = "SavedClipV1.4\r\nInteger3( 1, 2, 3 ) \"tiles/a.til\"\r\n";
    // Each text breaks a different part of the second entry. The out-of-range number, 99999999999,
    // is well formed but too large for a 32-bit coordinate, whose maximum is 2147483647.
    const char* const faults[] = {
        "Integer4( 4, 5, 6 ) \"tiles/b.til\"",           // the keyword
        "Integer3( 4, x, 6 ) \"tiles/b.til\"",           // a number
        "Integer3( 4, 99999999999, 6 ) \"tiles/b.til\"", // out of range
        "Integer3( 4; 5, 6 ) \"tiles/b.til\"",           // a separator
        "Integer3( 4, 5, 6 ) \"tiles/b.til",             // no closing quote
    };
    for (const char* fault : faults) {
        MapManager map;
        test::WarningCapture warnings;
        // A valid third entry follows the fault, so its absence from the buffer shows that the
        // read stops and does not pick up again at the next line. It also means that, in the case
        // with no closing quote, the quotes on the following line do not rescue the name.
        EXPECT_FALSE(map.readClip(clipFile(good + fault + "\r\nInteger3( 7, 8, 9 ) \"tiles/a.til\"\r\n"), nullptr))
            << fault;
        EXPECT_EQ(clipOf(map), (Clip{{Integer3(1, 2, 3), "tiles/a.til"}})) << fault;
        EXPECT_TRUE(warnings.saw("Malformed clip entry 2")) << fault;
    }

    // A file that is no clip, or none at all, leaves the buffer as it was.
    MapManager map;
    // A marker record whose survival shows that the three refused reads below did not touch the
    // buffer: an unknown version, an empty file and a missing file. This differs from a malformed
    // entry, where the entries read before it replace the old contents.
    MapObjectCore kept;
    kept.box.minimum = Integer3(5, 5, 5);
    map.setClipBuffer({kept});
    EXPECT_FALSE(map.readClip(clipFile("SavedClipV1.5\r\n"), nullptr));
    EXPECT_FALSE(map.readClip(clipFile(""), nullptr));
    test::WarningCapture warnings;
    EXPECT_FALSE(map.readClip(native(content.path() / "missing.clp"), nullptr));
    EXPECT_TRUE(warnings.saw("Failed to open map file"));
    EXPECT_EQ(clipOf(map).size(), 1u);
}

TEST_F(ClipTest, TheSearchFolderIsAskedOnceAtTheFirstMissingTile)
{
    content.write("moved/deep/c.til", tileBytes(1, 1, 1));
    content.write("moved/other/d.til", tileBytes(1, 1, 1));
    // The folder of the answer is the root of the search, here "moved"; any.til itself does not
    // exist. The two tiles lie in different folders below it, so one answer has to serve both.
    answer = native(content.path() / "moved" / "any.til");
    MapManager map;
    ASSERT_TRUE(map.readClip(clipFile("SavedClipV1.4\r\nInteger3( 0, 0, 0 ) \"tiles/a.til\"\r\n"
                                      "Integer3( 8, 0, 0 ) \"tiles/c.til\"\r\n"
                                      "Integer3( 16, 0, 0 ) \"gone/d.til\"\r\n"),
                             nullptr));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(askedTitle, "Find base search directory");
    // The suggestion keeps the folder and extension of the missing tile but drops its name:
    // "tiles/c.til" gives "tiles/.til". A question raised by the third entry would have begun with
    // "gone/".
    EXPECT_EQ(askedPath, "tiles/.til");
    // Entries found by the search take their new names relative to the content folder, while
    // a.til, found directly, keeps the name from the clip.
    EXPECT_EQ(clipOf(map),
              (Clip{{Integer3(0, 0, 0), "tiles/a.til"},
                    {Integer3(8, 0, 0), "moved/deep/c.til"},
                    {Integer3(16, 0, 0), "moved/other/d.til"}}));

    // Cancelled, or a tile found nowhere: the buffer is emptied.
    for (const bool cancel : {true, false}) {
        // The map still holds the three entries of the read above, so an empty buffer afterwards
        // is a real change. The first entry of the new clip could be loaded, yet it is dropped as
        // well.
        answer = cancel ? WideString() : native(content.path() / "moved" / "any.til");
        test::WarningCapture warnings;
        EXPECT_FALSE(map.readClip(clipFile("SavedClipV1.4\r\nInteger3( 0, 0, 0 ) \"tiles/a.til\"\r\n"
                                           "Integer3( 8, 0, 0 ) \"tiles/nowhere.til\"\r\n"),
                                  nullptr));
        EXPECT_FALSE(map.hasClip());
        // On a cancel no search runs, so the message about a missing file belongs to the answered
        // case alone.
        EXPECT_EQ(warnings.saw("failed to find file"), !cancel);
    }
}

TEST_F(ClipTest, TheFolderSearchEntersNoLinkAndFindsDepthFirst)
{
    const fs::path root = content.path() / "root";
    test::writeBytes(root / "a" / "b" / "x.til", "x");
    // The link points from root/a/up back to root, making a loop that a search following links
    // would go round. It is created after x.til because its parent folder a must already exist.
    fs::create_directory_symlink(root, root / "a" / "up");
    // The last part of the name is what is looked for, so the "tiles/" in front does not matter.
    // The expected path goes straight through a/b and not by way of the link.
    EXPECT_EQ(MapManager::findFileUnder(WideString("tiles/x.til"), native(root)).toUtf8().c_str(),
              (root / "a" / "b" / "x.til").string());
    // A link back up the tree ends: nothing is found, and the search returns.
    EXPECT_TRUE(MapManager::findFileUnder(WideString("tiles/none.til"), native(root)).isEmpty());
    // The search goes 16 folders deep and no further.
    fs::path deep = content.path() / "deep";
    // Builds one chain of nested folders, each holding a file named after its depth. The starting
    // folder is not counted, so at16.til lies in the deepest folder searched and at17.til one
    // below it.
    for (int32_t level = 1; level <= 17; ++level) {
        deep /= "d";
        test::writeBytes(deep / ("at" + std::to_string(level) + ".til"), "x");
    }
    EXPECT_FALSE(MapManager::findFileUnder(WideString("at16.til"), native(content.path() / "deep")).isEmpty());
    EXPECT_TRUE(MapManager::findFileUnder(WideString("at17.til"), native(content.path() / "deep")).isEmpty());
    // The name itself wins when it exists.
    const WideString direct = native(root / "a" / "b" / "x.til");
    EXPECT_EQ(MapManager::findFileUnder(direct, native(content.path())), direct);
}

// A recording render that keeps the viewport and context of each frame.
class FrameRender : public RecordingRender {
public:
    using RecordingRender::RecordingRender;
    // The viewport is noted as the frame starts, since the map puts the old one back when it is
    // done. The added "begin" entry also records whether a drawing context was set at that moment,
    // and is not counted by tilesDrawn().
    void beginFrame() override
    {
        frames.push_back(viewport());
        RecordingRender::beginFrame();
        Call c;
        c.what = context() != nullptr ? "begin" : "begin without context";
        calls.push_back(c);
    }
    std::vector<Rect> frames;
};

class PictureTest : public ::testing::Test {
protected:
    // The tile file is written before its name is added, because a tile is read when it is named.
    // As the first name in the map it gets index 1, which place() relies on. The origin is away
    // from zero so that a view reset to zero, and not restored, would show up.
    PictureTest()
    {
        content.write("tiles/a.til", tileBytes(6, 1, 6));
        map.buildGrid(IntegerBox{{0, 0, 0}, {512, 0, 512}});
        map.addTileName(String("tiles/a.til"));
        map.setRender(render.get());
        map.projection().setOrigin(Vector3(25.0f, 0.0f, 25.0f));
    }
    // Runs before the members are destroyed, so the map is parted from the render while both still
    // exist.
    ~PictureTest() override { map.setRender(nullptr); }

    void place(const Integer3& at)
    {
        MapObjectCore record;
        record.tileIndex = 1;
        record.box.minimum = at;
        map.placeTile(record, Integer3(), false);
    }
    int32_t tilesDrawn() const
    {
        int32_t n = 0;
        for (const auto& c : render->calls)
            n += c.what == "tile" ? 1 : 0;
        return n;
    }

    ContentFolder content;
    RefPtr<FrameRender> render = makeRef<FrameRender>(1024, 768);
    MapManager map;
};

TEST_F(PictureTest, PicturesTakeTheFirstFreeNumber)
{
    struct Case {
        std::vector<std::string> present;
        const char* expected;
    };
    // In the first case 0000 and 0001 are taken, so 0002 is next. In the second the gap at 0000 is
    // used although 0001 exists, and a picture with another base name does not count as taking the
    // number.
    const Case cases[] = {
        {{"map - 0000.jpg", "map - 0001.jpg"}, "map - 0002.jpg"},
        {{"map - 0001.jpg", "other - 0000.jpg"}, "map - 0000.jpg"},
    };
    for (const Case& c : cases) {
        const fs::path folder = content.path() / "pictures";
        // Pictures left by the previous case would shift the number expected here.
        fs::remove_all(folder);
        for (const std::string& name : c.present)
            test::writeBytes(folder / name, "x");
        // The extension of the map file is dropped before the number is added: "map.mis" gives
        // "map - 0002.jpg".
        EXPECT_EQ(MapManager::pictureFileName(native(folder / "map.mis")).toUtf8().c_str(),
                  (folder / c.expected).string());
    }
}

TEST_F(PictureTest, TheWholeMapIsDrawnIntoANumberedJpegAndTheViewPutBack)
{
    place(Integer3(0, 0, 0));
    place(Integer3(200, 0, 100));
    const Rect bounds = map.pictureBounds();
    ASSERT_FALSE(bounds.isEmpty());
    const Vector3 origin = map.projection().origin();
    const WideString target = native(content.path() / "shots" / "house");
    // The folder has to be there already; a target in a missing folder is reported as a file that
    // failed to open.
    fs::create_directories(content.path() / "shots");
    // Keeps each title in the order it was set, so the check below covers the sequence of stages
    // as well as the wording.
    struct Titles : Status {
        void setTitle(const WideString& title) override { shown.push_back(title.toUtf8()); }
        std::vector<std::string> shown;
    } status;
    map.renderWholeMap(target, nullptr, &status);
    const fs::path first = content.path() / "shots" / "house - 0000.jpg";
    ASSERT_TRUE(fs::exists(first));
    EXPECT_EQ(
        status.shown,
        (std::vector<std::string>{"Pre-Rendering entire map", "Rendering entire map", "Writing target image to disk"}));
    // The whole map is drawn as a single frame whose viewport is the full picture rectangle, not
    // in strips.
    ASSERT_EQ(render->frames.size(), 1u);
    EXPECT_EQ(render->frames[0], bounds);
    EXPECT_EQ(tilesDrawn(), 2);
    // Everything the picture changed must be back: the 1024 by 768 viewport, the offset at its
    // centre (512, 384), the projection's origin and the absent context.
    EXPECT_EQ(render->viewport(), (Rect{0, 0, 1024, 768}));
    EXPECT_EQ(render->viewOffset(), (Point{512, 384}));
    EXPECT_EQ(map.projection().origin(), origin);
    EXPECT_EQ(render->context(), nullptr);

    // Decoding the file, and not just checking that it exists, shows that a whole JPEG of the
    // right size was written.
    BIStream in(fileManager.openNative(native(first), openRead).detach(), false);
    JpegFormat jpeg;
    RefPtr<Image> picture = jpeg.read(in);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->size(), (Size{bounds.width(), bounds.height()}));
    // A second run leaves the first picture alone and takes the next number; it also shows that
    // the status may be null.
    map.renderWholeMap(target, nullptr, nullptr);
    EXPECT_TRUE(fs::exists(content.path() / "shots" / "house - 0001.jpg"));
}

TEST_F(PictureTest, ThePictureRectangleHoldsEveryTileAndOversizeOrEmptyMapsAreRefused)
{
    // No tiles: no picture, and a message instead of a wrapped rectangle.
    {
        test::WarningCapture warnings;
        EXPECT_TRUE(map.pictureBounds().isEmpty());
        map.renderWholeMap(native(content.path() / "empty"), nullptr, nullptr);
        EXPECT_FALSE(fs::exists(content.path() / "empty - 0000.jpg"));
        EXPECT_TRUE(warnings.saw("no placed tiles"));
    }
    place(Integer3(0, 0, 0));
    place(Integer3(256, 0, 256));
    // Pointers to the tiles as placed in the map, so that their screen bounds can be overwritten
    // to give the picture any rectangle without placing distant tiles.
    std::vector<MapObjectCore*> tiles;
    map.forEachTile([&](MapObjectCore& t) { tiles.push_back(&t); });
    ASSERT_EQ(tiles.size(), 2u);
    tiles[0]->screenBounds = MapObjectCore::ScreenBounds{-3000, -200, 0, 100, 100, 0};
    tiles[1]->screenBounds = MapObjectCore::ScreenBounds{0, 0, 0, 5000, 1800, 0};
    const Rect bounds = map.pictureBounds();
    // The rectangle is the union of both bounds: the left and top come from the first tile, the
    // right and bottom from the second. Its width is 5000 + 3000 = 8000 and its height 1800 + 200
    // = 2000.
    EXPECT_EQ(bounds, (Rect{-3000, -200, 5000, 1800}));
    EXPECT_EQ(bounds.width(), 8000);
    EXPECT_EQ(bounds.height(), 2000);

    struct Case {
        const char* name;
        int32_t right;
        int32_t bottom;
    };
    // The left and top stay at -3000 and -200. The first case is therefore 73000 wide; the second
    // is 33000 by 3200, or 105.6 million pixels; in the third the width, 2147483647 + 3000, does
    // not fit in 32 bits, so it must not wrap to a small or negative size.
    const Case refused[] = {
        {"a side beyond the limit", 70000, 1800},
        {"too many pixels", 30000, 3000},
        {"beyond 32 bits", INT32_MAX, INT32_MAX},
    };
    for (const Case& c : refused) {
        tiles[1]->screenBounds.right = c.right;
        tiles[1]->screenBounds.bottom = c.bottom;
        test::WarningCapture warnings;
        map.renderWholeMap(native(content.path() / "big"), nullptr, nullptr);
        EXPECT_FALSE(fs::exists(content.path() / "big - 0000.jpg")) << c.name;
        EXPECT_TRUE(warnings.saw("beyond the image limits")) << c.name;
    }
    // Neither the empty map nor the oversize ones may begin a frame: the size is checked before
    // any drawing.
    EXPECT_TRUE(render->frames.empty());
    // A target that does not open: reported, nothing written, the view put back.
    tiles[1]->screenBounds.right = 100;
    // The rectangle is now 3100 by 300, small enough to be accepted, so the failure comes from the
    // missing target folder.
    tiles[1]->screenBounds.bottom = 100;
    test::WarningCapture warnings;
    map.renderWholeMap(native(content.path() / "no" / "such" / "map"), nullptr, nullptr);
    EXPECT_TRUE(warnings.saw("Failed to open picture file"));
    EXPECT_EQ(render->viewport(), (Rect{0, 0, 1024, 768}));
}

TEST_F(PictureTest, TheAreaRenderDrawsLeftOfAndAboveTheCentreIntoAnOpaqueImage)
{
    place(Integer3(0, 0, 0));
    const Vector3 origin = map.projection().origin();
    RefPtr<Image32> image = map.renderArea(Size{800, 472}, nullptr, {});
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(render->frames.size(), 1u);
    // The right and bottom edges stay at the centre of the view, (512, 384), and the size is taken
    // off them: 512 - 800 = -288 and 384 - 472 = -88.
    EXPECT_EQ(render->frames[0], (Rect{-288, -88, 512, 384}));
    EXPECT_EQ(image->size(), (Size{800, 472}));
    // The caller holds the sole reference, so neither the map nor the render has kept the image.
    EXPECT_EQ(image->refCount(), 1);
    bool opaque = true;
    {
        // Held for as long as the pixels are read, and released at the end of the block.
        Image::Access access(image.get());
        for (int32_t y = 0; y < 472; ++y)
            for (int32_t x = 0; x < 800; ++x)
                opaque = opaque && image->getPixel(Point{x, y}).a == 255;
    }
    EXPECT_TRUE(opaque);
    EXPECT_EQ(render->viewport(), (Rect{0, 0, 1024, 768}));
    EXPECT_EQ(render->viewOffset(), (Point{512, 384}));
    EXPECT_EQ(map.projection().origin(), origin);
    // Although the origin is back where it was, the map still reports that its view has moved.
    EXPECT_TRUE(map.viewMoved());

    test::WarningCapture warnings;
    // A zero side is refused with the same message as an oversize picture, and the result is null,
    // so callers have to check it.
    EXPECT_EQ(map.renderArea(Size{0, 472}, nullptr, {}), nullptr);
    EXPECT_TRUE(warnings.saw("beyond the image limits"));
}

} // namespace
