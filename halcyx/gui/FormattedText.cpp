// Formatted text: how it works.
//
// The tag language. Text is 16-bit characters with inline markup:
//   <name> or <name:argument>  a tag, applied where it stands and never shown;
//                              an unknown or malformed tag is shown as text
//   <<  one "<"      ~~  one "~"      ~x  x in the highlight colour
//   colours   <Cw> <Ck> <Cr> <Cg> <Cb> <Cc> <Cm> <Cy> <Co> <Fg> <Fy>, <rgb:r,g,b>,
//             <col:packed>, <C-> back to the default colour, <L[:f]>/<D[:f]>
//             lighter/darker
//   layout    <Jl> <Jr> <Jc> <Jj> justify left/right/centre/full,
//             <tabwidth:n> tab stops every n spaces
//   state     <b+>/<b-> highlight on/off, <p+>/<p-> plain mode (tags and "~"
//             shown as text until "<p->"), <default> colour and flags reset
//   pictures  <img:name> places a content image; its ">" stands for it
// The colour and the state flags (FormattedText.h) run on from one line to
// the next; each stored line keeps the colour and flags it started with.
//
// Two passes over the same characters, both in layoutLine:
//   measure (append, context null): the text is cut into lines no wider
//     than the wrap width. A line holding a space breaks before its last
//     run of spaces that fits, so that words stay whole; a line without one
//     (a word longer than the line, text without spaces) breaks before the
//     character that would not fit (a lone character too wide still takes
//     its own line); each line records
//     its height, width, character count, justification offset and the state
//     it started with. Appending to a line that did not end with a newline
//     lays that line out again together with the new text.
//   draw (draw, drawRange): each visible line is walked again from its saved
//     state; the same tags are read so the colours and flags change at the
//     same places, and every glyph or picture is drawn at the measured
//     offset (a fully justified line spreads its spare room between glyphs).
// readControl reads tags and control characters for both passes; what is
// left is a glyph, which measureGlyph or drawGlyph handles.
#include "halcyx/gui/FormattedText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "halcyx/font/Font.h"
#include "halcyx/image/Image.h"
#include "halcyx/math/Color32.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/render/DrawContext.h"

namespace halcyx {

const ColorVector FormattedText::highlightColour{1.0f, 1.0f, 0.0f};

namespace {

constexpr uint32_t opaque(uint8_t r, uint8_t g, uint8_t b)
{
    return Color32::rgb(r, g, b).value();
}

// The packed colour as the font takes it: red, green and blue / 255.
ColorVector fontColour(uint32_t packed)
{
    const Color32 c = Color32::fromValue(packed);
    constexpr float scale = 0.003921569f;
    return ColorVector(c.r * scale, c.g * scale, c.b * scale);
}

// The argument as 8-bit text for the number readers (other characters become '?').
std::string narrow(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text)
        out.push_back(c < 128 ? static_cast<char>(c) : '?');
    return out;
}

// A decimal number as a signed one would read it, 0 when none parses.
long long readSigned(const char* text, const char** end)
{
    char* stop = nullptr;
    long long value = std::strtoll(text, &stop, 10);
    if (stop == text)
        value = 0;
    if (end)
        *end = stop;
    return value;
}

bool isDoubleByte(char16_t c)
{
    return c > 159;
}

} // namespace

FormattedText::FormattedText() : colour_(opaque(255, 255, 255)), defaultColour_(opaque(255, 255, 255))
{
}

FormattedText::~FormattedText() = default;

WideString FormattedText::escape(const WideString& text)
{
    WideString escaped;
    for (uint32_t i = 0; i < text.length(); ++i) {
        const char16_t c = text[i];
        escaped += c;
        if (c == u'<' || c == u'~')
            escaped += c;
    }
    return escaped;
}

bool FormattedText::isContentName(const WideString& name)
{
    if (name.isEmpty())
        return false;
    const char16_t first = name[0];
    if (first == u'/' || first == u'\\')
        return false;
    uint32_t start = 0;
    for (uint32_t i = 0; i <= name.length(); ++i) {
        const char16_t c = i < name.length() ? name[i] : u'/';
        if (c == u':')
            return false; // drive letters and other roots
        if (c == u'/' || c == u'\\') {
            if (i - start == 2 && name[start] == u'.' && name[start + 1] == u'.')
                return false;
            start = i + 1;
        }
    }
    return true;
}

RefPtr<Image> FormattedText::findImage(const WideString& name)
{
    // Text from peers may carry markup: only relative names inside the content roots.
    if (!isContentName(name))
        return {};
    return imageProxyCache.getProxy(name, 0);
}

int32_t FormattedText::append(const char16_t* text, uint32_t length)
{
    if (!text || length == 0 || wrapWidth_ < 5)
        return 0;
    measuring_ = true;
    const size_t before = lines_.size();

    WideString work;
    bool continued = false;
    if (!(flags_ & AfterNewline) && !lines_.empty()) {
        const FormattedLine& last = lines_.back();
        work = last.text;
        work.appendText(text, length);
        colour_ = last.colour;
        flags_ = last.flags;
        continued = true;
    } else {
        work = WideString::fromChars(text, length);
    }

    uint32_t remaining = work.length();
    uint32_t offset = 0;
    while (remaining > 0) {
        int32_t oldHeight = 0;
        if (continued) {
            oldHeight = lines_.back().height + lineGap(flags_);
        } else {
            lines_.emplace_back();
        }
        FormattedLine& line = lines_.back();
        uint32_t taken = 0;
        const uint32_t before = remaining;
        if (!layoutLine(line, work.chars() + offset, taken, remaining, nullptr))
            break;
        if (taken == 0) {
            // Never reached: a line always takes a character. Keeps the loop finite regardless.
            taken = 1;
            remaining = before - 1;
        }
        totalHeight_ += line.height + lineGap(flags_) - oldHeight;
        line.text = work.substr(offset, taken);
        offset += taken;
        continued = false;
    }

    const int32_t added = static_cast<int32_t>(lines_.size() - before);
    if (maxLines_ > 0)
        while (lines_.size() > maxLines_)
            removeFirstLine();
    return added;
}

void FormattedText::setColor(uint32_t packed)
{
    if (flags_ & AfterNewline) {
        colour_ = packed;
        defaultColour_ = packed;
        return;
    }
    char tag[32];
    std::snprintf(tag, sizeof tag, "<col:%d>", static_cast<int32_t>(packed));
    append(WideString(tag));
}

void FormattedText::clear()
{
    totalHeight_ = 0;
    lines_.clear();
    resetState();
    smallestLeft_ = 10000;
    largestRight_ = -1;
}

void FormattedText::resetState()
{
    colour_ = defaultColour_;
    flags_ = InitialFlags;
}

void FormattedText::removeFirstLine()
{
    if (lines_.empty())
        return;
    totalHeight_ -= lines_.front().height + lineGap(lines_.front().flags);
    lines_.pop_front();
}

void FormattedText::removeLastLine()
{
    if (lines_.empty())
        return;
    totalHeight_ -= lines_.back().height + lineGap(lines_.back().flags);
    lines_.pop_back();
}

bool FormattedText::parseTag(const char16_t* text, uint32_t& pos, uint32_t& remaining)
{
    uint32_t close = 0;
    bool found = false;
    for (uint32_t i = 1; i < remaining; ++i)
        if (text[pos + i] == u'>') {
            close = i;
            found = true;
            break;
        }
    if (!found)
        return false;

    const std::u16string_view inner(text + pos + 1, close - 1);
    const size_t colon = inner.find(u':');
    const std::u16string_view name = colon == std::u16string_view::npos ? inner : inner.substr(0, colon);
    const std::u16string_view arg =
        colon == std::u16string_view::npos ? std::u16string_view() : inner.substr(colon + 1);
    const bool hasArg = !arg.empty();
    const std::string number = narrow(arg);

    auto setColour = [&](uint8_t r, uint8_t g, uint8_t b) { colour_ = opaque(r, g, b); };
    auto brighten = [&](float f) { colour_ = fontColour(colour_).brighten(f).toColor32().value(); };
    auto justify = [&](uint32_t j) { flags_ = (flags_ & ~JustifyMask) | (j << 12); };

    if (name == u"tabwidth") {
        if (!hasArg)
            return false;
        // Read as unsigned (negative numbers wrap to large ones), limited to 31, then 4 bits.
        char* stop = nullptr;
        unsigned long long value = std::strtoull(number.c_str(), &stop, 10);
        if (stop == number.c_str())
            value = 0;
        const uint32_t width = static_cast<uint32_t>(std::min<unsigned long long>(value, 31)) & 15;
        flags_ = (flags_ & ~TabWidthMask) | (width << 8);
    } else if (name == u"default") {
        colour_ = defaultColour_;
        flags_ = InitialFlags;
    } else if (name == u"L" || name == u"D") {
        float f = 0.25f;
        if (hasArg) {
            char* stop = nullptr;
            f = std::strtof(number.c_str(), &stop);
            if (stop == number.c_str())
                f = 0.0f;
        }
        brighten(name == u"L" ? f : -f);
    } else if (name == u"C-") {
        colour_ = defaultColour_;
    } else if (name == u"Fg") {
        setColour(60, 248, 0);
    } else if (name == u"Fy") {
        setColour(252, 252, 124);
    } else if (name == u"Cw") {
        setColour(255, 255, 255);
    } else if (name == u"Ck") {
        setColour(0, 0, 0);
    } else if (name == u"Cb") {
        setColour(0, 0, 255);
    } else if (name == u"Cg") {
        setColour(0, 255, 0);
    } else if (name == u"Cc") {
        setColour(0, 255, 255);
    } else if (name == u"Cr") {
        setColour(255, 0, 0);
    } else if (name == u"Cm") {
        setColour(255, 0, 255);
    } else if (name == u"Cy") {
        setColour(255, 255, 0);
    } else if (name == u"Co") {
        setColour(255, 127, 0);
    } else if (name == u"Jl") {
        justify(JustifyLeft);
    } else if (name == u"Jr") {
        justify(JustifyRight);
    } else if (name == u"Jc") {
        justify(JustifyCentre);
    } else if (name == u"Jj") {
        justify(JustifyFull);
    } else if (name == u"b+") {
        flags_ |= Highlight;
    } else if (name == u"b-") {
        flags_ &= ~Highlight;
    } else if (name == u"p+") {
        flags_ |= PlainMode;
    } else if (name == u"p-") {
        flags_ &= ~PlainMode;
    } else if (name == u"rgb") {
        if (!hasArg)
            return false;
        // "%d,%d,%d": the first number that does not parse, and all after it, count 0.
        int32_t parts[3] = {0, 0, 0};
        const char* at = number.c_str();
        for (int i = 0; i < 3; ++i) {
            const char* stop = nullptr;
            char* check = nullptr;
            std::strtoll(at, &check, 10);
            if (check == at)
                break;
            parts[i] = static_cast<int32_t>(readSigned(at, &stop));
            at = stop;
            if (i < 2) {
                if (*at != ',')
                    break;
                ++at;
            }
        }
        setColour(static_cast<uint8_t>(parts[0]), static_cast<uint8_t>(parts[1]), static_cast<uint8_t>(parts[2]));
    } else if (name == u"col") {
        if (!hasArg)
            return false;
        colour_ = static_cast<uint32_t>(readSigned(number.c_str(), nullptr));
    } else if (name == u"img") {
        if (!hasArg) {
            imagePending_ = false;
            return false;
        }
        imageName_ = WideString::fromChars(arg.data(), static_cast<uint32_t>(arg.size()));
        imagePending_ = true;
        pos += close;
        remaining -= close;
        return true;
    } else {
        return false;
    }
    pos += close + 1;
    remaining -= close + 1;
    return true;
}

// ---- Laying out one line: the walk over its characters.

// Where a walk over one line stands: the text, the position and pen, the
// characters placed so far, and what the character being read turned out to be.
struct FormattedText::LineWalk {
    const char16_t* text;
    uint32_t count; // characters available
    int32_t fontHeight;
    uint32_t pos = 0;           // next character to read
    int32_t x = 0;              // pen position from the line's start
    uint32_t placed = 0;        // characters and images placed (a double-byte glyph counts 2)
    bool skipSpaces = false;    // leading spaces of a continued line are dropped
    uint32_t breakPos = 0;      // where the line may break before the current character
    bool highlightMark = false; // the current character came as "~x"
    bool lastWasSpace = false;  // the last character placed was a space
    // Where the line breaks when a later character does not fit: before the
    // last run of spaces that follows something placed, with the state there.
    struct SpaceBreak {
        uint32_t pos = 0;
        int32_t x = 0;
        uint32_t placed = 0;
        uint32_t colour = 0;
        uint32_t flags = 0;
        uint8_t height = 0;
    };
    std::optional<SpaceBreak> spaceBreak{};
};

// The character (or pending image) a walk places next.
struct FormattedText::Glyph {
    char16_t ch;
    bool image;      // the ">" of an "<img:…>" tag stands for the image
    bool doubleByte; // two characters form one glyph
    uint32_t code;   // the font's code of the glyph
    uint32_t width;  // characters used: 1, or 2 for a double-byte glyph
};

void FormattedText::beginMeasure(FormattedLine& line, int32_t fontHeight) const
{
    line.height = static_cast<uint8_t>(std::clamp(fontHeight, 0, 255));
    line.width = 0;
    line.charCount = 0;
    line.colour = colour_;
    line.flags = flags_;
}

FormattedText::Step FormattedText::readControl(LineWalk& walk)
{
    const char16_t* text = walk.text;
    const uint32_t count = walk.count;
    uint32_t& pos = walk.pos;
    const char16_t c = text[pos];
    const bool plain = (flags_ & PlainMode) != 0;
    walk.breakPos = pos;
    walk.highlightMark = false;

    if (c == u'<') {
        if (!plain) {
            if (pos + 1 < count && text[pos + 1] == u'<') {
                ++pos; // the second "<" is placed
            } else {
                uint32_t tagPos = pos;
                uint32_t tagRemaining = count - pos;
                if (parseTag(text, tagPos, tagRemaining)) {
                    pos = tagPos;
                    if (!imagePending_ || text[pos] != u'>')
                        return Step::skip;
                    // The ">" stands for the image; the break point is the tag's "<".
                }
            }
        } else if (pos + 3 < count && text[pos + 1] == u'p' && text[pos + 2] == u'-' && text[pos + 3] == u'>') {
            flags_ &= ~PlainMode;
            pos += 4;
            return Step::skip;
        }
    } else if (c == u'~') {
        if (!plain && pos + 1 < count) {
            ++pos;
            walk.highlightMark = text[pos] != u'~';
        }
    } else if (c == u' ') {
        if (walk.skipSpaces) {
            ++pos;
            return Step::skip;
        }
    } else if (c == u'\t') {
        ++pos;
        if (plain)
            return Step::skip;
        const int32_t stop = font_->getCharSize(u' ').width * static_cast<int32_t>((flags_ & TabWidthMask) >> 8);
        if (((flags_ & JustifyMask) >> 12) == JustifyLeft) {
            // A stop width of 0 has no next stop: the tab then takes no room.
            if (stop > 0)
                walk.x = static_cast<int32_t>((static_cast<uint32_t>(walk.x) / static_cast<uint32_t>(stop) + 1) *
                                              static_cast<uint32_t>(stop));
        } else {
            walk.x += stop;
        }
        return Step::skip;
    } else if (c == u'\n') {
        ++pos;
        if (!plain)
            flags_ |= AfterNewline;
        return Step::endLine;
    } else if (c == u'\r') {
        ++pos;
        return Step::skip;
    }
    return Step::place;
}

bool FormattedText::measureGlyph(FormattedLine& line, LineWalk& walk, const Glyph& glyph)
{
    const int32_t breakX = walk.x;
    const uint32_t breakCount = walk.placed;
    const bool space = !glyph.image && glyph.ch == u' ';
    if (walk.placed == 0)
        line.flags = (line.flags & ~JustifyMask) | (flags_ & JustifyMask);
    if (space && !walk.lastWasSpace && walk.placed > 0) {
        // The tags read after this point are read again by the next line, so
        // the state they change is kept as it stands here.
        walk.spaceBreak = LineWalk::SpaceBreak{walk.breakPos, breakX, breakCount, colour_, flags_, line.height};
    }
    int32_t imageHeight = 0;
    if (glyph.image) {
        if (RefPtr<Image> picture = findImage(imageName_)) {
            walk.x += picture->width() + 1;
            imageHeight = picture->height();
        }
    } else {
        walk.x += font_->getCharSize(glyph.code).width;
    }
    if (walk.x >= static_cast<int32_t>(wrapWidth_)) {
        flags_ &= ~ParagraphEnd;
        imagePending_ = false;
        if (walk.spaceBreak && !(space && !walk.lastWasSpace)) {
            // A line holding a space breaks there, so that no word is cut;
            // a space that does not fit is itself the break.
            const LineWalk::SpaceBreak& at = *walk.spaceBreak;
            walk.pos = at.pos;
            walk.x = at.x;
            walk.placed = at.placed;
            colour_ = at.colour;
            flags_ = at.flags & ~ParagraphEnd;
            line.height = at.height;
        } else if (walk.breakPos == 0) {
            // Nothing else on the line: it takes the character anyway.
            walk.pos += glyph.width;
            walk.x = 0;
            walk.placed = 0;
        } else {
            walk.pos = walk.breakPos;
            walk.x = breakX;
            walk.placed = breakCount;
        }
        return false;
    }
    const int32_t h = glyph.image ? imageHeight : walk.fontHeight;
    line.height = static_cast<uint8_t>(std::clamp<int32_t>(std::max<int32_t>(line.height, h), 0, 255));
    imagePending_ = false;
    walk.lastWasSpace = space;
    return true;
}

void FormattedText::drawGlyph(const FormattedLine& line, LineWalk& walk, const Glyph& glyph, float spread,
                              DrawContext& context)
{
    int32_t& x = walk.x;
    if (walk.placed == 0 && ((line.flags & JustifyMask) >> 12) != JustifyFull)
        x += line.xOffset;
    if (spread > 0.0f && walk.placed >= 1)
        x += static_cast<int32_t>(std::floor(walk.placed * spread)) -
            static_cast<int32_t>(std::floor((walk.placed - 1) * spread));
    if (glyph.image) {
        if (RefPtr<Image> picture = findImage(imageName_)) {
            context.drawImage(*picture, Point{drawX_ + x, drawTop_ + line.height - picture->height()});
            x += picture->width() + 1;
        }
        imagePending_ = false;
    } else {
        const bool lit = walk.highlightMark || (flags_ & Highlight);
        font_->setColor(lit ? highlightColour : fontColour(colour_));
        const char16_t chars[2] = {glyph.ch, glyph.doubleByte ? walk.text[walk.pos + 1] : u'\0'};
        context.drawString(Point{drawX_ + x, drawTop_ + line.height - walk.fontHeight}, *font_,
                           WideString::fromChars(chars, glyph.width));
        x += font_->getCharSize(glyph.code).width;
    }
}

void FormattedText::finishMeasure(FormattedLine& line, int32_t x, uint32_t placed)
{
    line.charCount = static_cast<uint16_t>(placed);
    line.width = static_cast<uint16_t>(std::clamp<int32_t>(x, 0, static_cast<int32_t>(wrapWidth_)));
    line.flags = (line.flags & ~ParagraphEnd) | (flags_ & ParagraphEnd);
    const int32_t wrap = static_cast<int32_t>(wrapWidth_);
    switch ((line.flags & JustifyMask) >> 12) {
    case JustifyRight:
        line.xOffset = static_cast<uint16_t>(wrap - line.width);
        break;
    case JustifyCentre:
        line.xOffset = static_cast<uint16_t>((wrap - line.width) / 2);
        break;
    default:
        line.xOffset = 0;
        break;
    }
    smallestLeft_ = std::min<int32_t>(smallestLeft_, line.xOffset);
    const int32_t right = ((line.flags & JustifyMask) >> 12) == JustifyFull ? wrap : line.xOffset + line.width;
    largestRight_ = std::max(largestRight_, right);
}

float FormattedText::fullJustifySpread(const FormattedLine& line) const
{
    if (((line.flags & JustifyMask) >> 12) == JustifyFull && line.charCount >= 2 && !(line.flags & ParagraphEnd) &&
        wrapWidth_ > line.width)
        return static_cast<float>(wrapWidth_ - line.width) / static_cast<float>(line.charCount - 1);
    return 0.0f;
}

bool FormattedText::layoutLine(FormattedLine& line, const char16_t* text, uint32_t& taken, uint32_t& remaining,
                               DrawContext* context)
{
    if (!font_)
        return false;
    const bool measuring = context == nullptr;
    LineWalk walk{text, remaining, font_->getHeight()};
    walk.skipSpaces = !(flags_ & AfterNewline);
    if (measuring)
        beginMeasure(line, walk.fontHeight);
    flags_ = (flags_ & ~AfterNewline) | ParagraphEnd;
    // Drawing a fully justified line spreads the room left over between its characters.
    const float spread = measuring ? 0.0f : fullJustifySpread(line);

    while (walk.pos < walk.count) {
        const Step step = readControl(walk);
        if (step == Step::skip)
            continue;
        if (step == Step::endLine)
            break;

        // Place the character at pos (or the pending image its ">" stands for).
        Glyph glyph;
        glyph.ch = text[walk.pos];
        glyph.image = imagePending_;
        glyph.doubleByte =
            !glyph.image && isDoubleByte(glyph.ch) && walk.pos + 1 < walk.count && isDoubleByte(text[walk.pos + 1]);
        glyph.code = glyph.doubleByte ? static_cast<uint32_t>(glyph.ch) * 256 + text[walk.pos + 1] : glyph.ch;
        glyph.width = glyph.doubleByte ? 2 : 1;

        if (measuring) {
            if (!measureGlyph(line, walk, glyph))
                break; // the line is full
        } else {
            drawGlyph(line, walk, glyph, spread, *context);
        }
        walk.skipSpaces = false;
        walk.pos += glyph.width;
        walk.placed += glyph.width;
    }

    taken = walk.pos;
    if (measuring)
        finishMeasure(line, walk.x, walk.placed);
    remaining -= taken;
    return true;
}

void FormattedText::draw(DrawContext& context, const Point& origin, int32_t scrollOffset, int32_t viewHeight)
{
    if (lines_.empty() || wrapWidth_ < 5)
        return;
    int32_t sum = 0;
    size_t first = 0;
    bool found = false;
    for (; first < lines_.size(); ++first) {
        sum += lines_[first].height + lineGap(lines_[first].flags);
        if (sum >= scrollOffset) {
            found = true;
            break;
        }
    }
    if (!found)
        return;
    const int32_t top = origin.y + (sum - lines_[first].height - scrollOffset);
    drawLines(context, origin.x, top, first, lines_.size(), origin.y + viewHeight);
}

void FormattedText::drawRange(DrawContext& context, const Point& origin, size_t first, size_t end)
{
    drawLines(context, origin.x, origin.y, first, std::min(end, lines_.size()), std::nullopt);
}

void FormattedText::drawLines(DrawContext& context, int32_t left, int32_t top, size_t first, size_t end,
                              std::optional<int32_t> bottom)
{
    measuring_ = false;
    // Each line starts from the colour and flags saved with it; the text's
    // own state is put back afterwards.
    const uint32_t savedColour = colour_;
    const uint32_t savedFlags = flags_;
    const bool savedPending = imagePending_;
    drawX_ = left;
    for (size_t i = first; i < end; ++i) {
        FormattedLine& line = lines_[i];
        colour_ = line.colour;
        flags_ = line.flags;
        drawTop_ = top;
        uint32_t taken = 0;
        uint32_t remaining = line.text.length();
        if (!layoutLine(line, line.text.chars(), taken, remaining, &context))
            break;
        top += line.height + lineGap(flags_);
        if (bottom && top >= *bottom)
            break;
    }
    colour_ = savedColour;
    flags_ = savedFlags;
    imagePending_ = savedPending;
}

} // namespace halcyx
