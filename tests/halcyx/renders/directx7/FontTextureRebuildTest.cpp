// A display switch rebuilds the DirectDraw 7 display's buffers: the texture a
// render keeps on a font of the font manager lets its surface go before the
// 3D device goes and is made again from its source picture on the new one,
// so that labels in that font still draw.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "halcyx/display/DisplayManager.h"
#include "halcyx/display/DisplayOptions.h"
#include "halcyx/display/Win32WindowDisplay.h"
#include "halcyx/display/directx7/DD7Display.h"
#include "halcyx/event/EventManager.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/font/FontManager.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/imageformat/TargaFormat.h"
#include "halcyx/renders/RenderManager.h"
#include "halcyx/renders/directx7/DD7Font.h"
#include "tests/halcyx/font/FontStrip.h"
#include "tests/halcyx/renders/directx7/HardwareRenderFixture.h"
#include "tests/support/TestPaths.h"

namespace halcyx {
namespace {

class FontTextureRebuildTest : public testing::Test {
protected:
    void SetUp() override
    {
        eventManager.setCreated(true);
        if (!fileManager.isCreated()) {
            fileManager.setCreated(true);
            fileManager.create();
        }
        if (!imageFormatManager.isCreated()) {
            imageFormatManager.setCreated(true);
            imageFormatManager.create();
        }
        clearDevices();
        resetDisplaySystem();
        forceGdi = false;
        forceDirectX3 = false;
        allowDirectX7 = true;
        fullscreenOption = false;
        hardwareRendering = true;
        softwareDeviceCountsAsHardware = true;
        frameSleepMilliseconds = -1;
        // The font image: glyphs for the codes 32..34, written as the game's font pictures are read.
        const std::filesystem::path folder = std::filesystem::path(KYV_TEST_OUTPUT_DIR) / "scratch" / "font_rebuild";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        fileManager.setSearchPath(WideString::fromUtf8(folder.c_str()));
        strip_ = test::makeStripImage({4, 6, 8}, 14);
        RefPtr<File> file =
            fileManager.openNative(WideString::fromUtf8((folder / "strip.tga").string().c_str()), openWrite);
        ASSERT_TRUE(file);
        BOStream out(file.get(), true);
        ASSERT_GT(TargaFormat::write(*strip_, out, 1), 0);
        file->flush();
    }
    void TearDown() override
    {
        fontManager.clear();
        clearDevices();
        resetDisplaySystem();
        hardwareRendering = false;
        softwareDeviceCountsAsHardware = false;
        frameSleepMilliseconds = 0;
        eventManager.processDeferred();
        fileManager.setSearchPath(WideString());
    }
    static void clearDevices()
    {
        std::vector<DisplayDevice*> devices;
        displayManager.getDevices(devices);
        for (DisplayDevice* d : devices)
            displayManager.removeDevice(d);
    }

    RefPtr<Image32> strip_;
};

TEST_F(FontTextureRebuildTest, ADisplaySwitchMakesTheFontsTexturesAgain)
{
    RefPtr<Display> display = fixture::openDisplay();
    ASSERT_TRUE(display);
    auto* dd7 = dynamic_cast<DD7Display*>(display.get());
    ASSERT_NE(dd7, nullptr);
    ASSERT_TRUE(dd7->device3D()) << "the display renders in hardware";
    Font* font = fontManager.createFont(WideString("font_normal"), 0, WideString("strip.tga"));
    ASSERT_NE(font, nullptr);
    // What the hardware render parks on a font it draws a label in.
    RefPtr<DD7Font> label = DD7Font::create(*dd7, strip_.get());
    ASSERT_TRUE(label && label->texture() && label->texture()->hasSurface());
    font->setRenderData(label.get());
    const RefPtr<DD7Texture> before(label->texture());
    const size_t glyphs = label->glyphs().size();

    // The player switches the display: the window display is set to its mode again and rebuilds its buffers.
    ASSERT_TRUE(display->setMode(fixture::ViewWidth, fixture::ViewHeight, 0));
    ASSERT_TRUE(dd7->device3D());
    EXPECT_FALSE(before->surface) << "the old surface went before the device";
    ASSERT_TRUE(label->texture());
    EXPECT_NE(label->texture(), before.get()) << "a texture made again";
    EXPECT_TRUE(label->texture()->hasSurface());
    EXPECT_EQ(label->texture()->width, before->width);
    EXPECT_EQ(label->glyphs().size(), glyphs);
    font->setRenderData(nullptr);
}

} // namespace
} // namespace halcyx
