#pragma once
// A fixed-width font and a draw context that writes down every string and
// image drawn, for the text layout and widget tests, and a marked-up text
// laid out with that font.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "halcyx/font/Font.h"
#include "halcyx/gui/FormattedText.h"
#include "halcyx/math/Color32.h"
#include "halcyx/render/DrawContext.h"

namespace guitest {
using namespace halcyx;

// Every character 6 pixels wide, lines 10 high (both configurable).
class SizedFont : public Font {
public:
    explicit SizedFont(int32_t advance = 6, int32_t height = 10, int32_t spaceAdvance = -1)
        : advance_(advance), height_(height), space_(spaceAdvance < 0 ? advance : spaceAdvance)
    {
    }
    Image* getImage() override { return nullptr; }
    int32_t getHeight() const override { return height_; }
    Size getCharSize(uint32_t code) override { return Size{code == ' ' ? space_ : advance_, height_}; }
    Size measureString(const WideString& text) override
    {
        int32_t w = 0;
        for (char16_t c : text)
            w += getCharSize(c).width;
        return Size{w, height_};
    }
    int32_t drawChar(Image&, const Point& at, uint32_t code, const Rect*) override
    {
        return at.x + getCharSize(code).width;
    }
    int32_t drawString(Image&, const Point& at, const WideString& text, const Rect*) override
    {
        return at.x + measureString(text).width;
    }
    void setColor(const ColorVector& colour) override { colour_ = colour; }
    ColorVector getColor() const override { return colour_; }
    WideString name() const override { return "fixed"; }
    WideString imagePath() const override { return ""; }

private:
    int32_t advance_;
    int32_t height_;
    int32_t space_;
    ColorVector colour_ = ColorVector::white;
};

struct DrawnText {
    std::u16string text;
    Point at;
    Color32 colour; // the font colour, back in bytes
};

// Writes down strings (with the font colour) and images; draws nothing.
class TextRecorder : public DrawContext {
public:
    TextRecorder() : DrawContext(nullptr, Region(), Point{0, 0}) {}
    DrawContext& drawString(const Point& p, Font& font, const WideString& text, const Rect* = nullptr) override
    {
        const ColorVector c = font.getColor();
        texts.push_back({std::u16string(text.begin(), text.end()), p, c.toColor32()});
        return *this;
    }
    DrawContext& drawImage(Image& source, const Point& at, const Rect* sourceRect = nullptr,
                           const Rect* = nullptr) override
    {
        images.push_back({&source, at, sourceRect ? *sourceRect : Rect{}});
        return *this;
    }
    DrawContext& rect(const Rect& r, const Color32& colour, bool filled, const Rect* = nullptr) override
    {
        rects.push_back({r, colour, filled});
        return *this;
    }
    DrawContext& tileImage(Image& source, const Rect& area) override
    {
        tiles.push_back({&source, Point{area.left, area.top}, area});
        return *this;
    }
    // All drawn characters, joined.
    std::u16string joined() const
    {
        std::u16string s;
        for (const auto& t : texts)
            s += t.text;
        return s;
    }

    struct DrawnImage {
        Image* image;
        Point at;
        Rect source;
    };
    struct DrawnRect {
        Rect r;
        Color32 colour;
        bool filled;
    };
    std::vector<DrawnText> texts;
    std::vector<DrawnImage> images;
    std::vector<DrawnImage> tiles;
    std::vector<DrawnRect> rects;
};

// An opaque packed colour.
constexpr uint32_t rgb(uint8_t r, uint8_t g, uint8_t b)
{
    return Color32::rgb(r, g, b).value();
}

// A marked-up text with the 6 x 10 font and a wrap width of 64: ten characters fit on a line.
class FormattedTextFixture : public ::testing::Test {
protected:
    FormattedTextFixture()
    {
        font_ = makeRef<SizedFont>();
        text_.setFont(font_.get());
        text_.setWrapWidth(64);
    }
    int32_t add(const char* s) { return text_.append(WideString(s)); }
    std::u16string lineText(size_t i) const
    {
        const WideString& t = text_.lines()[i].text;
        return std::u16string(t.begin(), t.end());
    }
    TextRecorder drawAll()
    {
        TextRecorder rec;
        text_.draw(rec, Point{0, 0}, 0, 10000);
        return rec;
    }

    RefPtr<SizedFont> font_;
    FormattedText text_;
};

} // namespace guitest
