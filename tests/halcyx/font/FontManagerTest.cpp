// The font manager: fonts made once per name from font image files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "halcyx/file/FileManager.h"
#include "halcyx/font/FontManager.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/imageformat/TargaFormat.h"
#include "halcyx/memory/ErrorReport.h"
#include "tests/halcyx/font/FontStrip.h"
#include "tests/support/TestPaths.h"

namespace halcyx {
namespace {

// Shared by the whole process, so a test that counts the lines clears it first.
std::vector<std::string> g_fatal;
int32_t captureFatal(const char* line)
{
    g_fatal.emplace_back(line);
    return 0;
}

class FontManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets a new fixture object but the managers live as long as the process, so the
        // flag is static and they are created once.
        static bool managersMade = false;
        if (!managersMade) {
            fileManager.setCreated(true);
            fileManager.create();
            imageFormatManager.setCreated(true);
            imageFormatManager.create();
            managersMade = true;
        }
        // A folder of each test's own: CTest runs the tests side by side.
        const std::filesystem::path folder = std::filesystem::path(KYV_TEST_OUTPUT_DIR) / "scratch" /
            testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(folder);
        // The tests name their image as "gui/font/strip.tga" relative to the search path, so these
        // subfolders must exist before the strip is written.
        std::filesystem::create_directories(folder / "gui" / "font");
        fileManager.setSearchPath(WideString::fromUtf8(folder.c_str()));
        // Glyphs for the codes 32..34, 4, 6 and 8 pixels wide, written with the engine's Targa writer.
        RefPtr<Image32> strip = test::makeStripImage({4, 6, 8}, 14);
        const std::string path = (folder / "gui" / "font" / "strip.tga").string();
        RefPtr<File> file = fileManager.openNative(WideString::fromUtf8(path.c_str()), openWrite);
        ASSERT_TRUE(file);
        BOStream out(file.get(), true);
        ASSERT_GT(TargaFormat::write(*strip, out, 1), 0);
        file->flush();
    }
    // The manager outlives the test. Emptying it keeps one test's fonts out of the next one's size
    // checks.
    void TearDown() override { fontManager.clear(); }
};

TEST_F(FontManagerTest, AFontIsMadeOncePerName)
{
    Font* font = fontManager.createFont(WideString("font_normal"), 0, WideString("gui/font/strip.tga"));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->className(), WideString("AntiFont"));
    EXPECT_EQ(font->name(), WideString("font_normal"));
    EXPECT_EQ(font->imagePath(), WideString("gui/font/strip.tga"));
    EXPECT_EQ(font->getHeight(), 14);
    // The quote is code 34, the third glyph, 8 pixels wide. A spacing argument of 0 still advances
    // one pixel more, so the width is 9.
    EXPECT_EQ(font->getCharSize('"'), (Size{8 + 1, 14}));
    // The same name gives the same font, whatever the path.
    EXPECT_EQ(fontManager.createFont(WideString("font_normal"), 0, WideString("other.tga")), font);
    EXPECT_EQ(fontManager.fonts().size(), 1u);
    EXPECT_EQ(fontManager.findFont(WideString("font_normal")), font);
    // Three calls have handed out this pointer, yet only the manager's own reference exists. A
    // caller that keeps the font must retain it.
    EXPECT_EQ(font->refCount(), 1);
    // Another name makes another font; its spacing argument tightens the advance.
    Font* outline = fontManager.createFont(WideString("font_consoleOutline"), -2, WideString("gui/font/strip.tga"));
    ASSERT_NE(outline, font);
    // The argument is added to the usual advance: 8 + 1 - 2 = 7.
    EXPECT_EQ(outline->getCharSize('"'), (Size{8 + 1 - 2, 14}));
    // The list keeps the order of creation.
    EXPECT_EQ(fontManager.fonts(), (std::vector<Font*>{font, outline}));
}

TEST_F(FontManagerTest, AFontImageThatDoesNotLoadIsFatal)
{
    g_fatal.clear();
    const ReportHandler saved = fatalChannel.handler;
    fatalChannel.setHandler(&captureFatal);
    Font* font = fontManager.createFont(WideString("font_gone"), 0, WideString("gui/font/none.tga"));
    // Restored before any check, because a failing ASSERT returns at once and would leave the
    // capturing handler installed.
    fatalChannel.setHandler(saved);
    EXPECT_EQ(font, nullptr);
    ASSERT_EQ(g_fatal.size(), 1u);
    EXPECT_NE(g_fatal[0].find("failed creation of font: font_gone"), std::string::npos);
    // A result of 0 means that the line starts with this source name.
    EXPECT_EQ(g_fatal[0].rfind("halcyx/font/font_manager(", 0), 0u) << g_fatal[0];
    EXPECT_TRUE(fontManager.fonts().empty());
}

TEST_F(FontManagerTest, ReleasingDropsTheEntryWithItsLastReference)
{
    Font* font = fontManager.createFont(WideString("font_lite"), -1, WideString("gui/font/strip.tga"));
    ASSERT_NE(font, nullptr);
    // The count is now 2. The first release by name takes it to 1 and the entry stays; the second
    // takes the last reference and removes the entry, after which `font` must not be used.
    font->retain(); // a style holding the font
    fontManager.releaseFont(WideString("font_lite"));
    EXPECT_EQ(fontManager.findFont(WideString("font_lite")), font);
    EXPECT_EQ(font->refCount(), 1);
    // A name the manager does not know changes nothing, so the entry still needs one more release.
    fontManager.releaseFont(WideString("font_unknown"));
    fontManager.releaseFont(WideString("font_lite"));
    EXPECT_TRUE(fontManager.fonts().empty());
    // The name makes a new font again.
    EXPECT_NE(fontManager.createFont(WideString("font_lite"), -1, WideString("gui/font/strip.tga")), nullptr);
}

} // namespace
} // namespace halcyx
