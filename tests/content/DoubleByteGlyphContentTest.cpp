// The generated double-byte glyph sources, loaded as the fonts load them:
// every size's glyphs build into figures that fit their square with a
// margin, and different codes look different.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "halcyx/file/FileManager.h"
#include "halcyx/font/DoubleByteGlyphs.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "tests/support/TestPaths.h"

namespace halcyx::test {
namespace {

TEST(DoubleByteGlyphContent, TheGeneratedSourcesBuildEveryGlyph)
{
    fileManager.setCreated(true);
    fileManager.create();
    imageFormatManager.setCreated(true);
    imageFormatManager.create();
    // The cache goes to a folder of the test's own, searched first.
    const std::filesystem::path scratch = std::filesystem::path(KYV_TEST_OUTPUT_DIR) / "scratch" / "glyph_content";
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch / "user");
    // An empty cache of the test's own, so that one a game run left in the data folder is not the one found.
    std::ofstream(scratch / "user" / "font.pkg", std::ios::binary).close();
    fileManager.setSearchPath(WideString::fromUtf8((scratch.string() + ";" + KYV_DATA_DIR + "/core").c_str()));

    DoubleByteGlyphs glyphs;
    ASSERT_TRUE(glyphs.load(WideString(doubleByteGlyphCache)));
    for (int32_t size : {12, 16, 24}) {
        SCOPED_TRACE(size);
        std::set<std::vector<bool>> figures;
        const uint32_t codes[] = {0xA1A1, 0xB0A1, 0xB0A2, 0xB3C9, 0xC4E3, 0xD6D0, 0xF7FE};
        for (uint32_t code : codes) {
            SCOPED_TRACE(code);
            ImageZAR* glyph = glyphs.glyph(code, size);
            ASSERT_NE(glyph, nullptr);
            ASSERT_EQ(glyph->size(), (Size{size, size}));
            std::vector<bool> ink;
            int32_t inked = 0;
            for (int32_t y = 0; y < size; ++y) {
                for (int32_t x = 0; x < size; ++x) {
                    const Color32 c = glyph->getPixel(Point{x, y});
                    ASSERT_TRUE(c.a == 0 || c.value() == 0xFFFFFFFFu) << x << "," << y;
                    ink.push_back(c.a != 0);
                    inked += c.a != 0;
                    // The last row and column stay clear: glyphs side by side do not touch.
                    if (x == size - 1 || y == size - 1) {
                        EXPECT_EQ(c.a, 0) << x << "," << y;
                    }
                }
            }
            EXPECT_GT(inked, size);
            EXPECT_LT(inked, size * size / 2);
            figures.insert(ink);
        }
        EXPECT_GE(figures.size(), std::size(codes) - 1);
    }
    EXPECT_EQ(glyphs.glyph(0xF9DF, 24), nullptr);
    EXPECT_GT(std::filesystem::file_size(scratch / "user" / "font.pkg"), 0u) << "the built glyphs went into the cache";
    fileManager.setSearchPath(WideString());
}

} // namespace
} // namespace halcyx::test
