#pragma once
// Multi-line marked-up text: 16-bit text with inline tags (colours,
// justification, highlight, plain mode, tab width, images) laid out once,
// when appended, into lines no wider than the wrap width, with one font.
// Drawing walks the stored lines again from a scroll offset, starting each
// line from the colour and state flags saved with it.
//
// Tags: "<name>" or "<name:argument>"; "<<" is one "<", "~~" one "~", and
// "~x" draws x highlighted. Images named by "<img:name>" are relative
// content names; absolute names and names with ".." place nothing.
#include <cstdint>
#include <deque>
#include <optional>

#include "halcyx/math/ColorVector.h"
#include "halcyx/math/Point.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/string/WideString.h"

namespace halcyx {

class DrawContext;
class Font;
class Image;

// One laid-out line.
struct FormattedLine {
    WideString text;        // the characters as appended, tags and the ending newline included
    uint8_t height = 0;     // font height, raised by taller images
    uint16_t xOffset = 0;   // where the line starts, from its justification
    uint16_t width = 0;     // measured width, at most the wrap width
    uint16_t charCount = 0; // characters and images (a double-byte glyph counts 2)
    uint32_t colour = 0;    // packed colour when the line started
    uint32_t flags = 0;     // state flags when the line started (see FormattedText)
};

class FormattedText {
public:
    // Bits of the state flags.
    static constexpr uint32_t AfterNewline = 0x1;    // next append starts a new line
    static constexpr uint32_t LineGapMask = 0xFE;    // line gap in pixels, << 1
    static constexpr uint32_t TabWidthMask = 0xF00;  // tab width in spaces, << 8
    static constexpr uint32_t JustifyMask = 0x3000;  // 0 left, 1 right, 2 centre, 3 full, << 12
    static constexpr uint32_t ParagraphEnd = 0x4000; // the line does not end by wrapping
    static constexpr uint32_t Highlight = 0x8000;    // drawn in the highlight colour
    static constexpr uint32_t PlainMode = 0x10000;   // tags and "~" shown as text
    // The state flags after construction, a clear and the tag "default".
    static constexpr uint32_t InitialFlags = 0x4503;
    // Justifications.
    enum Justify : uint32_t { JustifyLeft = 0, JustifyRight = 1, JustifyCentre = 2, JustifyFull = 3 };
    // The highlight colour: yellow.
    static const ColorVector highlightColour;

    // Empty text: wrap width 20, no font, default colour opaque white.
    FormattedText();
    // Frees the lines; the font is not released.
    ~FormattedText();
    FormattedText(const FormattedText&) = delete;
    FormattedText& operator=(const FormattedText&) = delete;

    // Stores the font (not owned); lines already laid out keep their layout.
    void setFont(Font* font) { font_ = font; }
    Font* font() const { return font_; }
    // Lays the text out after what is there; returns the number of lines added.
    int32_t append(const char16_t* text, uint32_t length);
    int32_t append(const WideString& text) { return append(text.chars(), text.length()); }
    // At the start of a line: current and default colour become it; else appends "<col:%d>".
    void setColor(uint32_t packed);
    // No lines, height 0, initial state, extents reset.
    void clear();
    // Current colour = default colour; state flags = initial.
    void resetState();
    // Draws the lines inside a view of the height, starting scrollOffset pixels into the text.
    void draw(DrawContext& context, const Point& origin, int32_t scrollOffset, int32_t viewHeight);
    // Draws the lines [first, end) one below the other from the origin.
    void drawRange(DrawContext& context, const Point& origin, size_t first, size_t end);
    // Drops the oldest (newest) line and its height.
    void removeFirstLine();
    void removeLastLine();
    // Measures (context null) or draws one line from text; taken = characters
    // used, remaining goes down by them; false without a font.
    bool layoutLine(FormattedLine& line, const char16_t* text, uint32_t& taken, uint32_t& remaining,
                    DrawContext* context);
    // Reads the tag whose "<" is at text[pos] and applies it; true when consumed
    // (pos and remaining then move past it, for "img" only to its ">").
    bool parseTag(const char16_t* text, uint32_t& pos, uint32_t& remaining);

    // ---- State the owner reads and sets.
    const std::deque<FormattedLine>& lines() const { return lines_; }
    uint32_t lineCount() const { return static_cast<uint32_t>(lines_.size()); }
    int32_t totalHeight() const { return totalHeight_; }
    int32_t smallestLeft() const { return smallestLeft_; }
    int32_t largestRight() const { return largestRight_; }
    // Whether the text so far ends with a newline (state bit 0).
    bool endsWithNewline() const { return (flags_ & AfterNewline) != 0; }
    uint32_t flags() const { return flags_; }
    uint32_t currentColour() const { return colour_; }
    uint32_t wrapWidth() const { return wrapWidth_; }
    void setWrapWidth(uint32_t width) { wrapWidth_ = width; }
    uint32_t maxLines() const { return maxLines_; }
    void setMaxLines(uint32_t count) { maxLines_ = count; }
    uint32_t defaultColour() const { return defaultColour_; }
    void setDefaultColour(uint32_t packed) { defaultColour_ = packed; }

    // Whether a name from markup is a relative content name (no root, drive or "..").
    static bool isContentName(const WideString& name);
    // The text with every "<" and "~" doubled, so that it shows as it stands.
    static WideString escape(const WideString& text);

private:
    // The shared image of a markup name, or null.
    static RefPtr<Image> findImage(const WideString& name);
    // The line gap of a flags word.
    static int32_t lineGap(uint32_t flags) { return static_cast<int32_t>((flags & LineGapMask) >> 1); }

    // ---- The pieces of layoutLine (the source's outline tells the passes).
    struct LineWalk;
    struct Glyph;
    enum class Step { skip, endLine, place };
    // Starts measuring a line: the font's height, the colour and flags it starts with.
    void beginMeasure(FormattedLine& line, int32_t fontHeight) const;
    // Reads what is at the walk's position: a tag, "~", space, tab or line
    // end is taken here (skip, or endLine at a newline); place leaves a glyph.
    Step readControl(LineWalk& walk);
    // Measuring pass: adds the glyph; false, with the walk set back to the
    // break point, when it no longer fits the wrap width.
    bool measureGlyph(FormattedLine& line, LineWalk& walk, const Glyph& glyph);
    // Drawing pass: draws the glyph (or pending image) and moves the pen past it.
    void drawGlyph(const FormattedLine& line, LineWalk& walk, const Glyph& glyph, float spread, DrawContext& context);
    // Measuring pass: the line's width, count, paragraph end and offset; the text's extents.
    void finishMeasure(FormattedLine& line, int32_t x, uint32_t placed);
    // The extra room per character of a fully justified line, 0 for any other line.
    float fullJustifySpread(const FormattedLine& line) const;
    // Draws the lines [first, end) from the top, stopping below bottom when given.
    void drawLines(DrawContext& context, int32_t left, int32_t top, size_t first, size_t end,
                   std::optional<int32_t> bottom);

    std::deque<FormattedLine> lines_;
    uint32_t colour_;
    uint32_t flags_ = InitialFlags;
    int32_t smallestLeft_ = 10000;
    int32_t largestRight_ = -1;
    uint32_t maxLines_ = 0;
    uint32_t wrapWidth_ = 20;
    int32_t totalHeight_ = 0;
    bool measuring_ = false;
    uint32_t defaultColour_;
    int32_t drawX_ = 0;
    int32_t drawTop_ = 0;
    bool imagePending_ = false;
    WideString imageName_;
    Font* font_ = nullptr;
};

} // namespace halcyx
