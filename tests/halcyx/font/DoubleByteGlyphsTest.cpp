// The double-byte glyphs: built from the glyph matrices through the work
// images, cached in the user folder's "font.pkg" and read back by the next
// run; damaged caches and missing sources never end the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "halcyx/file/FileManager.h"
#include "halcyx/font/DoubleByteGlyphs.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/image/Image32.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/imageformat/TargaFormat.h"
#include "halcyx/memory/ErrorReport.h"
#include "tests/support/TestPaths.h"

namespace halcyx {
namespace {

namespace fs = std::filesystem;

// The sources, the glyph checks and the off-after-failure checks loop over these sizes; a request
// for any other size, such as 13, is expected to give null.
constexpr int32_t kGlyphSizes[] = {12, 16, 24};

// The channel takes a plain function without context, so the lines go to a global. makeSources
// empties it, which is why a test or a table case counts only its own warnings.
std::vector<std::string> g_glyphWarnings;
int32_t captureGlyphWarning(const char* line)
{
    g_glyphWarnings.emplace_back(line);
    return 0;
}

// The one pixel each test glyph sets: distinct per glyph, never on the
// diagonal, so a transposed or misplaced glyph shows.
Point inkOf(int32_t index, int32_t size)
{
    // The pixel steps right with the index and moves up one row after every `size` indices. Index
    // 0 at size 16 gives (0, 15); index 1410 is 88 * 16 + 2, so x is 2 and y is 15 - 88 % 16 = 7.
    return Point{index % size, size - 1 - (index / size) % size};
}

// A matrix in the cache's layout: s bytes groups, each running down one column.
std::vector<uint8_t> makeMatrix(int32_t size)
{
    // One column's bits rounded up to whole bytes: 2 for 12 and 16 pixels, 3 for 24. At 12 pixels
    // the last four bits of a group stay unused.
    const int32_t groupBytes = (size + 7) / 8;
    const int32_t glyphBytes = DoubleByteGlyphs::glyphBytes(size);
    // The vector starts zeroed, so the one bit set below is the glyph's only ink.
    std::vector<uint8_t> matrix(static_cast<size_t>(DoubleByteGlyphs::glyphCount(size) * glyphBytes));
    for (int32_t i = 0; i < DoubleByteGlyphs::glyphCount(size); ++i) {
        const Point p = inkOf(i, size);
        // The topmost pixel of a column is the top bit of its first byte. For glyph 1410 at size
        // 16 the ink is (2, 7): the byte lies 2 * 2 + 0 into the glyph and the mask is 0x80 >> 7 =
        // 0x01.
        matrix[static_cast<size_t>(i * glyphBytes + p.x * groupBytes + p.y / 8)] |=
            static_cast<uint8_t>(0x80 >> (p.y % 8));
    }
    return matrix;
}

void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    // Replaces whatever the file held. The stream closes on return, so a load that follows sees
    // all the bytes.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> readBytes(const fs::path& path)
{
    // A file that cannot be opened reads as an empty vector, so callers must check for emptiness
    // before they compare contents.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A work image: any picture of the size (found by its bytes, not its name).
void writeWorkImage(const fs::path& path, int32_t width, int32_t height)
{
    // The pixels are left unset, since only the dimensions matter here. A failed ASSERT returns
    // from this helper alone; the calling test carries on.
    RefPtr<Image32> image = makeRef<Image32>(Size{width, height});
    RefPtr<File> file = fileManager.openNative(WideString::fromUtf8(path.c_str()), openWrite);
    ASSERT_TRUE(file);
    BOStream out(file.get(), true);
    ASSERT_GT(TargaFormat::write(*image, out, 1), 0);
    file->flush();
}

void putU32(std::vector<uint8_t>& out, uint32_t value)
{
    // Low byte first: 1410 is 0x0582 and goes out as 82 05 00 00.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

class DoubleByteGlyphsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The managers are shared by the whole process while every test gets a new fixture object,
        // so a static flag keeps them from being created twice. They must exist before
        // makeSources, which opens files through fileManager.
        static bool managersMade = false;
        if (!managersMade) {
            fileManager.setCreated(true);
            fileManager.create();
            imageFormatManager.setCreated(true);
            imageFormatManager.create();
            managersMade = true;
        }
        makeSources();
        // The old handler has to be read before it is replaced; TearDown puts it back, so later
        // suites do not write into this file's list.
        saved_ = warningChannel.handler;
        warningChannel.setHandler(&captureGlyphWarning);
    }
    void TearDown() override
    {
        warningChannel.setHandler(saved_);
        // Later suites in this process find no glyph sources.
        fileManager.setSearchPath(WideString());
    }

    // A folder of the test's own with every glyph source and an empty user
    // folder, as the search path; no warnings yet.
    void makeSources()
    {
        folder_ =
            fs::path(KYV_TEST_OUTPUT_DIR) / "scratch" / testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what an earlier run or an earlier table case left. A leftover "font.pkg" would
        // supply glyphs and upset the built and held counts.
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "user");
        for (int32_t s : kGlyphSizes) {
            writeWorkImage(folder_ / DoubleByteGlyphs::workImageName(s).toUtf8(), s, s);
            writeBytes(folder_ / DoubleByteGlyphs::matrixName(s).toUtf8(), makeMatrix(s));
        }
        fileManager.setSearchPath(WideString::fromUtf8(folder_.c_str()));
        // Needed when a test calls this again with the capturing handler already installed:
        // warnings of the case before must not count for the next.
        g_glyphWarnings.clear();
    }

    // The native path of the file that doubleByteGlyphCache names under the search path, used to
    // inspect, damage or replace the cache behind the class's back.
    fs::path cacheFile() const { return folder_ / "user" / "font.pkg"; }

    fs::path folder_;
    ReportHandler saved_ = nullptr;
};

// The glyph holds exactly the ink pixel of its index, opaque white.
void expectGlyphOf(ImageZAR* glyph, int32_t index, int32_t size)
{
    // The ASSERT stops here on null, before the glyph is dereferenced. It leaves only this
    // function, so the caller goes on to its next check.
    ASSERT_NE(glyph, nullptr);
    ASSERT_EQ(glyph->size(), (Size{size, size}));
    const Point ink = inkOf(index, size);
    for (int32_t y = 0; y < size; ++y) {
        for (int32_t x = 0; x < size; ++x) {
            // Away from the ink only the alpha is compared; the colour of a transparent pixel is
            // free.
            const Color32 c = glyph->getPixel(Point{x, y});
            if (x == ink.x && y == ink.y)
                ASSERT_EQ(c.value(), 0xFFFFFFFFu) << x << "," << y;
            else
                ASSERT_EQ(c.a, 0) << x << "," << y;
        }
    }
}

TEST_F(DoubleByteGlyphsTest, EachCodeDrawsItsOwnMatrixGlyph)
{
    DoubleByteGlyphs glyphs;
    ASSERT_TRUE(glyphs.load(WideString(doubleByteGlyphCache)));
    EXPECT_TRUE(g_glyphWarnings.empty());
    EXPECT_TRUE(fs::exists(cacheFile()));
    // The index is (high byte - 0xA1) * 94 + (low byte - 0xA1): 0xB0A1 gives 15 * 94 + 0 = 1410,
    // and 0xFEFE gives 93 * 94 + 93 = 8835. The refused codes have a high byte too low, a low byte
    // too high, and a bit above the sixteenth over an otherwise valid 0xA1A1.
    const struct {
        uint32_t code;
        int32_t index; // -1: no glyph at any size
        // The 24-pixel matrix ends at index 8333, so 0xF9DE is its last code and 0xF9DF, one
        // further, exists only at 12 and 16.
        bool at24;     // the 24-pixel matrix holds it
    } cases[] = {
        {0xA1A1, 0, true},     {0xB0A1, 1410, true}, {0xF7FE, 8177, true}, {0xF9DE, 8333, true}, {0xF9DF, 8334, false},
        {0xFEFE, 8835, false}, {0xA0A1, -1, false},  {0xA1FF, -1, false},  {0x1A1A1, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.code);
        for (int32_t s : kGlyphSizes) {
            SCOPED_TRACE(s);
            if (c.index < 0 || (s == 24 && !c.at24))
                EXPECT_EQ(glyphs.glyph(c.code, s), nullptr);
            else
                expectGlyphOf(glyphs.glyph(c.code, s), c.index, s);
        }
    }
    // Other sizes have no glyphs.
    EXPECT_EQ(glyphs.glyph(0xB0A1, 13), nullptr);
    EXPECT_EQ(glyphs.glyph(0xB0A1, 0), nullptr);
}

TEST_F(DoubleByteGlyphsTest, AGlyphIsBuiltOncePerRunAndFoundByTheNextRun)
{
    std::vector<uint8_t> firstCache;
    {
        DoubleByteGlyphs run;
        ASSERT_TRUE(run.load(WideString(doubleByteGlyphCache)));
        ImageZAR* glyph = run.glyph(0xB0A1, 16);
        // The repeated request must return the very same object, which is why four calls count as
        // three built glyphs.
        EXPECT_EQ(run.glyph(0xB0A1, 16), glyph);
        run.glyph(0xB0A1, 12);
        run.glyph(0xF7FE, 24);
        EXPECT_EQ(run.builtCount(), 3);
        // Read while the run is still alive: the records have to reach the disk as glyphs are
        // built, not when the object is destroyed.
        firstCache = readBytes(cacheFile());
        ASSERT_FALSE(firstCache.empty());
    }
    // The next run takes the pictures from the cache, not from the matrices.
    for (int32_t s : kGlyphSizes)
        writeBytes(folder_ / DoubleByteGlyphs::matrixName(s).toUtf8(), std::vector<uint8_t>(makeMatrix(s).size(), 0));
    // The matrices are now blank but keep their full length, so load still accepts them, while a
    // glyph built again would show no ink and fail the checks below.
    DoubleByteGlyphs next;
    ASSERT_TRUE(next.load(WideString(doubleByteGlyphCache)));
    EXPECT_EQ(next.heldCount(), 3);
    expectGlyphOf(next.glyph(0xB0A1, 16), 1410, 16);
    expectGlyphOf(next.glyph(0xB0A1, 12), 1410, 12);
    expectGlyphOf(next.glyph(0xF7FE, 24), 8177, 24);
    EXPECT_EQ(next.builtCount(), 0);
    // Unchanged bytes show that glyphs found in the cache are not appended a second time.
    EXPECT_EQ(readBytes(cacheFile()), firstCache);
    EXPECT_TRUE(g_glyphWarnings.empty());
}

// A cache record as the writer lays it out around a picture's memory form.
std::vector<uint8_t> recordOf(uint32_t size, uint32_t key, const std::vector<uint8_t>& picture)
{
    std::vector<uint8_t> record;
    // The length counts what follows it, the two four-byte fields and the picture, but not itself.
    // A 100-byte picture gives a length of 108 and a record of 112 bytes.
    putU32(record, static_cast<uint32_t>(picture.size() + 8));
    putU32(record, size);
    putU32(record, key);
    record.insert(record.end(), picture.begin(), picture.end());
    return record;
}

std::vector<uint8_t> memoryFormOf(ImageZAR& picture)
{
    std::vector<uint8_t> bytes(picture.memoryFormSize());
    size_t offset = 0;
    // The buffer must already have its full size when the picture is written. EXPECT is used
    // because ASSERT cannot return from a function with a result.
    EXPECT_TRUE(picture.writeToMemory(bytes, offset));
    return bytes;
}

// Each case is read twice: straight from memory, to see which records survive, and through the
// file, to see that the cache is usable again for the two runs after it.
TEST_F(DoubleByteGlyphsTest, DamagedCacheRecordsAreSkipped)
{
    // Pictures of the 16- and 12-pixel glyphs of 0xB0A1, from a run that built them.
    std::vector<uint8_t> picture16;
    std::vector<uint8_t> picture12;
    {
        DoubleByteGlyphs run;
        ASSERT_TRUE(run.load(WideString(doubleByteGlyphCache)));
        picture16 = memoryFormOf(*run.glyph(0xB0A1, 16));
        picture12 = memoryFormOf(*run.glyph(0xB0A1, 12));
    }
    const std::vector<uint8_t> good = recordOf(16, 1410, picture16);
    std::vector<uint8_t> damagedRuns = picture16;
    // Only picture bytes are flipped, so the length, size and key stay valid and the damage can
    // show only when the picture itself is read.
    damagedRuns[picture16.size() - 1] ^= 0xFF;
    damagedRuns[picture16.size() / 2] ^= 0xFF;
    std::vector<uint8_t> oversize;
    putU32(oversize, static_cast<uint32_t>(DoubleByteGlyphs::recordBufferSize + 1));
    // As many bytes follow as the length announces, one more than the buffer holds, so the reader
    // can still step over them to the next record.
    oversize.resize(oversize.size() + DoubleByteGlyphs::recordBufferSize + 1, 0);
    std::vector<uint8_t> tooShort;
    // A length of 4 covers the size field but not the key; the smallest that covers both is 8.
    putU32(tooShort, 4);
    putU32(tooShort, 16);
    std::vector<uint8_t> cutLength = {0x10, 0};
    std::vector<uint8_t> pastEnd = recordOf(16, 7, picture16);
    // Adds one to the low byte of the length, so the record claims a byte more than the data has.
    ++pastEnd[0];

    // The bad keys sit just past the limits: 8836 follows the last index 8835, and 8334 follows
    // the last one at 24 pixels. 0xFFFFFFFF would be -1 if taken as signed. Key 7 differs from the
    // good record's 1410, so a bad record wrongly accepted would raise the held count.
    const struct {
        const char* what;
        std::vector<uint8_t> bad;
        // True when the bad record's length matches its bytes, so the next record's start is
        // known. Otherwise nothing is added after it, as the reader has no place to resume.
        bool framed; // a record after it is still read
    } cases[] = {
        {"a size other than 12, 16, 24", recordOf(13, 1, picture16), true},
        {"a key outside the table", recordOf(16, 8836, picture16), true},
        {"a key past the 24-pixel matrix", recordOf(24, 8334, picture16), true},
        {"a key far outside", recordOf(12, 0xFFFFFFFF, picture12), true},
        {"a picture of another size", recordOf(16, 7, picture12), true},
        {"damaged runs", recordOf(16, 7, damagedRuns), true},
        {"a length below the fields", tooShort, true},
        {"a record longer than the buffer", oversize, true},
        {"a record cut short", std::vector<uint8_t>(good.begin(), good.end() - 5), false},
        {"a cut length", cutLength, false},
        {"a length past the end", pastEnd, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = good;
        bytes.insert(bytes.end(), c.bad.begin(), c.bad.end());
        if (c.framed) {
            const std::vector<uint8_t> after = recordOf(12, 1410, picture12);
            bytes.insert(bytes.end(), after.begin(), after.end());
        }
        DoubleByteGlyphs glyphs;
        // False reports that something was dropped, yet the good records are held: the one before
        // the damage and, if framed, the one after it.
        EXPECT_FALSE(glyphs.readCacheRecords(bytes));
        EXPECT_EQ(glyphs.heldCount(), c.framed ? 2 : 1);

        // Loaded from the file, the damage is written away: what a later run
        // appends is found by the run after it.
        writeBytes(cacheFile(), bytes);
        {
            DoubleByteGlyphs run;
            ASSERT_TRUE(run.load(WideString(doubleByteGlyphCache)));
            EXPECT_EQ(run.heldCount(), c.framed ? 2 : 1);
            expectGlyphOf(run.glyph(0xB0A1, 16), 1410, 16);
            expectGlyphOf(run.glyph(0xA1A1, 24), 0, 24);
            // Glyph 1410 comes from the cache; only 0xA1A1 at 24 pixels is built, and its record
            // is appended to the repaired file.
            EXPECT_EQ(run.builtCount(), 1);
        }
        DoubleByteGlyphs later;
        ASSERT_TRUE(later.load(WideString(doubleByteGlyphCache)));
        // The surviving records plus the one the run before appended: 2 + 1 when framed, 1 + 1
        // when not.
        EXPECT_EQ(later.heldCount(), c.framed ? 3 : 2);
        expectGlyphOf(later.glyph(0xA1A1, 24), 0, 24);
        EXPECT_EQ(later.builtCount(), 0);
    }
    // A well-formed cache reads whole; a second record of a key leaves the first.
    std::vector<uint8_t> twice = good;
    const std::vector<uint8_t> again = recordOf(16, 1410, picture16);
    twice.insert(twice.end(), again.begin(), again.end());
    DoubleByteGlyphs glyphs;
    EXPECT_TRUE(glyphs.readCacheRecords(twice));
    EXPECT_EQ(glyphs.heldCount(), 1);
    // An empty picture is no glyph.
    EXPECT_FALSE(glyphs.readCacheRecords(recordOf(16, 7, memoryFormOf(*ImageZAR::constructEmpty()))));
    // Still the glyph from the read before: a refused record neither adds to nor clears what the
    // object holds.
    EXPECT_EQ(glyphs.heldCount(), 1);
}

TEST_F(DoubleByteGlyphsTest, AMissingSourceLeavesTheGlyphsOffWithOneWarning)
{
    const struct {
        const char* what;
        // A plain function pointer, so the spoiling lambdas must not capture; the folder is passed
        // in instead.
        void (*spoil)(const fs::path& folder);
        const char* cachePath;
    } cases[] = {
        {"no 12-pixel work image", [](const fs::path& f) { fs::remove(f / "Chinese12.png"); }, "user/font.pkg"},
        {"no 24-pixel work image", [](const fs::path& f) { fs::remove(f / "Chinese24.png"); }, "user/font.pkg"},
        {"a work image of another size", [](const fs::path& f) { writeWorkImage(f / "Chinese16.png", 16, 15); },
         "user/font.pkg"},
        {"a work image that is no picture",
         [](const fs::path& f) {
             writeBytes(f / "Chinese16.png", {1, 2, 3});
         },
         "user/font.pkg"},
        {"no 16-pixel matrix", [](const fs::path& f) { fs::remove(f / "GLYPHMATRIX16.zqw"); }, "user/font.pkg"},
        {"a short 24-pixel matrix",
         [](const fs::path& f) {
             // One byte short, so the matrix length has to be checked exactly.
             std::vector<uint8_t> m = makeMatrix(24);
             m.pop_back();
             writeBytes(f / "GLYPHMATRIX24.zqw", m);
         },
         "user/font.pkg"},
        {"a cache folder that cannot be made", [](const fs::path& f) { writeBytes(f / "nowhere", {1}); },
         "nowhere/font.pkg"},
        {"a cache that is a folder", [](const fs::path& f) { fs::create_directories(f / "user" / "font.pkg"); },
         "user/font.pkg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the spoiling of the case before; without it the failures would pile up and a case
        // could pass for the wrong reason.
        makeSources();
        c.spoil(folder_);
        DoubleByteGlyphs glyphs;
        EXPECT_FALSE(glyphs.load(WideString(c.cachePath)));
        EXPECT_FALSE(glyphs.ready());
        // The warning may come with the image reader's own about a damaged picture.
        const size_t ours =
            static_cast<size_t>(std::count_if(g_glyphWarnings.begin(), g_glyphWarnings.end(), [](const std::string& w) {
                // A captured line names the source file that raised it, which tells this class's
                // warning from those of other code.
                return w.find("DoubleByteGlyphs.cpp") != std::string::npos;
            }));
        EXPECT_EQ(ours, 1u);
        // One bad source turns off all three sizes, including those whose own files are intact.
        for (int32_t s : kGlyphSizes)
            EXPECT_EQ(glyphs.glyph(0xB0A1, s), nullptr);
    }
}

TEST_F(DoubleByteGlyphsTest, AFreshInstallMakesTheUserFolderAndAnEmptyCache)
{
    fs::remove_all(folder_ / "user");
    DoubleByteGlyphs glyphs;
    ASSERT_TRUE(glyphs.load(WideString(doubleByteGlyphCache)));
    EXPECT_TRUE(fs::is_regular_file(cacheFile()));
    // The cache has no header: records start at byte 0, and an empty file is a valid cache.
    EXPECT_EQ(fs::file_size(cacheFile()), 0u);
    EXPECT_TRUE(g_glyphWarnings.empty());
}

TEST_F(DoubleByteGlyphsTest, ACacheThatCannotBeAppendedToStillDraws)
{
    DoubleByteGlyphs glyphs;
    ASSERT_TRUE(glyphs.load(WideString(doubleByteGlyphCache)));
    fs::remove(cacheFile());
    // A folder now stands where the file was, so appending fails although the load succeeded.
    fs::create_directories(cacheFile());
    expectGlyphOf(glyphs.glyph(0xB0A1, 16), 1410, 16);
    expectGlyphOf(glyphs.glyph(0xB0A2, 16), 1411, 16);
    // Two glyphs were built and neither could be stored, but the failure is reported only once.
    EXPECT_EQ(g_glyphWarnings.size(), 1u);
}

} // namespace
} // namespace halcyx
