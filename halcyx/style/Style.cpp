/*
 * Draws text, bevelled frames and filled areas from the colours, fonts and wallpaper that a
 * derived style fills in. Most frame operations cut their rectangle into one-pixel strips with
 * panelRects, pair the strips with colour slots and pass the list to drawAreas, which paints flat
 * colours or tiles the wallpaper. Text goes from drawText to drawStringAt, which shifts it by the
 * context's origin and draws it once per clip rectangle. The font's colour and the wallpaper
 * palette's blend are state kept outside the style, so both are set just before drawing.
 */
#include "halcyx/style/Style.h"

#include <algorithm>
#include <limits>

#include "halcyx/font/FontManager.h"
#include "halcyx/image/Palette.h"
#include "halcyx/render/DrawContext.h"

namespace halcyx {

namespace {

// Callers widen to 64 bits before adding, so a sum past the 32-bit range stops at its edge instead
// of wrapping: 2147483647 + 1 gives 2147483647.
int32_t saturate(int64_t v)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Draws a text with its top left at a point of the context, once for every
// rectangle of the context's clip region, in the font's current colour.
void drawStringAt(DrawContext& context, Font& font, const Point& at, const WideString& text)
{
    Image* target = context.target();
    if (target == nullptr)
        return;
    const Point origin = context.origin();
    // Text and clip rectangles are both relative to the context, so both take the same shift: (5,
    // 7) with origin (100, 50) lands at (105, 57) on the image.
    const Point onImage{saturate(int64_t{at.x} + origin.x), saturate(int64_t{at.y} + origin.y)};
    for (const Rect& r : context.region()) {
        const Rect clip{saturate(int64_t{r.left} + origin.x), saturate(int64_t{r.top} + origin.y),
                        saturate(int64_t{r.right} + origin.x), saturate(int64_t{r.bottom} + origin.y)};
        font.drawString(*target, onImage, text, &clip);
    }
}

// The sum of the advances of the characters.
int32_t advanceOf(Font& font, const WideString& word)
{
    int64_t width = 0;
    for (char16_t c : word)
        width += font.getCharSize(c).width;
    return saturate(width);
}

// The areas of a panel on (l, t, r, b), named by where they lie.
struct PanelRects {
    Rect fill;
    Rect outerTopLeft[2];
    Rect innerTopLeft[2];
    Rect outerBottomRight[2];
    Rect innerBottomRight[2];
};

// Cuts a two-pixel border into strips that meet without overlapping. For (0, 0, 10, 8) the fill is
// (2, 2, 8, 6), the outer left column (0, 0, 1, 7) and the outer right column (9, 0, 10, 8). The
// right column thus owns both right corners, and the bottom row owns the bottom left one. At a
// width or height of 4 the fill is empty.
PanelRects panelRects(const Rect& r)
{
    // Offsets stay inside the 32-bit range however far out the rectangle lies.
    auto x = [&](int32_t base, int32_t d) { return saturate(int64_t{base} + d); };
    const int32_t l = r.left;
    const int32_t t = r.top;
    const int32_t rr = r.right;
    const int32_t b = r.bottom;
    PanelRects p;
    p.fill = Rect{x(l, 2), x(t, 2), x(rr, -2), x(b, -2)};
    p.outerTopLeft[0] = Rect{l, t, x(l, 1), x(b, -1)};
    p.outerTopLeft[1] = Rect{x(l, 1), t, x(rr, -1), x(t, 1)};
    p.innerTopLeft[0] = Rect{x(l, 1), x(t, 1), x(l, 2), x(b, -2)};
    p.innerTopLeft[1] = Rect{x(l, 2), x(t, 1), x(rr, -2), x(t, 2)};
    p.outerBottomRight[0] = Rect{x(rr, -1), t, rr, b};
    p.outerBottomRight[1] = Rect{l, x(b, -1), x(rr, -1), b};
    p.innerBottomRight[0] = Rect{x(rr, -2), x(t, 1), x(rr, -1), x(b, -1)};
    p.innerBottomRight[1] = Rect{x(l, 1), x(b, -2), x(rr, -2), x(b, -1)};
    return p;
}

} // namespace

// The order must follow ColorSlot, because the constructor copies by position and colours are then
// looked up by slot. Channels written as bytes are divided by 255 to give 0..1.
const ColorVector Style::defaultColors[ColorCount] = {
    ColorVector(1.0f, 0.0f, 0.0f),                         // textTBD
    ColorVector(196 / 255.0f, 160 / 255.0f, 40 / 255.0f),  // buttonYellow
    ColorVector(230 / 255.0f, 200 / 255.0f, 75 / 255.0f),  // kyvText
    ColorVector(60 / 255.0f, 248 / 255.0f, 0.0f),          // consoleGreen
    ColorVector(252 / 255.0f, 252 / 255.0f, 124 / 255.0f), // consoleSelect
    ColorVector(128 / 255.0f, 128 / 255.0f, 128 / 255.0f), // panelLight
    ColorVector(64 / 255.0f, 64 / 255.0f, 64 / 255.0f),    // panelFace
    ColorVector(32 / 255.0f, 32 / 255.0f, 32 / 255.0f),    // panelShadow
    ColorVector(0.0f, 0.0f, 0.0f),                         // panelDkShadow
    ColorVector(60 / 255.0f, 248 / 255.0f, 0.0f),          // buttonText
    ColorVector(0.0f, 1.0f, 0.0f),                         // titlebarFill
    ColorVector(0.0f, 0.0f, 0.0f),                         // titlebarText
    ColorVector(0.0f, 0.0f, 0.0f),                         // windowFill
    ColorVector(196 / 255.0f, 196 / 255.0f, 196 / 255.0f), // windowText
    ColorVector(0.0f, 1.0f, 0.0f),                         // selectionFill
    ColorVector(0.0f, 0.0f, 0.0f),                         // selectionText
};

// The defaults go in first, so a derived style needs to overwrite just the colours it can read.
Style::Style()
{
    std::copy(std::begin(defaultColors), std::end(defaultColors), std::begin(colors_));
}

// The explicit resets fix the order as wallpaper, fonts, cursors; plain member destruction would
// release the cursors before the fonts.
Style::~Style()
{
    wallpaper_.reset();
    for (RefPtr<Font>& font : fonts_)
        font.reset();
    normalCursor_.reset();
    caretCursor_.reset();
    waitCursor_.reset();
}

WideString Style::className() const
{
    return WideString("Style");
}

Font* Style::findFont(const WideString& name) const
{
    for (Font* font : fontManager.fonts()) {
        if (font->name() == name)
            return font;
    }
    return nullptr;
}

// Values from WrapLeft to WrapCenter wrap from the top of the rectangle and ignore underline;
// other values, unknown ones included, give one vertically centred line. The rectangle only
// positions the text: clipping comes from the context's region alone.
void Style::drawText(DrawContext& context, Font* font, const ColorVector& colour, const Rect& rect,
                     const WideString& text, int32_t alignment, bool underline)
{
    if (font == nullptr)
        font = normalFont();
    if (font == nullptr)
        return;
    // The drawing calls below pass no colour, so it has to be set on the font first, and it stays
    // set after the return.
    font->setColor(colour);
    const int32_t fontHeight = font->getHeight();

    if (alignment < WrapLeft || alignment > WrapCenter) {
        const int32_t textWidth = font->measureString(text).width;
        // With left 10, width 100 and a text 60 wide, spare is 40: right alignment starts at 50,
        // centred at 30. A text wider than the rectangle makes spare negative and sticks out on
        // the left, or on both sides when centred.
        const int64_t spare = int64_t{rect.width()} - textWidth;
        int64_t x = rect.left;
        if (alignment == AlignRight)
            x += spare;
        else if (alignment == AlignCenter)
            x += spare / 2;
        const int64_t y = rect.top + (int64_t{rect.height()} - fontHeight) / 2;
        const Point at{saturate(x), saturate(y)};
        drawStringAt(context, *font, at, text);
        if (underline) {
            const int32_t lineY = saturate(int64_t{at.y} + fontHeight);
            context.line(Point{at.x, lineY}, Point{saturate(int64_t{at.x} + textWidth), lineY}, colour.toColor32());
        }
        return;
    }

    // Word wrap: each word is followed by one space, counted in the line's width.
    const int32_t spaceWidth = font->getCharSize(u' ').width;
    const int64_t boxWidth = rect.width();
    // Lines are a font height plus a quarter apart: height 12 gives a step of 15.
    const int64_t lineStep = fontHeight + fontHeight / 4;
    int64_t lineTop = rect.top;
    WideString line;
    int64_t lineWidth = 0;
    // Draws the line gathered so far. Its width includes the trailing space, so with a box of 100,
    // a word of 30 and a space of 4, right-aligned text starts at 66 and its letters end at 96.
    auto drawLine = [&]() {
        int64_t x = rect.left;
        if (alignment == WrapRight)
            x += boxWidth - lineWidth;
        else if (alignment == WrapCenter)
            x += (boxWidth - lineWidth) / 2;
        drawStringAt(context, *font, Point{saturate(x), saturate(lineTop)}, line);
    };

    const uint32_t length = text.length();
    uint32_t pos = 0;
    for (;;) {
        // Runs of blanks collapse into one break. Only the space character separates words; a tab
        // or newline stays part of its word.
        while (pos < length && text[pos] == u' ')
            ++pos;
        if (pos >= length)
            break;
        uint32_t end = pos;
        while (end < length && text[end] != u' ')
            ++end;
        const WideString word = text.substr(pos, end - pos);
        pos = end;
        const int64_t wordWidth = advanceOf(*font, word);
        // The trailing space is not tested. With a box of 100, a space of 4 and words of 40, two
        // words make 88; the third would reach 128, so the line is drawn and a new one starts at
        // 44. Words are never split.
        if (lineWidth + wordWidth > boxWidth) {
            drawLine();
            line = word + u' ';
            lineWidth = wordWidth + spaceWidth;
            lineTop += lineStep;
        } else {
            line += word;
            line += u' ';
            lineWidth += wordWidth + spaceWidth;
        }
    }
    // The loop draws a line only when the next word overflows it, so the last one is still waiting
    // here.
    drawLine();
}

// Later areas paint over earlier ones where they overlap. A wallpaper without a palette is tiled
// with no blend set here.
void Style::drawAreas(DrawContext& context, const PanelArea* areas, int32_t count)
{
    Image* paper = wallpaper_.get();
    Palette* palette = paper ? paper->palette() : nullptr;
    if (palette)
        palette->resetColorAdjust();
    for (int32_t i = 0; i < count; ++i) {
        const PanelArea& area = areas[i];
        const ColorVector& colour = colors_[area.color];
        // The blend must be set before the area's tiles are drawn, and again for each area, since
        // all of them share one palette.
        if (paper && palette)
            palette->setBlendColor(colour, wallpaperTint_);
        for (int32_t k = 0; k < area.count; ++k) {
            if (paper)
                context.tileImage(*paper, area.rects[k]);
            else
                context.rect(area.rects[k], colour.toColor32(), true);
        }
    }
}

void Style::drawSunkenPanel(DrawContext& context, const Rect& rect, bool fill)
{
    const PanelRects p = panelRects(rect);
    const PanelArea areas[] = {
        {{p.fill, {}}, 1, WindowFillColor},
        {{p.outerTopLeft[0], p.outerTopLeft[1]}, 2, PanelShadowColor},
        {{p.innerTopLeft[0], p.innerTopLeft[1]}, 2, PanelDkShadowColor},
        {{p.outerBottomRight[0], p.outerBottomRight[1]}, 2, PanelLightColor},
        {{p.innerBottomRight[0], p.innerBottomRight[1]}, 2, PanelFaceColor},
    };
    // Without fill the list starts at its second entry, so the fill must stay first and the counts
    // must match the array.
    drawAreas(context, fill ? areas : areas + 1, fill ? 5 : 4);
}

// The outer and inner strips swap shadow and light between the two sides, which makes the border
// read as a groove.
void Style::drawEtchedPanel(DrawContext& context, const Rect& rect, bool fill)
{
    const PanelRects p = panelRects(rect);
    const PanelArea areas[] = {
        {{p.fill, {}}, 1, PanelFaceColor},
        {{p.outerTopLeft[0], p.outerTopLeft[1]}, 2, PanelShadowColor},
        {{p.innerTopLeft[0], p.innerTopLeft[1]}, 2, PanelLightColor},
        {{p.outerBottomRight[0], p.outerBottomRight[1]}, 2, PanelLightColor},
        {{p.innerBottomRight[0], p.innerBottomRight[1]}, 2, PanelShadowColor},
    };
    drawAreas(context, fill ? areas : areas + 1, fill ? 5 : 4);
}

// The outer top left strips use the face colour, so the light edge appears one pixel inside the
// rectangle.
void Style::drawRaisedPanel(DrawContext& context, const Rect& rect, bool fill)
{
    const PanelRects p = panelRects(rect);
    const PanelArea areas[] = {
        {{p.fill, {}}, 1, PanelFaceColor},
        {{p.outerTopLeft[0], p.outerTopLeft[1]}, 2, PanelFaceColor},
        {{p.innerTopLeft[0], p.innerTopLeft[1]}, 2, PanelLightColor},
        {{p.outerBottomRight[0], p.outerBottomRight[1]}, 2, PanelDkShadowColor},
        {{p.innerBottomRight[0], p.innerBottomRight[1]}, 2, PanelShadowColor},
    };
    drawAreas(context, fill ? areas : areas + 1, fill ? 5 : 4);
}

void Style::drawRaisedButton(DrawContext& context, const Rect& rect, bool fill)
{
    const PanelRects p = panelRects(rect);
    // The face takes over the inner top left strips, which this frame does not list: (0, 0, 10, 8)
    // gives (1, 1, 8, 6), ending where the inner bottom right strips begin.
    const Rect face{saturate(int64_t{rect.left} + 1), saturate(int64_t{rect.top} + 1),
                    saturate(int64_t{rect.right} - 2), saturate(int64_t{rect.bottom} - 2)};
    const PanelArea areas[] = {
        {{face, {}}, 1, PanelFaceColor},
        {{p.outerTopLeft[0], p.outerTopLeft[1]}, 2, PanelLightColor},
        {{p.outerBottomRight[0], p.outerBottomRight[1]}, 2, PanelDkShadowColor},
        {{p.innerBottomRight[0], p.innerBottomRight[1]}, 2, PanelShadowColor},
    };
    drawAreas(context, fill ? areas : areas + 1, fill ? 4 : 3);
}

void Style::drawPressedButton(DrawContext& context, const Rect& rect, bool fill)
{
    const PanelRects p = panelRects(rect);
    // The border is one pixel on every side, so the face is inset by one all round: (0, 0, 10, 8)
    // gives (1, 1, 9, 7).
    const Rect face{saturate(int64_t{rect.left} + 1), saturate(int64_t{rect.top} + 1),
                    saturate(int64_t{rect.right} - 1), saturate(int64_t{rect.bottom} - 1)};
    if (wallpaper_) {
        const PanelArea areas[] = {
            {{face, {}}, 1, PanelFaceColor},
            {{p.outerTopLeft[0], p.outerTopLeft[1]}, 2, PanelDkShadowColor},
            {{p.outerBottomRight[0], p.outerBottomRight[1]}, 2, PanelDkShadowColor},
        };
        drawAreas(context, fill ? areas : areas + 1, fill ? 3 : 2);
        return;
    }
    // Without a wallpaper both border areas are one outline of the whole rectangle.
    if (fill)
        context.rect(face, colors_[PanelFaceColor].toColor32(), true);
    context.rect(rect, colors_[PanelDkShadowColor].toColor32(), false);
}

// Takes any colour, not just a slot of the style, so it sets the blend itself instead of using
// drawAreas. The palette reset comes before the test of fill and happens even when nothing is
// drawn.
void Style::fillArea(DrawContext& context, const Rect& rect, const ColorVector& colour, bool fill)
{
    Image* paper = wallpaper_.get();
    Palette* palette = paper ? paper->palette() : nullptr;
    if (palette)
        palette->resetColorAdjust();
    if (!fill)
        return;
    if (paper == nullptr) {
        context.rect(rect, colour.toColor32(), true);
        return;
    }
    if (palette)
        palette->setBlendColor(colour, wallpaperTint_);
    context.tileImage(*paper, rect);
}

} // namespace halcyx
