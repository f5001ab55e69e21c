#pragma once
// What the tests of the world view's texts share: the window test bed (10 ms
// frames) with a view of 800 x 600 over the whole screen whose style's
// outlined console font is a test font of 15-pixel glyphs, 6 pixels a
// character (with the text's 1-pixel line gap, 16-pixel lines). The time
// manager runs, so that the lines' timers tick.
#include "halcyx/memory/RefCount.h"
#include "halcyx/time/TimeManager.h"
#include "halcyx/window/WWindow.h"
#include "tests/support/window/TestFont.h"
#include "tests/support/window/TestStyle.h"
#include "tests/support/window/WindowTestBed.h"

namespace textviewkit {

using namespace halcyx;

// The test style with the outlined console font set.
class OutlineStyle : public windowtest::TestStyle {
public:
    static constexpr int32_t GlyphHeight = 15;
    OutlineStyle() { fonts_[ConsoleOutlineFont] = makeRef<windowtest::TestFont>("consoleOutline", GlyphHeight); }

protected:
    ~OutlineStyle() override = default;
};

struct TextViewBed {
    TextViewBed()
    {
        bed.app().setFrameMs(10);
        timeManager.setCreated(true);
        timeManager.create();
        view = new WWindow(&bed.manager(), Rect{0, 0, 800, 600});
        view->setStyle(style.get());
    }

    RefPtr<OutlineStyle> style = makeRef<OutlineStyle>(); // outlives the windows
    ~TextViewBed()
    {
        timeManager.destroy();
        timeManager.setCreated(false);
    }

    windowtest::WindowTestBed bed;
    WWindow* view = nullptr; // the window tree owns it
};

} // namespace textviewkit
