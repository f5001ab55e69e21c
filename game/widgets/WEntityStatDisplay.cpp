/*
 * Each update reads the actor's numbers, name, active item and ammunition line afresh, compares
 * them with the kept copies, and asks for a repaint when one differs. Drawing takes its values
 * from those copies alone, so what is painted belongs to the last update and not to the actor's
 * state at paint time. Labels come from the language tables while drawing. Ammunition variants
 * take a detour: a missing table text first becomes a bracketed form, which a fixed list may then
 * replace.
 */
#include "game/widgets/WEntityStatDisplay.h"

#include "common/Language.h"
#include "game/core/ActorStatus.h"
#include "game/core/Attributes.h"
#include "game/core/WeaponMode.h"
#include "game/entity/Entity.h"
#include "game/widgets/WEntityDisplay.h"
#include "game/world/EntityNames.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"
#include "halcyx/text/Dictionary.h"

namespace kyv {

using halcyx::Point;
using halcyx::Rect;
using halcyx::WideString;

namespace {

// The fallback forms of the ammunition variants that are replaced, and their
// replacements: GB2312 byte strings, each byte one character, which the font's
// double-byte path draws (an empty string: the form shows as an empty text).
struct VariantForm {
    // Compared as a whole string with the label, so it matches only when it is spelled exactly
    // like the variant key between brackets.
    const char* fallback;
    const char* bytes;
};
// ammoVariantText takes the first match. A variant without a row here keeps its bracketed form on
// screen.
constexpr VariantForm kVariantForms[] = {
    {"[Depleted Uranuim]", "\xC6\xB6\xD3\xCB\xB5\xAF"},
    {"[Ball]", "\xB1\xEA\xD7\xBC\xD0\xCD"},
    {"[Armour Piercing]", "\xB4\xA9\xBC\xD7\xB5\xAF"},
    {"[Jacketed Hollow Point]", "\xB5\xAF\xCD\xB7\xC4\xDA\xB0\xBC\xB5\xAF"},
    {"[Full Metal Jacket]", "\xBD\xF0\xCA\xF4\xC8\xAB\xB0\xFC\xB5\xAF"},
    {"[Explosive]", ""},
    {"[Large Explosive]", ""},
    {"[Composite]", "\xB8\xB4\xBA\xCF\xD0\xCD"},
    {"[Non-Lethal]", "\xB7\xC7\xD6\xC2\xC3\xFC"},
    {"[Flame]", "\xC5\xE7\xBB\xF0\xC6\xF7"},
    {"[Refined]", "\xBE\xAB\xC1\xB6"},
    {"[None]", ""},
};

// The bytes, each widened to one 16-bit character.
WideString widenedBytes(const char* bytes)
{
    WideString text;
    // The step through unsigned char stops sign extension where char is signed: byte 0xC6 becomes
    // 0x00C6, not 0xFFC6. The loop ends at the first zero byte.
    for (const char* at = bytes; *at != '\0'; ++at)
        text.appendFill(1, static_cast<char16_t>(static_cast<unsigned char>(*at)));
    return text;
}

// The order is that of Sheet::stats, because draw pairs label i with value i.
const char* const kStatKeys[] = {"strength", "perception", "endurance", "charisma", "intelligence", "agility", "luck"};

WideString gui(const char* key)
{
    return language.guiText().get(WideString(key));
}

WideString rulesText(const WideString& key)
{
    return language.rules().get(key);
}

// Callers with a single "%d" pass 0 for b, which such a format does not use.
WideString number(const char16_t* format, int32_t a, int32_t b)
{
    WideString text;
    text.formatInto(format, static_cast<int>(a), static_cast<int>(b));
    return text;
}

} // namespace

// An entry whose text is empty counts as absent. With prefix "short_" and key "Ball" the lookup is
// "short_Ball"; if that gives nothing, the result is "[Ball]".
WideString ammoLabel(const halcyx::Dictionary& table, const WideString& prefix, const WideString& key)
{
    if (key.isEmpty())
        return WideString();
    const WideString value = table.get(prefix + key);
    if (!value.isEmpty())
        return value;
    return WideString("[") + key + WideString("]");
}

// The replacement looks at the label, not at the variant, so a real table text normally wins.
// "Flame" without a "short_Flame" text becomes "[Flame]", which is found in the list and replaced
// by its widened bytes.
WideString ammoVariantText(const WideString& variant)
{
    const WideString label = ammoLabel(language.ammo(), WideString("short_"), variant);
    for (const VariantForm& form : kVariantForms)
        if (label.compare(WideString(form.fallback)) == 0)
            return widenedBytes(form.bytes);
    return label;
}

WEntityStatDisplay::WEntityStatDisplay(halcyx::WWindow* parent, const Rect& rect) : WWindow(parent, rect)
{
    // The figure starts at the line under the name and ends left of the statistics, whose labels
    // begin at x 99.
    figure_ = new WEntityDisplay(this, Rect{0, 14, 93, 107}, true);
}

WEntityStatDisplay::~WEntityStatDisplay() = default;

bool WEntityStatDisplay::isTransparent() const
{
    return true;
}

// The entity must supply attributes and a status. Without a valid active item the item fields keep
// their zeros, so two readings of an unarmed actor compare equal.
WEntityStatDisplay::Sheet WEntityStatDisplay::readSheet(Entity& actor)
{
    Sheet sheet;
    const Attributes* attributes = actor.getAttributes();
    for (size_t i = 0; i < sheet.stats.size(); ++i)
        sheet.stats[i] = attributes->stats.value(static_cast<int32_t>(i));
    sheet.maxHitPoints = attributes->derived.value(Derived::MaxHitPoints);
    sheet.armourClass = attributes->derived.value(Derived::ArmorClass);
    // Relies on the twelve derived values following each other from NormalThresh on, in the order
    // of Sheet::damage: entry i + 6 is the resistance to the kind whose threshold is entry i.
    for (int32_t i = 0; i < 12; ++i)
        sheet.damage[static_cast<size_t>(i)] = attributes->derived.value(Derived::NormalThresh + i);
    sheet.hitPoints = actor.getStatus()->hitPoints;
    EntityHandle active = actor.getActiveItem();
    if (active.isValid()) {
        Entity* item = active.get();
        const WeaponMode* mode = item->getWeaponMode();
        // An item without a weapon mode counts as disabled, and draw then leaves out damage and
        // range although both are still read.
        sheet.modeEnabled = mode != nullptr ? mode->enabled : 0;
        sheet.minDamage = item->getMinDamage(actor.handle());
        sheet.maxDamage = item->getMaxDamage(actor.handle());
        sheet.range = halcyx::toIntChecked(item->getRange(actor.handle()));
    }
    return sheet;
}

WideString WEntityStatDisplay::ammoLine(Entity& item)
{
    const WideString type = item.getAmmoType();
    if (type.isEmpty() || type.compare(WideString("None")) == 0)
        return WideString();
    const WideString variant = item.getAmmoVariant();
    // The variant "None" is dropped here, before it could turn into a bracketed form. With 12 of
    // 30 rounds loaded the line is then the label and "12/30", followed by the format's last
    // space.
    const WideString variantText =
        variant.compare(WideString("None")) == 0 ? WideString() : ammoVariantText(variant);
    WideString line;
    line.formatInto(u"%s %d/%d %s", gui("equipMenu_Ammo").c_str(), static_cast<int>(item.getLoadedAmmoCount()),
                    static_cast<int>(item.getMagazineCapacity()), variantText.c_str());
    return line;
}

void WEntityStatDisplay::onUpdate()
{
    figure_->setEntity(entity_);
    Entity* actor = entity_.get();
    // The comparisons collect into one flag instead of stopping at the first difference, so every
    // kept copy is renewed before the single repaint request.
    bool changed = false;
    const Sheet sheet = readSheet(*actor);
    if (!(sheet == sheet_)) {
        sheet_ = sheet;
        changed = true;
    }
    const WideString name = getEntityName(*actor);
    if (name.compare(name_) != 0) {
        name_ = name;
        shownName_ = name;
        changed = true;
    }
    EntityHandle active = actor->getActiveItem();
    // The item is resolved only when the handle is valid; otherwise the rules table's text for no
    // item stands in its place.
    const WideString itemName =
        active.isValid() ? getEntityName(*active.get()) : rulesText(WideString("name_NoItem"));
    if (itemName.compare(itemName_) != 0) {
        itemName_ = itemName;
        changed = true;
    }
    const WideString ammo = active.isValid() ? ammoLine(*active.get()) : WideString();
    if (ammo.compare(ammoText_) != 0) {
        ammoText_ = ammo;
        changed = true;
    }
    if (changed) {
        ++repaints_;
        invalidate();
    }
    WWindow::onUpdate();
}

void WEntityStatDisplay::draw(halcyx::DrawContext& context)
{
    halcyx::Style* s = style();
    // Without a style there is neither font nor colour to draw with.
    if (s == nullptr)
        return;
    halcyx::Font* font = s->consoleFont();
    const halcyx::ColorVector& green = s->consoleGreenColor();
    // The style's colour has float channels, taken to run from 0 to 1, while the lines need bytes.
    // The cast cuts off the fraction: 0.5 gives 127.
    const halcyx::Color32 line = halcyx::Color32::rgb(static_cast<uint8_t>(green.r * 255.0f),
                                                      static_cast<uint8_t>(green.g * 255.0f),
                                                      static_cast<uint8_t>(green.b * 255.0f), 255);
    // Each text box reaches to the window's right edge, so x alone sets the column.
    auto text = [&](int32_t x, int32_t y, const WideString& value) {
        s->drawText(context, font, green, Rect{x, y, width(), y + 14}, value, halcyx::Style::AlignLeft, false);
    };
    text(0, 0, name_);
    context.rect(Rect{0, 14, 145, 15}, line, true);
    for (int32_t i = 0; i < 7; ++i) {
        text(99, 24 + 10 * i, rulesText(WideString("short_") + WideString(kStatKeys[i])));
        text(127, 24 + 10 * i, number(u"%d", sheet_.stats[static_cast<size_t>(i)], 0));
    }
    text(3, 106, gui("equipMenu_HP"));
    s->drawText(context, font, green, Rect{73, 106, 143, 116}, number(u"%d/%d", sheet_.hitPoints, sheet_.maxHitPoints),
                halcyx::Style::AlignRight, false);
    context.rect(Rect{0, 120, 145, 121}, line, true);
    text(2, 125, itemName_);
    if (sheet_.modeEnabled != 0) {
        WideString damage;
        damage.formatInto(u"%s:%d-%d", gui("equipMenu_Dmg").c_str(), static_cast<int>(sheet_.minDamage),
                          static_cast<int>(sheet_.maxDamage));
        text(2, 138, damage);
        WideString range;
        range.formatInto(u"%s:%d", gui("equipMenu_Rng").c_str(), static_cast<int>(sheet_.range));
        text(82, 138, range);
    }
    text(2, 151, ammoText_);
    context.rect(Rect{0, 170, 145, 171}, line, true);
    WideString armour;
    armour.formatInto(u"%s %d", gui("equipMenu_AC").c_str(), static_cast<int>(sheet_.armourClass));
    text(19, 175, armour);
    // Left column normal, fire, gas; right column explode, energy, electrical (indexes of the damage kinds).
    const int32_t left[] = {0, 2, 3};
    const int32_t right[] = {4, 1, 5};
    const char* const leftKeys[] = {"damage_normal", "damage_fire", "damage_gas"};
    const char* const rightKeys[] = {"damage_explode", "damage_energy", "damage_electric"};
    // The index arrays turn screen order into damage order. Row 1 lies at y 205 and shows fire as
    // damage[2]:damage[8] on the left, energy as damage[1]:damage[7] on the right.
    for (int32_t row = 0; row < 3; ++row) {
        const int32_t y = 192 + 13 * row;
        text(0, y, rulesText(WideString(leftKeys[row])));
        text(30, y, number(u"%d:%d", sheet_.damage[static_cast<size_t>(left[row])],
                           sheet_.damage[static_cast<size_t>(left[row] + 6)]));
        text(75, y, rulesText(WideString(rightKeys[row])));
        text(105, y, number(u"%d:%d", sheet_.damage[static_cast<size_t>(right[row])],
                            sheet_.damage[static_cast<size_t>(right[row] + 6)]));
    }
}

} // namespace kyv
