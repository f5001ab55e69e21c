#pragma once
// Shared pieces of the style tests: a scratch folder that the file manager
// searches, captured warnings, pictures written with the engine's writers,
// a font image of solid glyphs and a style whose fields a test sets.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "halcyx/file/FileManager.h"
#include "halcyx/font/DoubleByteGlyphs.h"
#include "halcyx/font/FontManager.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/imageformat/TargaFormat.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/style/Style.h"
#include "tests/support/TestPaths.h"

namespace halcyx::styletest {

namespace fs = std::filesystem;

inline std::vector<std::string>& warnings()
{
    static std::vector<std::string> lines;
    return lines;
}

inline int32_t captureWarning(const char* line)
{
    warnings().emplace_back(line);
    return 0;
}

// A solid w x h picture of one colour.
inline RefPtr<Image32> solid(int32_t width, int32_t height, Color32 colour)
{
    RefPtr<Image32> image = makeRef<Image32>(Size{width, height});
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            image->setPixel(Point{x, y}, colour);
    return image;
}

// Each test gets an empty folder of its own as the whole search path, an
// empty font manager and a warning channel that records what it is told.
class StyleFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        fileManager.setCreated(true);
        fileManager.create();
        imageFormatManager.create();
        imageFormatManager.setCreated(true);
        // The scratch folders hold no double-byte glyph sources; the warning
        // that says so would land among the warnings the tests count.
        keepDoubleByteGlyphsOff();
    }

    void SetUp() override
    {
        folder_ =
            fs::path(KYV_TEST_OUTPUT_DIR) / "scratch" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        fileManager.setSearchPath(WideString::fromUtf8(folder_.c_str()));
        fontManager.clear();
        warnings().clear();
        savedWarning_ = warningChannel.handler;
        warningChannel.handler = captureWarning;
    }

    void TearDown() override
    {
        warningChannel.handler = savedWarning_;
        fontManager.clear();
    }

    // Writes a text file under the folder.
    void writeText(const std::string& name, const std::string& text)
    {
        fs::create_directories((folder_ / name).parent_path());
        RefPtr<File> file = fileManager.openNative(WideString::fromUtf8((folder_ / name).c_str()), openWrite);
        ASSERT_TRUE(file);
        ASSERT_EQ(file->write(text.data(), static_cast<int32_t>(text.size())), static_cast<int32_t>(text.size()));
    }

    // Writes a picture as a "<zar>" file (name with extension).
    void writeZar(const std::string& name, Image& picture)
    {
        fs::create_directories((folder_ / name).parent_path());
        RefPtr<File> file = fileManager.openNative(WideString::fromUtf8((folder_ / name).c_str()), openWrite);
        ASSERT_TRUE(file);
        BOStream out(file.get(), true);
        ASSERT_TRUE(ImageZAR::constructFromImage(&picture, 0)->write(out));
    }

    // Writes a font image of `count` glyphs for the codes from 32 up, each
    // `glyphWidth` wide and `height` high: a transparent marker row, then
    // solid white; the glyph of the space is transparent throughout.
    void writeFontImage(const std::string& name, int32_t glyphWidth, int32_t height, int32_t count = 96)
    {
        const int32_t width = glyphWidth * count;
        RefPtr<Image32> strip = solid(width, height, Color32::rgb(255, 255, 255, 0));
        for (int32_t g = 0; g < count; ++g) {
            strip->setPixel(Point{g * glyphWidth + glyphWidth - 1, 0}, Color32::rgb(255, 0, 255, 0));
            if (g == 0)
                continue;
            for (int32_t y = 1; y < height; ++y)
                for (int32_t x = 0; x < glyphWidth; ++x)
                    strip->setPixel(Point{g * glyphWidth + x, y}, Color32::rgb(255, 255, 255, 255));
        }
        fs::create_directories((folder_ / name).parent_path());
        RefPtr<File> file = fileManager.openNative(WideString::fromUtf8((folder_ / name).c_str()), openWrite);
        ASSERT_TRUE(file);
        BOStream out(file.get(), true);
        ASSERT_GT(TargaFormat::write(*strip, out, 1), 0);
    }

    // True when a captured warning holds the text.
    static bool warned(const std::string& text)
    {
        for (const std::string& line : warnings())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    fs::path folder_;
    ReportHandler savedWarning_ = nullptr;
};

// A style whose fields the test sets directly.
class TestStyle : public Style {
public:
    WideString name() const override { return WideString("testStyle"); }
    void setColor(ColorSlot slot, const ColorVector& colour) { colors_[slot] = colour; }
    void setFont(FontSlot slot, Font* font) { fonts_[slot].reset(font); }
    void setWallpaper(Image* image, float tint)
    {
        wallpaper_.reset(image);
        wallpaperTint_ = tint;
    }
};

} // namespace halcyx::styletest
