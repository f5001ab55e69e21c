// Tiles from rendered frames: the configuration's values, which files are a
// configuration's frames and in which order, the crop to the frames' union,
// the tile file, and the folder import's overwrite answers.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "SpriteTestSupport.h"
#include "halcyx/image/Image32.h"
#include "halcyx/imageformat/Status.h"
#include "halcyx/math/ValueText.h"
#include "halcyx/text/Dictionary.h"
#include "tile/TileImport.h"

namespace {

using namespace halcyx;
using namespace halcyx::test;
using namespace kyv;
namespace fs = std::filesystem;

const Argb kStone = 0xFF807060;

// A w x h 32-bit image, transparent except the block of the colour.
RefPtr<Image32> frame(int32_t w, int32_t h, int32_t left, int32_t top, int32_t right, int32_t bottom, Argb colour)
{
    RefPtr<Image32> image = makeRef<Image32>(Size{w, h});
    const std::vector<Argb> pixels = frameWithBlock(w, h, left, top, right, bottom, colour);
    // The pixels lie packed, so row y starts at y * w. Each row is copied on its own, which does
    // not depend on how the image spaces its rows.
    for (int32_t y = 0; y < h; ++y)
        std::memcpy(image->row(y), &pixels[size_t(y * w)], size_t(w) * 4);
    return image;
}

Dictionary dictionaryOf(const char* text)
{
    Dictionary dictionary;
    dictionary.parse(WideString(text), WideString("test.cfg"));
    return dictionary;
}

// Binary mode keeps the bytes as given, which the tests that compare file sizes need. The stream
// closes with the statement, so the file is complete for the next step.
void writeText(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

const char* const kDoorConfig = "bounding_box_size = \"Integer3( 2, 6, 1 )\"\n"
                                "foot_position = \"Point( 5, 9 )\"\ntype = Object\nmaterial = Wood\n";

TEST(TileValueText, ReadsTheWordFormAndOptionallyTheBareForm)
{
    struct Case {
        const char* text;
        bool bare;
        bool ok;
        Integer3 value;
    };
    // Spaces are ignored even inside the word, and so is text after the closing bracket. The bare
    // form may lack the opening bracket. Semicolons do not separate numbers, the word's case
    // matters, and a number too large for 32 bits is refused instead of cut.
    const Case cases[] = {
        {"Integer3( 6, 3, 2 )", false, true, {6, 3, 2}},
        {"  Integer3(6,-1,2) trailing", false, true, {6, -1, 2}},
        {" I n t e g e r 3 ( 1 , 2 , 3 )", false, true, {1, 2, 3}},
        {"6, 3, 2)", false, false, {}},
        {"6, 3, 2)", true, true, {6, 3, 2}},
        {"(6, 3, 2)", true, true, {6, 3, 2}},
        {"6; 3; 2)", true, false, {}},
        {"Integer3( 6, 3, 2 ]", false, false, {}},
        {"Integer3( 6, 3 )", false, false, {}},
        {"Integer3( 6, , 2 )", false, false, {}},
        {"Integer3( 99999999999, 1, 1 )", false, false, {}},
        {"integer3( 6, 3, 2 )", false, false, {}},
        {"", true, false, {}},
    };
    for (const Case& c : cases) {
        // The 7s show whether a refused text has written part of its numbers: a 6 and a 3 read
        // before the error must not reach the value.
        Integer3 value(7, 7, 7);
        EXPECT_EQ(readInteger3Text(c.text, c.bare, value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : Integer3(7, 7, 7)) << c.text;
    }
    Point foot;
    EXPECT_TRUE(readPointText("Point( 15, -40 )", false, foot));
    EXPECT_EQ(foot, (Point{15, -40}));
    EXPECT_FALSE(readPointText("Point( 15 40 )", false, foot));
}

TEST(TileConfigTest, ReadsKeysWithDefaultsAndReportsEmptyBoxes)
{
    struct Case {
        const char* text;
        bool ok;
        Integer3 box;
        uint8_t type;
        uint8_t material;
        const char* warning;
    };
    // The box and the foot are required and must be readable; type and material fall back to 0. An
    // unknown type or a box with a side of 0 or less is reported but still accepted.
    const Case cases[] = {
        {kDoorConfig, true, {2, 6, 1}, 2, 3, ""},
        {"bounding_box_size = \"Integer3(1,2,3)\" foot_position = \"Point(4,5)\"", true, {1, 2, 3}, 0, 0, ""},
        {"bounding_box_size = \"Integer3(1,2,3)\" foot_position = \"Point(4,5)\" type = floor material = Snow", true,
         {1, 2, 3}, 0, 5, "unknown type"},
        {"bounding_box_size = \"Integer3(1,0,3)\" foot_position = \"Point(4,5)\" type = Roof", true, {1, 0, 3}, 4, 0,
         "Empty bounding box!"},
        {"bounding_box_size = \"Integer3(1,-1,3)\" foot_position = \"Point(4,5)\"", true, {1, -1, 3}, 0, 0,
         "Empty bounding box!"},
        {"bounding_box_size = \"Integer3(1;2;3)\" foot_position = \"Point(4,5)\"", false, {}, 0, 0, ""},
        {"bounding_box_size = \"Integer3(1,2,3)\"", false, {}, 0, 0, ""},
        {"foot_position = \"Point(4,5)\"", false, {}, 0, 0, ""},
    };
    for (const Case& c : cases) {
        WarningCapture warnings;
        TileConfig config;
        // No case expects 9, so the value shows both that a good configuration sets the type, even
        // to its default, and that a failed one leaves it.
        config.type = 9;
        ASSERT_EQ(readTileConfig(dictionaryOf(c.text), config), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(config.type, 9) << "a failed configuration changes nothing";
            continue;
        }
        EXPECT_EQ(config.box, c.box) << c.text;
        EXPECT_EQ(config.type, c.type) << c.text;
        EXPECT_EQ(config.material, c.material) << c.text;
        if (*c.warning) {
            EXPECT_TRUE(warnings.saw(c.warning)) << c.text;
        }
    }
}

TEST(TileFrameNamesTest, TakesNameLengthPrefixAndPngInAnyCaseInPathOrder)
{
    // A name counts when its first five characters match wall1 in any case, so wall10_0000.png is
    // taken too. wall2 differs, wal.png is too short, and .cfg and .bmp are no frames. The order
    // goes by character code: W comes before w, and then 0 before the underscore.
    const std::vector<WideString> entries = {WideString("wall10_0000.png"), WideString("wall1.cfg"),
                                             WideString("wall2_0000.png"),  WideString("WALL1B.PNG"),
                                             WideString("wal.png"),         WideString("wall1_0000.PnG"),
                                             WideString("wall1_0001.bmp")};
    const std::vector<WideString> frames = tileFrameNames(WideString("wall1"), entries);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].toUtf8(), "WALL1B.PNG");
    EXPECT_EQ(frames[1].toUtf8(), "wall10_0000.png");
    EXPECT_EQ(frames[2].toUtf8(), "wall1_0000.PnG");
}

TEST(BuildTileTest, CropsToTheUnionAndMovesFootAndOffsets)
{
    TileConfig config;
    config.box = Integer3(300, -1, 1);
    config.foot = Point{10, 12};
    config.type = 3;
    // The blocks cover (2, 4) to (8, 10) and (5, 3) to (12, 9), right and bottom excluded. Their
    // union is (2, 3) to (12, 10), which is 10 x 7. The foot (10, 12) less (2, 3) gives (8, 9).
    RefPtr<Image32> a = frame(16, 16, 2, 4, 8, 10, kStone);
    RefPtr<Image32> b = frame(16, 16, 5, 3, 12, 9, kStone);
    Image* frames[] = {a.get(), b.get()};
    TilePair tile;
    ASSERT_TRUE(buildTile(config, frames, tile));
    EXPECT_EQ(tile.tile->imageSize, (Point{10, 7}));
    EXPECT_EQ(tile.tile->anchor, (Point{8, 9}));
    EXPECT_EQ(tile.tile->size[0], 44) << "a value keeps its low 8 bits";
    EXPECT_EQ(tile.tile->size[1], 255);
    EXPECT_EQ(tile.tile->shape, Tile::tileShape(44, 255, 1));
    EXPECT_EQ(tile.tile->type, 3);
    EXPECT_EQ(tile.tile->flags, TileAnimated);
    ASSERT_EQ(tile.data->images().size(), 2u);
    // Each offset is the frame's own corner less the union's: (2, 4) less (2, 3) is (0, 1), and
    // (5, 3) less (2, 3) is (3, 0).
    EXPECT_EQ(tile.data->offsets()[0], (Point{0, 1}));
    EXPECT_EQ(tile.data->offsets()[1], (Point{3, 0}));
    EXPECT_EQ(tile.data->images()[0]->width(), 6);
    EXPECT_EQ(tile.data->images()[1]->height(), 6);
    ASSERT_TRUE(tile.data->palette());
    EXPECT_EQ(tile.data->images()[0]->palette(), tile.data->palette());

    Image* one[] = {a.get()};
    // The same pair is built into again, so the flag of the two-frame tile must be gone, not
    // merely never set.
    ASSERT_TRUE(buildTile(config, one, tile));
    EXPECT_EQ(tile.tile->flags, 0) << "a single frame is not animated";
}

TEST(BuildTileTest, AlphaAboveTwentyFiveCountsAndAnEmptyFrameFails)
{
    TileConfig config;
    RefPtr<Image32> faint = frame(8, 8, 2, 2, 4, 4, kStone);
    // The pixel lies apart from the block, so counting it widens the crop: the block alone is 2 x
    // 2, while (2, 2) to (7, 7) with the pixel is 5 x 5.
    faint->setPixel(Point{6, 6}, Color32::fromValue(0x19FFFFFF)); // alpha 25
    TilePair tile;
    Image* frames[] = {faint.get()};
    ASSERT_TRUE(buildTile(config, frames, tile));
    EXPECT_EQ(tile.tile->imageSize, (Point{2, 2}));
    faint->setPixel(Point{6, 6}, Color32::fromValue(0x1AFFFFFF)); // alpha 26
    ASSERT_TRUE(buildTile(config, frames, tile));
    EXPECT_EQ(tile.tile->imageSize, (Point{5, 5}));

    // A block of no width and height leaves every pixel transparent. The good frame beside it
    // shows that one empty frame fails the whole build.
    RefPtr<Image32> empty = frame(8, 8, 0, 0, 0, 0, kStone);
    Image* withEmpty[] = {faint.get(), empty.get()};
    TilePair kept = tile;
    EXPECT_FALSE(buildTile(config, withEmpty, tile));
    EXPECT_EQ(tile.tile, kept.tile) << "a failed build leaves the tile alone";
}

class TileFilesTest : public ::testing::Test {
protected:
    // Each test gets a folder named after itself; the plain file names given to the importer are
    // looked up there.
    void SetUp() override { root_ = useScratchFolder(::testing::UnitTest::GetInstance()->current_test_info()->name()); }
    fs::path root_;
};

TEST_F(TileFilesTest, ImportsFromDiskAndKeepsTheTileOnFailure)
{
    writeText(root_ / "door.cfg", kDoorConfig);
    writePng(root_ / "door_0000.png", 16, 16, frameWithBlock(16, 16, 3, 2, 9, 14, kStone));
    writePng(root_ / "door_0001.png", 16, 16, frameWithBlock(16, 16, 4, 2, 10, 14, kStone));
    TilePair tile;
    ASSERT_EQ(importTile(WideString("door.cfg"), tile), TileImportError::None);
    // The union of both blocks is (3, 2) to (10, 14), so 7 x 12, and the foot (5, 9) becomes (2,
    // 7).
    EXPECT_EQ(tile.tile->imageSize, (Point{7, 12}));
    EXPECT_EQ(tile.tile->anchor, (Point{2, 7}));
    EXPECT_EQ(tile.tile->flags, TileAnimated);

    // Each failure leaves the pair as it was.
    writeText(root_ / "bad.cfg", "bounding_box_size = \"Integer3(1;2;3)\" foot_position = \"Point(4,5)\"");
    // bad has a sound picture, so only its text can fail; lonely has a sound text but no picture;
    // clear has a picture with nothing opaque in it.
    writePng(root_ / "bad_0000.png", 16, 16, frameWithBlock(16, 16, 3, 2, 9, 14, kStone));
    writeText(root_ / "lonely.cfg", kDoorConfig);
    writeText(root_ / "clear.cfg", kDoorConfig);
    writePng(root_ / "clear_0000.png", 16, 16, frameWithBlock(16, 16, 0, 0, 0, 0, kStone));
    writeText(root_ / "flat.cfg", kDoorConfig);
    writePng(root_ / "flat_0000.png", 16, 16, frameWithBlock(16, 16, 3, 2, 9, 14, kStone), false);
    const std::pair<const char*, TileImportError> failures[] = {{"missing.cfg", TileImportError::Config},
                                                                {"bad.cfg", TileImportError::Config},
                                                                {"lonely.cfg", TileImportError::Mismatch},
                                                                {"clear.cfg", TileImportError::Frame},
                                                                {"flat.cfg", TileImportError::Frame}};
    for (const auto& [config, error] : failures) {
        // The pair still holds the door's tile and data, and the pointers are compared, so even an
        // equal copy put in its place would be noticed.
        const TilePair before = tile;
        EXPECT_EQ(importTile(WideString(config), tile), error) << config;
        EXPECT_EQ(tile.tile, before.tile) << config;
        EXPECT_EQ(tile.data, before.data) << config;
    }
    EXPECT_STREQ(tileImportMessage(TileImportError::Config), "could not load config");
}

TEST_F(TileFilesTest, SavedTileReadsBackByteIdenticalAndABrokenFileChangesNothing)
{
    writeText(root_ / "door.cfg", kDoorConfig);
    writePng(root_ / "door_0000.png", 16, 16, frameWithBlock(16, 16, 3, 2, 9, 14, kStone));
    TilePair tile;
    ASSERT_EQ(importTile(WideString("door.cfg"), tile), TileImportError::None);
    // 0x0100 lies above the low byte, so the round trip also shows that the flags are stored wider
    // than eight bits.
    tile.tile->flags = TileClimbable | 0x0100;
    ASSERT_EQ(writeTileFile(WideString("door.til"), *tile.tile, *tile.data), TileWrite::Written);
    TilePair read;
    ASSERT_TRUE(readTileFile(WideString("door.til"), read));
    EXPECT_EQ(read.tile->flags, TileClimbable | 0x0100);
    ASSERT_EQ(writeTileFile(WideString("again.til"), *read.tile, *read.data), TileWrite::Written);
    const std::string bytes = [&] {
        std::ifstream in(root_ / "door.til", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    std::ifstream again(root_ / "again.til", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), bytes);

    // Only the last ten bytes are missing, so most of the file is there before the end is found
    // short; read must still hold its earlier tile.
    writeText(root_ / "cut.til", bytes.substr(0, bytes.size() - 10));
    const TilePair before = read;
    EXPECT_FALSE(readTileFile(WideString("cut.til"), read));
    EXPECT_EQ(read.tile, before.tile);
    EXPECT_EQ(read.data, before.data);
}

// Answers the overwrite questions from a list and notes what was asked and written.
class ScriptedAnswers : public TileFolderHooks {
public:
    explicit ScriptedAnswers(std::vector<int32_t> answers) : answers_(std::move(answers)) {}
    int32_t askOverwrite(const WideString& name) override
    {
        // The name is noted first, so the size less one is this question's index: the first
        // question takes answer 0. With no answers given, the reply is 1, Yes.
        asked.push_back(name.toUtf8());
        return answers_.empty() ? 1 : answers_[asked.size() - 1];
    }
    void showError(const WideString& message) override { errors.push_back(message.toUtf8()); }
    void onImported(const TilePair&, const WideString&, bool last) override { lastFlags.push_back(last); }
    void onWritten(const WideString& path) override { written.push_back(path.toUtf8()); }

    std::vector<std::string> asked;
    std::vector<std::string> errors;
    std::vector<std::string> written;
    std::vector<bool> lastFlags;

private:
    std::vector<int32_t> answers_;
};

TEST_F(TileFilesTest, FolderImportAsksForExistingFilesOnlyAndHonoursToAll)
{
    for (const char* name : {"a", "b", "c", "d"}) {
        writeText(root_ / (std::string(name) + ".cfg"), kDoorConfig);
        writePng(root_ / (std::string(name) + "_0000.png"), 8, 8, frameWithBlock(8, 8, 1, 1, 5, 5, kStone));
    }
    for (const char* name : {"b.til", "c.til", "d.til"})
        writeText(root_ / name, "old");
    // Listing order decides which existing file is asked first; the counts do not depend on it.
    struct Case {
        std::vector<int32_t> answers;
        size_t asked;
        size_t written;
    };
    // The answers are 1 Yes, 2 Yes to All, 3 No and 4 No to All. The written counts include a,
    // which is new: No, then Yes to All writes a and two of the three others, so 3.
    const Case cases[] = {
        {{4}, 1, 1},       // No to All: no later question, every existing tile kept
        {{3, 2}, 2, 3},    // No, then Yes to All covers the third without asking
        {{1, 3, 1}, 3, 3}, // one by one
    };
    for (const Case& c : cases) {
        // The earlier case has overwritten some of these and made a.til, so both are put back. The
        // three bytes of "old" mark a file that was not touched.
        for (const char* name : {"b.til", "c.til", "d.til"})
            writeText(root_ / name, "old");
        fs::remove(root_ / "a.til");
        ScriptedAnswers hooks(c.answers);
        Status status;
        TilePair current;
        // There is no x.cfg; the name only points to the folder, whose own .cfg files are
        // imported.
        ASSERT_TRUE(importTileFolder(WideString("x.cfg"), status, hooks, current));
        EXPECT_EQ(hooks.asked.size(), c.asked);
        EXPECT_EQ(hooks.written.size(), c.written);
        EXPECT_GT(fs::file_size(root_ / "a.til"), 3u) << "a tile that does not exist yet is always written";
        size_t kept = 0;
        for (const char* name : {"b.til", "c.til", "d.til"})
            kept += fs::file_size(root_ / name) == 3u;
        EXPECT_EQ(kept, 4 - c.written);
        EXPECT_EQ(std::count(hooks.lastFlags.begin(), hooks.lastFlags.end(), true), 1);
    }
}

TEST_F(TileFilesTest, FolderImportStopsAtAFailingTile)
{
    // The configuration has no frame beside it, so the import of this tile fails.
    writeText(root_ / "a.cfg", kDoorConfig);
    ScriptedAnswers hooks({});
    Status status;
    TilePair current;
    EXPECT_FALSE(importTileFolder(WideString("x.cfg"), status, hooks, current));
    EXPECT_EQ(hooks.errors, std::vector<std::string>{"error loading a file"});
    EXPECT_FALSE(fs::exists(root_ / "a.til"));
}

} // namespace
