#pragma once
// Text against the boxes it is drawn in, with the fonts a real style file
// gives: the style file's eight fonts put into a test style, a text's drawn
// width, and a walk over a window tree that names every one-line label
// whose text is wider than its box.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "halcyx/font/Font.h"
#include "halcyx/gui/WText.h"
#include "halcyx/math/Rect.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/style/DefaultStyle.h"
#include "halcyx/window/WWindow.h"
#include "tests/support/window/TestStyle.h"

namespace windowtest {

// Reads the style file through the file manager (the folder holding it must
// be on the search path; the font manager and the image formats made) and
// puts its eight fonts into the test style's slots. Windows take their
// fonts when they are built: call it first.
inline void useStyleFileFonts(TestStyle& style)
{
    RefPtr<DefaultStyle> read = makeRef<DefaultStyle>();
    for (int32_t slot = 0; slot < Style::FontCount; ++slot) {
        const auto s = static_cast<Style::FontSlot>(slot);
        style.setFont(s, read->font(s));
    }
}

// The width the font draws the text in; 0 without a font.
inline int32_t drawnWidth(Font* font, const WideString& text)
{
    return font != nullptr ? font->measureString(text).width : 0;
}

// "<what> "<text>": <width> pixels in <room>", the line a test prints for a text that does not fit.
inline std::string overflowLine(const std::string& what, const WideString& text, int32_t width, int32_t room)
{
    return what + " \"" + text.toUtf8() + "\": " + std::to_string(width) + " pixels in " + std::to_string(room);
}

// The columns [first, second) the style's one-line text drawing covers when
// it draws the text in the box with the alignment.
inline std::pair<int32_t, int32_t> drawnColumns(Font* font, const WideString& text, const Rect& box, int32_t alignment)
{
    const int32_t width = drawnWidth(font, text);
    int32_t x = box.left;
    if (alignment == Style::AlignRight)
        x += box.width() - width;
    else if (alignment == Style::AlignCenter)
        x += (box.width() - width) / 2;
    return {x, x + width};
}

// The overflow line of a one-line label whose text is wider than the label; empty when it fits or wraps.
inline std::string labelOverflow(const WText& label)
{
    if (label.text().isEmpty() || (label.alignment() >= Style::WrapLeft && label.alignment() <= Style::WrapCenter))
        return std::string();
    Font* font = label.labelFont();
    if (font == nullptr && label.style() != nullptr)
        font = label.style()->normalFont();
    const int32_t width = drawnWidth(font, label.text());
    return width > label.width() ? overflowLine("label", label.text(), width, label.width()) : std::string();
}

// The overflow lines of every shown label under the window (itself included); none when all fit.
inline std::vector<std::string> labelsWiderThanTheirBoxes(WWindow& root)
{
    std::vector<std::string> wide;
    std::vector<WWindow*> open{&root};
    while (!open.empty()) {
        WWindow* window = open.back();
        open.pop_back();
        if (!window->isVisible() || window->isClosing())
            continue;
        for (WWindow* child = window->firstChild(); child != nullptr; child = child->nextSibling())
            open.push_back(child);
        if (auto* label = dynamic_cast<WText*>(window))
            if (std::string line = labelOverflow(*label); !line.empty())
                wide.push_back(line);
    }
    return wide;
}

} // namespace windowtest
