#pragma once
// Text against the boxes it is drawn in, with the fonts a real style file
// gives: the style file's eight fonts put into a test style, a text's drawn
// width, and a walk over a window tree that names every one-line label and
// every plain button whose text is wider than its box, and every plain check
// box whose caption does not stand beside its tick within the box.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "halcyx/font/Font.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WCheckBox.h"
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
// fonts when they are built: call it first. The fonts keep a glyph cache in
// the first "user" folder of the search path: a test puts a scratch folder
// holding one ahead of the built content (see scratchUserFolder).
template <class S = TestStyle> void useStyleFileFonts(S& style)
{
    RefPtr<DefaultStyle> read = makeRef<DefaultStyle>();
    for (int32_t slot = 0; slot < Style::FontCount; ++slot) {
        const auto s = static_cast<Style::FontSlot>(slot);
        style.setFont(s, read->font(s));
    }
}

// Makes the scratch folder's "user" folder, so that what the fonts cache
// goes there and not into the built content behind it; returns the scratch folder.
inline const std::filesystem::path& scratchUserFolder(const std::filesystem::path& scratch)
{
    std::filesystem::create_directories(scratch / "user");
    return scratch;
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
// it draws a text of the width in the box with the alignment.
inline std::pair<int32_t, int32_t> columnsOf(int32_t width, const Rect& box, int32_t alignment)
{
    int32_t x = box.left;
    if (alignment == Style::AlignRight)
        x += box.width() - width;
    else if (alignment == Style::AlignCenter)
        x += (box.width() - width) / 2;
    return {x, x + width};
}

// The same for the text drawn in the font.
inline std::pair<int32_t, int32_t> drawnColumns(Font* font, const WideString& text, const Rect& box, int32_t alignment)
{
    return columnsOf(drawnWidth(font, text), box, alignment);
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

// The caption a button draws: a "~" marks the next letter as the hot key and is not drawn ("~~" draws one).
inline WideString buttonCaption(const WideString& caption)
{
    WideString shown;
    for (uint32_t i = 0; i < caption.length(); ++i) {
        if (caption[i] == u'~') {
            if (i + 1 >= caption.length())
                continue;
            ++i;
        }
        const char16_t c = caption[i];
        shown.append(WideString::fromChars(&c, 1));
    }
    return shown;
}

// The overflow line of a plain button (not one of the picture buttons, whose
// screens place their words themselves) whose caption is wider than the button.
inline std::string buttonOverflow(const WButton& button)
{
    if (typeid(button) != typeid(WButton) || button.text().isEmpty())
        return std::string();
    const WideString caption = buttonCaption(button.text());
    Font* font = button.captionFont();
    if (font == nullptr && button.style() != nullptr)
        font = button.style()->normalFont();
    const int32_t width = drawnWidth(font, caption);
    return width > button.width() ? overflowLine("button", caption, width, button.width()) : std::string();
}

// The first column right of the tick a plain check box draws when checked (its lines reach column 15).
constexpr int32_t kCheckTickEnd = 16;

// The overflow line of a plain check box (the picture boxes and the tabs draw
// no tick) whose caption, drawn as its label draws it, reaches into the tick
// or out of the box; the room is the widest text that would stand clear.
inline std::string checkBoxOverflow(const WCheckBox& box)
{
    const WText* label = box.captionLabel();
    if (typeid(box) != typeid(WCheckBox) || label == nullptr || !label->isVisible() || label->text().isEmpty())
        return std::string();
    Font* font = label->labelFont();
    if (font == nullptr && label->style() != nullptr)
        font = label->style()->normalFont();
    const Rect& place = label->rect();
    auto clear = [&](int32_t width) {
        const auto [first, last] = columnsOf(width, place, label->alignment());
        return first >= kCheckTickEnd && last <= box.width();
    };
    const int32_t width = drawnWidth(font, label->text());
    if (clear(width))
        return std::string();
    int32_t room = std::max(0, std::min(width, place.width()));
    while (room > 0 && !clear(room))
        --room;
    return overflowLine("check box", label->text(), width, room);
}

// Calls the visitor for the window and every shown window under it, parents first.
inline void forEachShownWindow(WWindow& root, const std::function<void(WWindow&)>& visit)
{
    if (!root.isVisible() || root.isClosing())
        return;
    visit(root);
    for (WWindow* child = root.firstChild(); child != nullptr; child = child->nextSibling())
        forEachShownWindow(*child, visit);
}

// The overflow lines of every shown label, plain button and plain check box
// under the window (itself included); none when all fit.
inline std::vector<std::string> labelsWiderThanTheirBoxes(WWindow& root)
{
    std::vector<std::string> wide;
    forEachShownWindow(root, [&wide](WWindow& window) {
        std::string line;
        auto* box = dynamic_cast<WCheckBox*>(window.parent());
        if (box != nullptr && box->captionLabel() == &window && typeid(*box) == typeid(WCheckBox))
            return; // measured with its box
        if (auto* check = dynamic_cast<WCheckBox*>(&window))
            line = checkBoxOverflow(*check);
        else if (auto* label = dynamic_cast<WText*>(&window))
            line = labelOverflow(*label);
        else if (auto* button = dynamic_cast<WButton*>(&window))
            line = buttonOverflow(*button);
        if (!line.empty())
            wide.push_back(line);
    });
    return wide;
}

// ""<text>": <height> pixels high for a <font height>-pixel font" for every shown one-line label under the window
// (itself included) lower than its font: the label cuts its letters (the parts below the line first).
inline std::vector<std::string> labelsLowerThanTheirFonts(WWindow& root)
{
    std::vector<std::string> low;
    forEachShownWindow(root, [&low](WWindow& window) {
        auto* label = dynamic_cast<WText*>(&window);
        if (label == nullptr || label->text().isEmpty() ||
            (label->alignment() >= Style::WrapLeft && label->alignment() <= Style::WrapCenter))
            return;
        Font* font = label->labelFont();
        if (font == nullptr && label->style() != nullptr)
            font = label->style()->normalFont();
        if (font != nullptr && label->height() < font->getHeight())
            low.push_back("\"" + label->text().toUtf8() + "\": " + std::to_string(label->height()) +
                          " pixels high for a " + std::to_string(font->getHeight()) + "-pixel font");
    });
    return low;
}

// The lines found that are not among the known ones and the known ones not
// found, each on its own line after a heading; empty when both agree.
inline std::string differences(std::vector<std::string> found, std::vector<std::string> known)
{
    std::sort(found.begin(), found.end());
    std::sort(known.begin(), known.end());
    std::vector<std::string> extra;
    std::vector<std::string> missing;
    std::set_difference(found.begin(), found.end(), known.begin(), known.end(), std::back_inserter(extra));
    std::set_difference(known.begin(), known.end(), found.begin(), found.end(), std::back_inserter(missing));
    std::string out;
    for (const auto& [heading, lines] : {std::pair{"does not fit:", &extra}, std::pair{"now fits or is gone:", &missing}}) {
        if (lines->empty())
            continue;
        out += heading;
        for (const std::string& line : *lines)
            out += "\n  " + line;
        out += "\n";
    }
    return out;
}

} // namespace windowtest
