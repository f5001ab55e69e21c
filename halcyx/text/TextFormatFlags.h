#pragma once
// The format flags of Stream that the text streams test (the skip and
// unit-buffered bits live in Stream itself).
#include <cstdint>

namespace halcyx {

struct TextFormatFlags {
    static constexpr uint32_t LeftAdjust = 0x2; // padding after the text
    static constexpr uint32_t Internal = 0x8;   // padding between sign or base prefix and digits
    static constexpr uint32_t Decimal = 0x10;   // integer input in base 10
    static constexpr uint32_t Octal = 0x20;
    static constexpr uint32_t Hex = 0x40;
    static constexpr uint32_t ShowBase = 0x80;   // "0" for octal, "0x"/"0X" for hexadecimal
    static constexpr uint32_t ShowPoint = 0x100; // printf '#'
    static constexpr uint32_t UpperCase = 0x200; // hexadecimal digits and prefix, exponent letter
    static constexpr uint32_t ShowPlus = 0x400;  // '+' before positive numbers
    static constexpr uint32_t Scientific = 0x800;
    static constexpr uint32_t Fixed = 0x1000;
};

} // namespace halcyx
