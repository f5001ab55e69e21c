/*
 * Checks the key name table, the display text built from a key code and its modifier bits, and the
 * state update that turns presses and releases into modifier bits and typed characters. Most tests
 * walk a table of literal codes, so a shifted table entry shows up at once. The modifier test
 * instead carries one modifier word through a chain of calls, and each expectation there depends
 * on the calls before it.
 */
#include <gtest/gtest.h>

#include <string>

#include "halcyx/event/KeyCodes.h"

using namespace halcyx;

namespace {

TEST(KeyCodesTest, NameTableMatchesTheCodes)
{
    struct Case {
        int code;
        const char* name;
    };
    const Case cases[] = {
        {0, "null"},       {8, "back"},     {12, "caps"},      {15, "clear"},     {16, "lshift"},     {23, "rwin"},
        {31, "end"},       {32, "space"},   {33, "numlock"},   {34, ""},          {39, "apostrophe"}, {44, "comma"},
        {47, "slash"},     {48, "0"},       {57, "9"},         {58, ""},          {59, "semicolon"},  {60, ""},
        {61, "equals"},    {64, ""},        {65, "A"},         {83, "S"},         {90, "Z"},          {91, "lbracket"},
        {92, "backslash"}, {93, "bracket"}, {94, ""},          {96, "grave"},     {128, ""},          {129, "F1"},
        {140, "F12"},      {141, ""},       {143, ""},         {144, "numpad0"},  {153, "numpad9"},   {154, "decimal"},
        {155, "npenter"},  {156, "divide"}, {157, "multiply"}, {158, "subtract"}, {159, "add"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Compares text, not pointers. A null entry would not equal "", so codes without a name
        // must hold an empty string.
        EXPECT_STREQ(keyNameTable[c.code], c.name);
    }
    // The cases above pick out single codes; this sweep makes sure that no entry in between is
    // null.
    for (int i = 0; i < kKeyCodeCount; ++i)
        ASSERT_NE(keyNameTable[i], nullptr) << i;
}

// Both shift keys together give one marker, and the order is shift, ctrl, alt whichever sides are
// held. Code 0 is "null" in the table but adds no name here, so a modifier held alone gives just
// its marker.
TEST(KeyCodesTest, KeyNameMarkersThenName)
{
    struct Case {
        uint8_t code;
        KeyModifiers mods;
        const char16_t* text;
    };
    const Case cases[] = {
        {65, kModShift | kModLeftShift | kModRightShift | kModAlt | kModRightAlt, u"<shift><alt>A"},
        {83, kModCtrl | kModLeftCtrl, u"<ctrl>S"},
        {0, 0, u""},
        {0, kModLeftCtrl, u"<ctrl>"},
        {129, kModRightShift | kModRightCtrl | kModLeftAlt, u"<shift><ctrl><alt>F1"},
        {65, kModShift | kModCtrl | kModAlt, u"A"}, // only the left/right bits count
        {34, 0, u""},                               // unnamed code
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(keyName(c.code, c.mods), WideString(c.text));
    }
}

// Each side has its own bit beside a common one, and the common bit must last until both sides are
// up. A modifier key types nothing, hence the 0 returned.
TEST(KeyCodesTest, ModifierKeysKeepTheirBits)
{
    KeyModifiers m = 0;
    EXPECT_EQ(updateKeyState(16, true, m), 0);
    EXPECT_EQ(m, kModShift | kModLeftShift);
    EXPECT_EQ(keyStateTable[16], 1);
    updateKeyState(17, true, m);
    updateKeyState(16, false, m);
    // Left shift is up but right shift is still down, so kModShift stays; the next release clears
    // both bits.
    EXPECT_EQ(m, kModShift | kModRightShift);
    EXPECT_EQ(keyStateTable[16], 0);
    updateKeyState(17, false, m);
    EXPECT_EQ(m, 0);

    updateKeyState(19, true, m);
    updateKeyState(20, true, m);
    EXPECT_EQ(m, kModCtrl | kModRightCtrl | kModAlt | kModLeftAlt);
    updateKeyState(19, false, m);
    updateKeyState(20, false, m);
    updateKeyState(21, true, m);
    EXPECT_EQ(m, kModAlt | kModRightAlt);
    updateKeyState(21, false, m);
    EXPECT_EQ(m, 0);

    // Locks toggle on presses only; two presses restore the bit.
    updateKeyState(12, true, m);
    EXPECT_EQ(m, kModCapsLock);
    updateKeyState(12, false, m);
    EXPECT_EQ(m, kModCapsLock);
    updateKeyState(12, true, m);
    updateKeyState(12, false, m);
    EXPECT_EQ(m, 0);
    updateKeyState(33, true, m);
    EXPECT_EQ(m, kModNumLock);
}

// A 0 in the table stands for a key that types no character. The numpad keys give the same
// character with and without shift.
TEST(KeyCodesTest, TypedCharacters)
{
    struct Case {
        uint8_t code;
        uint8_t plain;
        uint8_t shifted;
    };
    const Case cases[] = {
        {32, ' ', ' '},  {65, 'a', 'A'},  {90, 'z', 'Z'},  {48, '0', ')'},  {49, '1', '!'},  {50, '2', '@'},
        {51, '3', '#'},  {52, '4', '$'},  {53, '5', '%'},  {54, '6', '^'},  {55, '7', '&'},  {56, '8', '*'},
        {57, '9', '('},  {39, '\'', '"'}, {44, ',', '<'},  {45, '-', '_'},  {46, '.', '>'},  {47, '/', '?'},
        {59, ';', ':'},  {61, '=', '+'},  {91, '[', '{'},  {92, '\\', '|'}, {93, ']', '}'},  {96, '`', '~'},
        {144, '0', '0'}, {153, '9', '9'}, {154, '.', '.'}, {156, '/', '/'}, {157, '*', '*'}, {158, '-', '-'},
        {159, '+', '+'}, {155, 0, 0},     {129, 0, 0},     {10, 0, 0},      {200, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        KeyModifiers m = kModCapsLock; // the lock bit does not change letters
        EXPECT_EQ(updateKeyState(c.code, true, m), c.plain);
        EXPECT_EQ(m, kModCapsLock);
        // Starts again from shift alone, so the lock bit of the first half cannot affect the
        // shifted result.
        m = kModShift | kModLeftShift;
        EXPECT_EQ(updateKeyState(c.code, true, m), c.shifted);
        EXPECT_EQ(m, kModShift | kModLeftShift);
    }
}

} // namespace
