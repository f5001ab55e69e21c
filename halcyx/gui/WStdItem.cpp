/*
 * Draws one list row from left to right: the icon, then the text beside it. Selection is shown by
 * the text colour and, for icons of the "zar" format, by a tint blended into the palette. A row
 * with its text hidden gets a rectangle around it instead. The setters repaint only on a real
 * change.
 */
#include "halcyx/gui/WStdItem.h"

#include "halcyx/image/Palette.h"
#include "halcyx/image/PixelFormat.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"

namespace halcyx {

// Forwards to the longer form with null user data, so both ways of building a row share one path.
WStdItem::WStdItem(const Point& size, Image* icon, const WideString& text, const EventCallback& selectCallback,
                   const EventCallback& activateCallback, bool showText, int32_t alignment, bool underline)
    : WStdItem(size, icon, text, nullptr, selectCallback, activateCallback, showText, alignment, underline)
{
}

WStdItem::WStdItem(const Point& size, Image* icon, const WideString& text, void* userData,
                   const EventCallback& selectCallback, const EventCallback& activateCallback, bool showText,
                   int32_t alignment, bool underline)
    : WListItem(size, selectCallback, activateCallback),
      userData_(userData),
      alignment_(alignment),
      underline_(underline),
      showText_(showText),
      icon_(icon)
{
    setText(text);
}

WStdItem::~WStdItem() = default;

void WStdItem::draw(DrawContext& context)
{
    Style* s = style();
    if (!s)
        return;
    const int32_t w = width();
    const int32_t h = height();
    Rect textRect{0, 1, w, h - 1};
    const bool selected = isSelected();
    if (Image* image = icon_.get()) {
        // Centres the icon with two pixels held back: a 16 pixel icon in a 20 pixel row lands at y
        // = 1.
        const int32_t y = (h - image->height() - 2) / 2;
        Palette* palette = image->palette();
        // The tint is kept in the image's palette, not in the row, so it is reset before each
        // draw. Otherwise a selected row's blend could carry over to the next draw with the same
        // palette.
        if (palette && image->format().name == WideString("zar")) {
            palette->resetColorAdjust();
            if (selected && showText_)
                palette->setBlendColor(s->consoleSelectColor(), 0.5f);
        }
        context.drawImage(*image, Point{2, y});
        textRect.left = image->width() + 4;
    }
    if (!showText_) {
        // With neither text nor icon, nothing is drawn, even when the row is selected.
        if (icon_ && selected)
            context.rect(Rect{0, 0, w, h}, s->consoleSelectColor().toColor32(), false);
        return;
    }
    // With a 16 pixel wide icon the text starts at 16 + 4 + 2 = 22; without an icon it starts at
    // 2.
    textRect.left += 2;
    s->drawText(context, s->normalFont(), selected ? s->consoleSelectColor() : s->consoleGreenColor(), textRect, text(),
                alignment_, underline_);
}

bool WStdItem::isTransparent() const
{
    return true;
}

void WStdItem::setAlignment(int32_t alignment)
{
    if (alignment_ == alignment)
        return;
    alignment_ = alignment;
    invalidate();
}

void WStdItem::setUnderline(bool underline)
{
    if (underline_ == underline)
        return;
    underline_ = underline;
    invalidate();
}

} // namespace halcyx
