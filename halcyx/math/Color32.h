#pragma once
// The 32-bit colour of all image code: bytes blue, green, red, alpha in
// memory, 0xAARRGGBB when read as a little-endian value. Palette entries and
// the colours of image files use the same layout.
#include <cstdint>

namespace halcyx {

struct Color32 {
    uint8_t b = 0; // blue
    uint8_t g = 0; // green
    uint8_t r = 0; // red
    uint8_t a = 0; // alpha

    // A colour from its channels, given as red, green, blue, alpha.
    static constexpr Color32 rgb(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) { return Color32{b, g, r, a}; }
    // A colour from its value 0xAARRGGBB.
    static constexpr Color32 fromValue(uint32_t v)
    {
        return Color32{static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                       static_cast<uint8_t>(v >> 24)};
    }
    // The value 0xAARRGGBB.
    constexpr uint32_t value() const
    {
        return static_cast<uint32_t>(b) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(r) << 16 |
            static_cast<uint32_t>(a) << 24;
    }
    // Grey level (54 red + 183 green + 19 blue) / 256.
    constexpr uint8_t greyLevel() const { return static_cast<uint8_t>((54 * r + 183 * g + 19 * b) >> 8); }
    // All four bytes equal.
    constexpr bool operator==(const Color32& c) const { return value() == c.value(); }

    // Named colours, all opaque.
    static const Color32 black;   // 0, 0, 0
    static const Color32 white;   // 255, 255, 255
    static const Color32 grey;    // 127, 127, 127
    static const Color32 red;     // 255, 0, 0
    static const Color32 green;   // 0, 255, 0
    static const Color32 blue;    // 0, 0, 255
    static const Color32 yellow;  // 255, 255, 0
    static const Color32 cyan;    // 0, 255, 255
    static const Color32 magenta; // 255, 0, 255
};

inline constexpr Color32 Color32::black = Color32::rgb(0, 0, 0);
inline constexpr Color32 Color32::white = Color32::rgb(255, 255, 255);
inline constexpr Color32 Color32::grey = Color32::rgb(127, 127, 127);
inline constexpr Color32 Color32::red = Color32::rgb(255, 0, 0);
inline constexpr Color32 Color32::green = Color32::rgb(0, 255, 0);
inline constexpr Color32 Color32::blue = Color32::rgb(0, 0, 255);
inline constexpr Color32 Color32::yellow = Color32::rgb(255, 255, 0);
inline constexpr Color32 Color32::cyan = Color32::rgb(0, 255, 255);
inline constexpr Color32 Color32::magenta = Color32::rgb(255, 0, 255);

// The colour that, blended over black with the given alpha, gives `colour`;
// may raise the alpha byte to the colour's largest channel.
Color32 removeAlphaBlack(Color32 colour, uint8_t& alpha);

} // namespace halcyx
