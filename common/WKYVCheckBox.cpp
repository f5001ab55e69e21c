/*
 * Builds a check box that responds over its picture and its caption alike. Its width is the sum of
 * box picture, measured caption and two gaps, worked out in the constructor and again in setText.
 * A separate child label shows the caption.
 */
#include "common/WKYVCheckBox.h"

#include "common/WKYVLiteText.h"
#include "halcyx/font/Font.h"
#include "halcyx/style/Style.h"

namespace kyv {

using namespace halcyx;

namespace {
const char* const kUncheckedImage = "gui/btn/check_up";
const char* const kCheckedImage = "gui/btn/check_dn";
const char* const kSound = "sound/game/BUTN_CheckBox.wav";
constexpr int32_t kSpacing = 10;
} // namespace

WKYVCheckBox::WKYVCheckBox(WWindow* parent, Point position, EventCallback callback, const WideString& caption,
                           bool checked)
    : WImageCheckBox(parent, position, callback, WideString(kUncheckedImage), WideString(kCheckedImage), checked)
{
    const int32_t w0 = boxWidth();
    const int32_t pictureHeight = checkedImage() ? checkedImage()->height() : 0;
    // A 20 pixel box and a 50 pixel caption give 20 + 10 + 50 + 10 = 90; the label then covers x
    // 30 to 90.
    setSize(Point{w0 + kSpacing + captionWidth(caption) + kSpacing, pictureHeight});
    // Deleted with the children; the engine box's own label stays empty.
    captionLabel_ = new WKYVLiteText(this, Rect{w0 + kSpacing, 0, width(), height()}, caption, Style::AlignCenter);
    setCheckSound(WideString(kSound));
    setUncheckSound(WideString(kSound));
}

WKYVCheckBox::~WKYVCheckBox() = default;

int32_t WKYVCheckBox::boxWidth() const
{
    // The checked picture alone sets this width, whichever state is showing; without it the box
    // counts as 0 wide.
    return checkedImage() ? checkedImage()->width() : 0;
}

int32_t WKYVCheckBox::captionWidth(const WideString& text) const
{
    Style* s = style();
    Font* font = s ? s->liteFont() : nullptr;
    // Without a style or a lite font the caption measures 0, leaving just the box and the gaps.
    return font ? font->measureString(text).width : 0;
}

bool WKYVCheckBox::isTransparent() const
{
    return true;
}

bool WKYVCheckBox::hitTest(const Point& point) const
{
    // The right and bottom edges are exclusive: at a width of 90, x 89 hits and x 90 misses.
    return isVisible() && point.x >= 0 && point.x < width() && point.y >= 0 && point.y < height();
}

void WKYVCheckBox::setText(const WideString& text)
{
    WCheckBox::setText(text);
    const int32_t textWidth = captionWidth(text);
    // Text 80 wide beside a 20 pixel box gives 120 here and 90 for the label; the height stays as
    // built.
    setWidth(boxWidth() + textWidth + 2 * kSpacing);
    if (captionLabel_)
        captionLabel_->setWidth(textWidth + kSpacing);
}

} // namespace kyv
