#pragma once
// What the box and tool-tip tests share: a scratch folder with the text
// tables and the pictures the boxes use (a 402 x 174 error picture, an input
// picture, small button faces, seven wait pictures of different widths), the
// tables loaded into the game's language, a font of a chosen line height, and
// a draw context that writes down rectangles with their colours.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "common/Language.h"
#include "halcyx/display/Cursor.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/font/Font.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/gui/WidgetSound.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/time/TimeManager.h"
#include "tests/common/WidgetTestHelpers.h"
#include "tests/support/TestFiles.h"
#include "tests/support/window/TestFont.h"
#include "tests/support/window/WindowTestBed.h"

namespace boxestest {

using namespace halcyx;
using namespace windowtest;
namespace fs = std::filesystem;

inline std::string narrow(const WideString& text)
{
    return text.toUtf8();
}

// Wait picture k (1 to 7) is this wide, so a test can tell which one a window shows.
inline int32_t waitPictureWidth(int32_t k)
{
    return 300 + 10 * k;
}
constexpr int32_t kWaitPictureHeight = 200;
constexpr int32_t kInputWidth = 330;
constexpr int32_t kInputHeight = 170;
constexpr int32_t kButtonWidth = 95;
constexpr int32_t kButtonHeight = 22;

// A test style with a console font and a console green of its own.
class ConsoleStyle : public TestStyle {
public:
    ConsoleStyle(Font* console, const ColorVector& green)
    {
        fonts_[ConsoleFont].reset(console);
        colors_[ConsoleGreenColor] = green;
    }
    // Gives the style a wait cursor (it has none otherwise).
    void setWaitCursor(Cursor* cursor) { waitCursor_.reset(cursor); }
};

// Writes down every rectangle with its colour; draws nothing.
class RectLog : public DrawContext {
public:
    struct Call {
        Rect rect;
        Color32 colour;
        bool filled;
    };
    RectLog() : DrawContext(nullptr, Region(), Point{0, 0}) {}
    DrawContext& rect(const Rect& r, const Color32& colour, bool filled, const Rect* = nullptr) override
    {
        calls.push_back(Call{r, colour, filled});
        return *this;
    }
    std::vector<Call> calls;
};

class BoxesFixture : public ::testing::Test {
protected:
    BoxesFixture()
    {
        kyv::test::startFileManagers();
        folder_ = halcyx::test::scratchFolder();
        fileManager.setSearchPath(WideString::fromUtf8(folder_.c_str()));
        bed.app().setFrameMs(1);
        timeManager.setCreated(true);
        timeManager.create();
        setWidgetSoundPlayer([](const WideString&) {});
        // Boxes on the root get the console font through the root's style.
        bed.manager().setStyle(style.get());
        writeTables();
        kyv::language.load(WideString("locale"));
        writeArt();
    }
    ~BoxesFixture() override
    {
        setWidgetSoundPlayer(nullptr);
        timeManager.destroy();
        timeManager.setCreated(false);
        fileManager.setSearchPath(WideString());
    }

    void writeTables()
    {
        const std::string sentinel = "sentinel = !\r\n";
        for (const char* table : {"game/reason.txt", "game/combat.txt", "game/characters.txt", "game/items.txt",
                                  "game/ammo.txt", "game/weapon.txt", "game/taunts.txt"})
            halcyx::test::writeBytes(folder_ / "locale" / table, sentinel);
        halcyx::test::writeBytes(folder_ / "locale/gui/gui_text.txt",
                                 sentinel +
                                     "genericGui_yes = {~Yes}\r\n"
                                     "genericGui_no = {No}\r\n"
                                     "genericGui_ok = {O~K}\r\n"
                                     "genericGui_cancel = {Cancel}\r\n"
                                     "genericGui_retry = {Retry}\r\n"
                                     "title_key = {Name}\r\n"
                                     "prompt_key = {Your name:}\r\n"
                                     "status_saving = {Saving}\r\n");
        halcyx::test::writeBytes(folder_ / "locale/gui/help_text.txt", sentinel + "tip_save = {Saves the game}\r\n");
        halcyx::test::writeBytes(folder_ / "locale/errors/generic.txt", "err_disk = {The disk is full}\r\n");
    }

    void writeArt()
    {
        writeSolid("gui/back/error", 402, 174);
        writeSolid("gui/back/input_single", kInputWidth, kInputHeight);
        for (int32_t face = 0; face < 11; ++face)
            writeSolid("gui/btn/small/" + std::to_string(face), kButtonWidth, kButtonHeight);
        for (int32_t k = 1; k <= 7; ++k)
            writeSolid("gui/wait/wait" + std::to_string(k) + ".jpg", waitPictureWidth(k), kWaitPictureHeight);
    }

    // A white picture of the size under its exact content name (encoded once per size).
    void writeSolid(const std::string& name, int32_t width, int32_t height)
    {
        static std::map<std::pair<int32_t, int32_t>, std::string> encoded;
        const fs::path path = folder_ / name;
        auto found = encoded.find({width, height});
        if (found != encoded.end()) {
            halcyx::test::writeBytes(path, found->second);
            return;
        }
        RefPtr<Image32> image = makeRef<Image32>(Size{width, height});
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                image->setPixel(Point{x, y}, Color32::white);
        fs::create_directories(path.parent_path());
        {
            RefPtr<File> file = fileManager.openNative(WideString::fromUtf8(path.c_str()), openWrite);
            ASSERT_TRUE(file);
            BOStream out(file.get(), true);
            ASSERT_TRUE(ImageZAR::constructFromImage(image.get(), 0)->write(out));
        }
        encoded[{width, height}] = halcyx::test::readBytes(path);
    }

    static constexpr int32_t kLineHeight = 17; // lines of marked-up text take 18 pixels with their gap
    fs::path folder_;
    // The font and the style outlive the window tree of the bed.
    RefPtr<TestFont> font = makeRef<TestFont>("box", kLineHeight);
    RefPtr<ConsoleStyle> style = makeRef<ConsoleStyle>(font.get(), ColorVector(0.4f, 0.8f, 0.2f));
    WindowTestBed bed;
};

} // namespace boxestest
