/*
 * Adjusts float colours, converts them to bytes and moves them to and from text. Arithmetic may
 * push channels outside 0 to 1; normalizeRange brings them back while trying to keep the overall
 * brightness, whereas toColor32 simply cuts each channel off. The text reader reports errors
 * through the stream state alone, so callers must test the stream before using the colour.
 */
#include "halcyx/math/ColorVector.h"

#include <cstring>

#include "halcyx/text/TIStream.h"
#include "halcyx/text/TOStream.h"

namespace halcyx {

namespace {

float clampUnit(float c)
{
    if (c < 0.0f) {
        return 0.0f;
    }
    if (c > 1.0f) {
        return 1.0f;
    }
    return c;
}

uint8_t toByte(float c)
{
    float v = c * 255.0f;
    // The negated test matters: a comparison with not-a-number is false, so such a value lands
    // here and never reaches the cast.
    if (!(v > 0.0f)) {
        return 0; // also not a number
    }
    if (v >= 255.0f) {
        return 255;
    }
    return static_cast<uint8_t>(v);
}

// Reads one punctuation character (white space skipped before it); another
// character is put back and fails the stream.
void expect(TIStream& in, char wanted)
{
    char c = 0;
    in.readChar(c);
    // A character is judged only if it was really read; after an earlier failure nothing is put
    // back.
    if (in.good() && c != wanted) {
        in.unget(c);
        in.addState(Stream::Fail);
    }
}

} // namespace

ColorVector ColorVector::brighten(float f) const
{
    // Opposite values of f undo each other before clamping: 1 gives factor 2 and -1 gives 1/2. The
    // divisor is above 1 for negative f, so it can't be zero.
    float factor = f >= 0.0f ? 1.0f + f : 1.0f / (1.0f - f);
    return ColorVector(r * factor, g * factor, b * factor).normalizeRange();
}

ColorVector ColorVector::normalizeRange() const
{
    const float c[3] = {r, g, b};
    int n = 0;
    float over = 0.0f;
    float under = 0.0f;
    for (float v : c) {
        if (v > 1.0f) {
            ++n;
            over += v - 1.0f;
        }
    }
    for (float v : c) {
        if (v < 0.0f) {
            ++n;
            under += v;
        }
    }
    if (n == 0) {
        return *this;
    }
    // With all three channels out of range none is left to take up the excess, and 3 - n below
    // would be zero.
    if (n == 3) {
        return ColorVector(clampUnit(r), clampUnit(g), clampUnit(b));
    }
    // For (1.5, 0.5, 0.2) the excess 0.5 is split over two channels, giving (1, 0.75, 0.45) after
    // clamping.
    float share = (over + under) / static_cast<float>(3 - n);
    return ColorVector(clampUnit(r + share), clampUnit(g + share), clampUnit(b + share));
}

Color32 ColorVector::toColor32() const
{
    return Color32::rgb(toByte(r), toByte(g), toByte(b), 255);
}

TIStream& readColorVector(TIStream& in, ColorVector& colour)
{
    char word[12] = {};
    // The bracket stays in the stream because both branches expect it next. Twelve bytes just hold
    // "ColorVector" and its terminator.
    in.getLine(word, sizeof word, '(', false);
    if (std::strcmp(word, "ColorVector") == 0) {
        expect(in, '(');
        in.readFloat(colour.r);
        expect(in, ',');
        in.readFloat(colour.g);
        expect(in, ',');
        in.readFloat(colour.b);
        expect(in, ')');
    } else if (std::strcmp(word, "Color") == 0) {
        // An integer whose read failed counts as 0.
        int32_t r = 0;
        int32_t g = 0;
        int32_t b = 0;
        expect(in, '(');
        in.readInt(r);
        expect(in, ',');
        in.readInt(g);
        expect(in, ',');
        in.readInt(b);
        // Runs even after a failed read, so the caller's colour is overwritten in that case too.
        colour = ColorVector(static_cast<float>(r) * 0.003921569f, static_cast<float>(g) * 0.003921569f,
                             static_cast<float>(b) * 0.003921569f);
        expect(in, ')');
    } else {
        in.addState(Stream::Fail);
    }
    return in;
}

TOStream& writeColorVector(TOStream& out, const ColorVector& colour)
{
    out.writeText("ColorVector( ");
    out.writeDouble(colour.r);
    out.writeText(", ");
    out.writeDouble(colour.g);
    out.writeText(", ");
    out.writeDouble(colour.b);
    out.writeText(" )");
    return out;
}

} // namespace halcyx
