// The statistics sheet's ammunition line for a loaded variant the ammunition
// table has no short text for: the fixed forms give way to their GB2312 byte
// strings (one character a byte), three to nothing, any other form stays.
#include <string>

#include "game/widgets/WEntityStatDisplay.h"
#include "tests/game/widgets/EquipmentKit.h"

namespace gamewidgetstest {
namespace {

using kyv::WEntityStatDisplay;

class AmmoVariantFormTest : public EquipmentFixture {};

// The bytes, each widened to one character.
WideString bytes(std::initializer_list<uint8_t> list)
{
    WideString text;
    for (uint8_t b : list)
        text.appendFill(1, static_cast<char16_t>(b));
    return text;
}

TEST_F(AmmoVariantFormTest, TheSheetShowsTheFixedTextOfEachVariantForm)
{
    EquipItem* rifle = addOf<EquipItem>("rifle", "smallGuns");
    rifle->weapon = true;
    rifle->ammoType = WideString("5mm");
    rifle->loaded = 3;
    rifle->capacity = 9;
    actor->active = rifle->handle();
    auto* sheet = new WEntityStatDisplay(screen, Rect{217, 34, 365, 268});
    sheet->setEntity(actor->handle());

    struct Row {
        const char* variant;
        WideString shown;
    };
    const Row rows[] = {
        {"Depleted Uranuim", bytes({0xC6, 0xB6, 0xD3, 0xCB, 0xB5, 0xAF})},
        {"Ball", bytes({0xB1, 0xEA, 0xD7, 0xBC, 0xD0, 0xCD})},
        {"Armour Piercing", bytes({0xB4, 0xA9, 0xBC, 0xD7, 0xB5, 0xAF})},
        {"Jacketed Hollow Point", bytes({0xB5, 0xAF, 0xCD, 0xB7, 0xC4, 0xDA, 0xB0, 0xBC, 0xB5, 0xAF})},
        {"Full Metal Jacket", bytes({0xBD, 0xF0, 0xCA, 0xF4, 0xC8, 0xAB, 0xB0, 0xFC, 0xB5, 0xAF})},
        {"Explosive", WideString()},
        {"Large Explosive", WideString()},
        {"Composite", bytes({0xB8, 0xB4, 0xBA, 0xCF, 0xD0, 0xCD})},
        {"Non-Lethal", bytes({0xB7, 0xC7, 0xD6, 0xC2, 0xC3, 0xFC})},
        {"Flame", bytes({0xC5, 0xE7, 0xBB, 0xF0, 0xC6, 0xF7})},
        {"Refined", bytes({0xBE, 0xAB, 0xC1, 0xB6})},
        {"None", WideString()},
        // The table's own short text, and a form the list does not name.
        {"AP", WideString("AP")},
        {"Homemade", WideString("[Homemade]")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.variant);
        rifle->ammoVariant = WideString(row.variant);
        sheet->onUpdate();
        EXPECT_EQ(sheet->ammoText(), WideString("Ammo 3/9 ") + row.shown);
    }
}

} // namespace
} // namespace gamewidgetstest
