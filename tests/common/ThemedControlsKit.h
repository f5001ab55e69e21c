#pragma once
// What the themed control tests share: a scratch folder of pictures that
// the file manager searches, a style whose fonts and colours the test sets
// and whose text drawing is written down, a screen window that carries that
// style, a recorder of widget events and of widget sounds, a running time
// manager on the test bed's hand-moved clock, and whether a frame repaints a
// window.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "halcyx/event/EventHandler.h"
#include "halcyx/event/EventManager.h"
#include "halcyx/event/InputEvents.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/font/Font.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/gui/WidgetSound.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/style/Style.h"
#include "halcyx/time/TimeManager.h"
#include "halcyx/window/WindowEvent.h"
#include "tests/support/window/TestFont.h"
#include "tests/support/window/WindowTestBed.h"
#include "tests/support/TestPaths.h"

namespace kyv {
}

namespace themedtest {

using namespace halcyx;
using namespace windowtest;
using namespace kyv;
namespace fs = std::filesystem;

inline std::string narrow(const WideString& text)
{
    return text.toUtf8();
}

// Presses and releases the left button in the middle of the window, now.
inline void clickNow(WWindow* window)
{
    const Point at = window->getScreenPosition();
    const Point middle{at.x + window->width() / 2, at.y + window->height() / 2};
    eventManager.sendEvent(MouseMoveEvent(middle, 0, 0));
    eventManager.sendEvent(MousePressEvent(middle, kMouseLeft, 0, 0));
    eventManager.sendEvent(MouseReleaseEvent(middle, kMouseLeft, 0, 0));
}

// One call of the style's text drawing.
struct TextCall {
    Font* font;
    ColorVector colour;
    Rect rect;
    std::string text;
    int32_t alignment;
};

// One call of the style's panel drawing.
struct Panel {
    std::string kind; // "sunken" or "raised"
    Rect rect;
    bool fill;
    bool operator==(const Panel&) const = default;
};

// A style with a font of its own in every slot, distinct game colours, text
// drawing that is only written down and panel drawing that is written down.
class ThemedStyle : public Style {
public:
    ThemedStyle()
    {
        static const char* const names[FontCount] = {"normal", "console", "consoleOutline", "largeConsole",
                                                     "lite",   "medium",  "large",          "tallThin"};
        for (int32_t slot = 0; slot < FontCount; ++slot)
            fonts_[slot] = makeRef<TestFont>(names[slot]);
        colors_[KyvTextColor] = ColorVector(0.9f, 0.8f, 0.1f);
        colors_[ConsoleGreenColor] = ColorVector(0.1f, 0.9f, 0.2f);
        colors_[ConsoleSelectColor] = ColorVector(1.0f, 0.3f, 0.3f);
    }
    WideString name() const override { return WideString("themedStyle"); }
    // Puts a font into the slot (the style file's fonts, for the text-fit tests).
    void setFont(FontSlot slot, Font* font) { fonts_[slot].reset(font); }
    void drawText(DrawContext&, Font* font, const ColorVector& colour, const Rect& rect, const WideString& text,
                  int32_t alignment, bool) override
    {
        texts.push_back(TextCall{font, colour, rect, narrow(text), alignment});
    }
    void drawSunkenPanel(DrawContext& context, const Rect& rect, bool fill) override
    {
        panels.push_back(Panel{"sunken", rect, fill});
        Style::drawSunkenPanel(context, rect, fill);
    }
    void drawRaisedPanel(DrawContext& context, const Rect& rect, bool fill) override
    {
        panels.push_back(Panel{"raised", rect, fill});
        Style::drawRaisedPanel(context, rect, fill);
    }

    std::vector<TextCall> texts;
    std::vector<Panel> panels;
};

// Writes down the widget events it receives.
class Recorder : public EventHandler {
public:
    void onButton(const ButtonPressEvent& e) { presses.push_back(e.source); }
    void onCheck(const CheckBoxChangeEvent& e) { checks.push_back(e.checked); }
    void onSlider(const SliderChangedEvent& e) { sliders.push_back(e.value); }
    void onWindow(const WindowEvent& e) { windows.push_back(e.source); }

    std::vector<WWindow*> presses;
    std::vector<bool> checks;
    std::vector<int32_t> sliders;
    std::vector<WWindow*> windows;
};

class ThemedFixture : public ::testing::Test {
protected:
    ThemedFixture()
    {
        static const bool started = [] {
            fileManager.setCreated(true);
            fileManager.create();
            imageFormatManager.create();
            imageFormatManager.setCreated(true);
            return true;
        }();
        (void)started;
        // Each case writes its own pictures: none may come from an earlier case's cache.
        imageProxyCache.clear();
        folder_ = fs::path(KYV_TEST_OUTPUT_DIR) / "scratch" / "themed" /
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        fileManager.setSearchPath(WideString::fromUtf8(folder_.c_str()));

        bed.app().setFrameMs(1);
        timeManager.setCreated(true);
        timeManager.create();
        setWidgetSoundPlayer([this](const WideString& s) { sounds.push_back(narrow(s)); });
        screen = new WWindow(&bed.manager(), Rect{0, 0, 800, 600});
        screen->setStyle(style.get());
    }
    ~ThemedFixture() override
    {
        setWidgetSoundPlayer(nullptr);
        timeManager.destroy();
        timeManager.setCreated(false);
    }

    // A solid w x h picture of one colour.
    static RefPtr<Image32> solid(int32_t width, int32_t height, Color32 colour)
    {
        RefPtr<Image32> image = makeRef<Image32>(Size{width, height});
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                image->setPixel(Point{x, y}, colour);
        return image;
    }

    // Writes a picture under the scratch folder as "<name>.zar".
    void writePicture(const std::string& name, Image& picture)
    {
        const fs::path path = folder_ / (name + ".zar");
        fs::create_directories(path.parent_path());
        RefPtr<File> file = fileManager.openNative(WideString::fromUtf8(path.c_str()), openWrite);
        ASSERT_TRUE(file);
        BOStream out(file.get(), true);
        ASSERT_TRUE(ImageZAR::constructFromImage(&picture, 0)->write(out));
    }
    void writeSolid(const std::string& name, int32_t width, int32_t height, Color32 colour = Color32::white)
    {
        writePicture(name, *solid(width, height, colour));
    }

    // Whether the next frame repaints anything of the window.
    bool repainted(const WWindow* w)
    {
        const Point at = w->getScreenPosition();
        const Rect area{at.x, at.y, at.x + w->width(), at.y + w->height()};
        bed.display().presented.clear();
        bed.frames(1);
        for (const Region& r : bed.display().presented) {
            Region part(r);
            part.intersectRect(area);
            if (!part.isEmpty())
                return true;
        }
        return false;
    }

    // Runs frames with every drawing operation written into a fresh log.
    std::shared_ptr<DrawLog> drawFrames(int32_t count = 1)
    {
        auto log = std::make_shared<DrawLog>();
        bed.display().recordInto(log);
        bed.frames(count);
        bed.display().recordInto(nullptr);
        return log;
    }

    // The style outlives the window tree of the bed.
    RefPtr<ThemedStyle> style = makeRef<ThemedStyle>();
    WindowTestBed bed;
    WWindow* screen = nullptr;
    Recorder rec;
    std::vector<std::string> sounds;
    fs::path folder_;
};

} // namespace themedtest
