#include "game/gui/ingame/WPauseWin.h"

#include "common/Language.h"
#include "common/WKYVLargeText.h"
#include "common/WKYVText.h"
#include "game/gui/ingame/WGameMain.h"
#include "halcyx/math/Rect.h"
#include "halcyx/style/Style.h"

namespace kyv {

namespace {

// Centred, as the themed labels count their alignments.
constexpr int32_t kCentred = 2;

// The gui text of the key, or the key itself when the table lacks it.
halcyx::WideString pauseText(const char* key)
{
    const halcyx::WideString k(key);
    const halcyx::WideString text = language.text(k);
    return text.isEmpty() ? k : text;
}

} // namespace

WPauseWin::WPauseWin(WGameMain* main)
    : WPicture(main, halcyx::Point{0, 0}, halcyx::WideString("gui/back/pause")), main_(main)
{
    const int32_t w = width();
    const int32_t h = height();
    new WKYVLargeText(this, halcyx::Rect{0, 11, w, 48}, pauseText("paused"), kCentred);
    auto* hint =
        new WKYVText(this, halcyx::Rect{0, 48, w, h - 10 > 48 ? h - 10 : 48}, pauseText("pressAnyKey"), kCentred);
    if (const halcyx::Style* s = style())
        hint->setColor(s->color(halcyx::Style::ButtonYellowColor));
    captureMouse();
}

WPauseWin::~WPauseWin() = default;

bool WPauseWin::onKeyPress(uint8_t /*keyCode*/, uint8_t /*character*/, halcyx::KeyModifiers /*modifiers*/)
{
    main_->setMode(0);
    return true;
}

uint8_t WPauseWin::onMouseRelease(const halcyx::Point& /*point*/, uint8_t /*button*/,
                                  halcyx::KeyModifiers /*modifiers*/)
{
    main_->setMode(0);
    return 1;
}

} // namespace kyv
