#pragma once
// A font for tests that lay text out: every character 6 pixels wide, lines
// of a chosen height (10 unless asked), and nothing drawn.
#include <cstdint>

#include "halcyx/font/Font.h"

namespace windowtest {

using namespace halcyx;

class TestFont : public Font {
public:
    static constexpr int32_t kAdvance = 6;

    // A font under the name with lines of the height.
    explicit TestFont(const char* name = "fixed", int32_t height = 10) : name_(name), height_(height) {}

    // No picture.
    Image* getImage() override { return nullptr; }
    // The chosen line height.
    int32_t getHeight() const override { return height_; }
    // 6 pixels wide, a line high.
    Size getCharSize(uint32_t) override { return Size{kAdvance, height_}; }
    // 6 pixels a character, a line high.
    Size measureString(const WideString& text) override
    {
        return Size{static_cast<int32_t>(text.length()) * kAdvance, height_};
    }
    // Draws nothing; the x after the character.
    int32_t drawChar(Image&, const Point& at, uint32_t, const Rect*) override { return at.x + kAdvance; }
    // Draws nothing; the x after the text.
    int32_t drawString(Image&, const Point& at, const WideString& text, const Rect*) override
    {
        return at.x + measureString(text).width;
    }
    // The colour is only kept.
    void setColor(const ColorVector& colour) override { colour_ = colour; }
    ColorVector getColor() const override { return colour_; }
    WideString name() const override { return WideString(name_); }
    // None.
    WideString imagePath() const override { return WideString(); }

private:
    const char* name_;
    int32_t height_;
    ColorVector colour_;
};

} // namespace windowtest
