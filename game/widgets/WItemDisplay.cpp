/*
 * Turns an item into readable text and paints it under the item's name. setItem has describe build
 * the body and hands it to a child text list, so draw paints only the title and the rule below it.
 * describe joins single lines made by the static helpers, which fill placeholders in localised
 * templates with values. An empty line stands for a property with nothing to show, and describe
 * leaves it out.
 */
#include "game/widgets/WItemDisplay.h"

#include "common/Language.h"
#include "game/core/Stats.h"
#include "game/core/Tables.h"
#include "game/entity/Entity.h"
#include "game/world/EntityNames.h"
#include "halcyx/gui/FormattedText.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"

namespace kyv {

using halcyx::Rect;
using halcyx::WideString;

namespace {

WideString gameText(const char* key)
{
    return language.rules().get(WideString(key));
}

// The game text of the key with every "<tag>" replaced.
WideString filled(const char* key, const char* tag, const WideString& value)
{
    WideString text = gameText(key);
    text.replaceAll(WideString(tag), value);
    return text;
}

WideString decimal(int32_t value)
{
    WideString text;
    text.formatInto(u"%d", static_cast<int>(value));
    return text;
}

} // namespace

WItemDisplay::WItemDisplay(halcyx::WWindow* parent, const Rect& rect) : WWindow(parent, rect)
{
    halcyx::Style* s = style();
    // The list starts at y 24 to stay clear of the title and the rule that draw puts between y 2
    // and 17. Without a style the list gets no font of its own.
    text_ = new halcyx::WTextList(this, Rect{0, 24, width(), height()}, s != nullptr ? s->consoleFont() : nullptr);
    text_->setOption(false);
}

WItemDisplay::~WItemDisplay() = default;

bool WItemDisplay::isTransparent() const
{
    return true;
}

WideString WItemDisplay::percentText(int32_t percent)
{
    if (percent == 0)
        return gameText("ammo_average");
    WideString text;
    // The plus flag prints the sign for gains too: 25 gives "+25%" and -20 gives "-20%".
    text.formatInto(u"%+d%%", static_cast<int>(percent));
    return text;
}

WideString WItemDisplay::factorLines(float damageFactor, float armourFactor)
{
    // Damage counts up from 1.0 and armour counts down from it: a damage factor of 1.25 gives 125
    // - 100 = 25, and an armour factor of 0.75 gives 100 - 75 = 25, so both show "+25%".
    const int32_t damage = halcyx::toIntChecked(100.0 * static_cast<double>(damageFactor)) - 100;
    const int32_t armour = 100 - halcyx::toIntChecked(100.0 * static_cast<double>(armourFactor));
    return filled("itemDmgMult", "<num>", percentText(damage)) + WideString("\n") +
        filled("itemPenMult", "<num>", percentText(armour));
}

WideString WItemDisplay::weightLine(float weight)
{
    // The negated test also catches a NaN weight, which a plain "less than 1" would let through.
    if (!(weight >= 1.0f))
        return WideString();
    // Adding 0.5 before the conversion rounds to the nearest whole number: 2.5 becomes 3 and 1.4
    // becomes 1.
    return filled("itemWeight", "<num>", decimal(halcyx::toIntChecked(static_cast<double>(weight) + 0.5)));
}

WideString WItemDisplay::describe(Entity& item)
{
    using halcyx::FormattedText;
    WideString description = getEntityDescription(item);
    WideString text =
        description.isEmpty() ? language.items().get(WideString("desc_null")) : FormattedText::escape(description);
    // This break and the one addLine puts before its line leave a blank row between the
    // description and the first property.
    text += WideString("\n");
    auto addLine = [&text](const WideString& line) {
        if (!line.isEmpty())
            text += WideString("\n") + line;
    };
    const Stats* requirements = item.getRequirements();
    const int32_t strength = requirements != nullptr ? requirements->value(Stats::Strength) : 0;
    if (strength >= 1)
        addLine(filled("itemReqStr", "<num>", decimal(strength)));
    if (item.isWeapon()) {
        const WideString type = item.getAmmoType();
        if (type.compare(WideString("None")) != 0)
            addLine(filled("itemAmmo", "<type>",
                           FormattedText::escape(language.ammo().get(WideString("name_") + type))));
    }
    if (item.isAmmo()) {
        const WideString variant = item.getAmmoVariant();
        addLine(factorLines(Tables::ammoVariantDamageFactor(variant), Tables::ammoVariantArmourFactor(variant)));
    }
    addLine(weightLine(item.getTotalWeight()));
    return text;
}

void WItemDisplay::setItem(EntityHandle item)
{
    Entity* entity = item.get();
    title_ = getEntityName(*entity);
    shownText_ = describe(*entity);
    if (halcyx::Style* s = style())
        text_->setTextColor(s->consoleGreenColor(), false);
    text_->setText(shownText_);
    invalidate();
}

void WItemDisplay::draw(halcyx::DrawContext& context)
{
    halcyx::Style* s = style();
    if (s == nullptr)
        return;
    const halcyx::ColorVector& green = s->consoleGreenColor();
    s->drawText(context, s->consoleFont(), green, Rect{0, 2, width(), 16}, title_, halcyx::Style::AlignLeft, false);
    // The colour channels are scaled from 0..1 to 0..255 and truncated, so 0.5 becomes 127.
    context.rect(Rect{0, 16, 145, 17},
                 halcyx::Color32::rgb(static_cast<uint8_t>(green.r * 255.0f), static_cast<uint8_t>(green.g * 255.0f),
                                      static_cast<uint8_t>(green.b * 255.0f)),
                 true);
}

} // namespace kyv
