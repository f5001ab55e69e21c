#include "common/WKYVEditBox.h"

#include <algorithm>

#include "halcyx/font/Font.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"

namespace kyv {

using namespace halcyx;

WKYVEditBox::WKYVEditBox(WWindow* parent, const Rect& rect, const WideString& text, const EventCallback& changeCallback)
    : WEditBox(parent, rect, text, changeCallback)
{
}

WKYVEditBox::~WKYVEditBox() = default;

void WKYVEditBox::draw(DrawContext& context)
{
    drawThemed(*this, context, false, masked_);
}

bool WKYVEditBox::isTransparent() const
{
    return true;
}

void WKYVEditBox::drawThemed(WEditBox& box, DrawContext& context, bool darkBacking, bool masked)
{
    const int32_t w = box.width();
    const int32_t h = box.height();
    if (darkBacking)
        context.rect(Rect{0, 0, w, h}, Color32::rgb(0, 0, 0, 128), true);
    Style* s = box.style();
    if (!s)
        return;
    Font* font = box.font();
    // A masked box shows a star for every character and places everything by the stars.
    const int32_t length = static_cast<int32_t>(box.text().length());
    const WideString stars = masked ? WideString::WideStringFilled(static_cast<uint32_t>(length), u'*') : WideString();
    const WideString& text = masked ? stars : box.text();
    const ColorVector& green = s->consoleGreenColor();

    // Width of the characters from..to of the text.
    auto measure = [&](int32_t from, int32_t to) {
        from = std::clamp(from, 0, length);
        to = std::clamp(to, from, length);
        if (!font || from == to)
            return 0;
        return font->measureString(text.substr(static_cast<uint32_t>(from), static_cast<uint32_t>(to - from))).width;
    };

    // The scroll and caret of the stars: the caret kept inside the box.
    const int32_t caretOfText = masked ? 0 : box.caretX();
    int32_t scroll = box.scrollX();
    int32_t caretX = caretOfText;
    if (masked) {
        const int32_t starsToCaret = measure(0, box.caret());
        scroll = std::min(0, w - 2 - starsToCaret);
        caretX = scroll + starsToCaret;
    }

    if (box.caret() != box.anchor()) {
        const int32_t a = std::min(box.caret(), box.anchor());
        const int32_t b = std::max(box.caret(), box.anchor());
        // The highlight lies under the characters it marks.
        const int32_t x0 = scroll + measure(0, a);
        const int32_t x1 = x0 + measure(a, b);
        context.rect(Rect{x0, 0, x1, h}, (green * 0.25f).toColor32(), true);
    }

    if (font) {
        font->setColor(green);
        const Rect clip{0, 0, w, h};
        context.drawString(Point{scroll, (h - font->getHeight()) / 2}, *font, text, &clip);
    }

    if (box.isActive() && (box.editFlags() & WEditBox::kCaretShown) != 0) {
        const int32_t x = caretX;
        if (box.isInsertMode()) {
            // At the left edge the caret is widened so that it stays visible.
            const Rect caret = x == 0 ? Rect{-1, 0, 1, h} : Rect{x - 1, 0, x, h};
            context.rect(caret, Color32::rgb(0, 255, 0, 255), true);
        } else {
            // A translucent block over the character that typing will replace.
            const int32_t caretIndex = box.caret();
            const char16_t under = caretIndex < length ? text[static_cast<uint32_t>(caretIndex)] : u' ';
            const int32_t advance = font ? font->getCharSize(under).width : 0;
            context.rect(Rect{x - 1, 0, x - 1 + advance, h}, Color32::rgb(0, 255, 0, 128), true);
        }
    }
}

} // namespace kyv
