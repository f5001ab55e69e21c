#pragma once
// A bitmap font: measures and draws text into images. Character codes below
// 256 come from the font's own glyphs; a pair of characters of 160 to 255
// forms one double-byte code (first x 256 + second), drawn from the shared
// double-byte glyphs. A render may park its own form of the font on it.
#include <cstdint>

#include "halcyx/math/ColorVector.h"
#include "halcyx/math/Point.h"
#include "halcyx/math/Rect.h"
#include "halcyx/math/Size.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/string/WideString.h"

namespace halcyx {

class Image;

// Whether the fonts write the strings they draw to the debugger output (off).
extern bool fontDebugOutput;

class Font : public Object {
public:
    // "Font".
    WideString className() const override;

    // The font's own picture, if it keeps one.
    virtual Image* getImage() = 0;
    // The line height in pixels.
    virtual int32_t getHeight() const = 0;
    // The advance and height of one character code.
    virtual Size getCharSize(uint32_t code) = 0;
    // The width and line height of a text.
    virtual Size measureString(const WideString& text) = 0;
    // Draws one character code at a point, cut to the clip (null: none);
    // returns the x of the next character.
    virtual int32_t drawChar(Image& target, const Point& at, uint32_t code, const Rect* clip) = 0;
    // Draws a text at a point, cut to the clip; returns the x after it.
    virtual int32_t drawString(Image& target, const Point& at, const WideString& text, const Rect* clip) = 0;
    // The colour the glyphs are multiplied by.
    virtual void setColor(const ColorVector& colour) = 0;
    virtual ColorVector getColor() const = 0;
    // The name the font was made under.
    virtual WideString name() const = 0;
    // The path of the font image.
    virtual WideString imagePath() const = 0;
    // The render's own form of the font (null here).
    virtual Object* getRenderData() const;
    // Parks a render's form of the font (not retained; nothing here).
    virtual void setRenderData(Object* data);
};

// The image's text primitive: the font draws the text at the point, cut to
// the clip (null: the whole image); returns the image.
Image& drawString(Image& image, const Point& at, Font& font, const WideString& text, const Rect* clip);

} // namespace halcyx
