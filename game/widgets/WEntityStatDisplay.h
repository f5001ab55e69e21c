#pragma once
// The statistics sheet of the equipment screen: the actor's figure in console
// green, its name, the seven primary statistics, hit points, the active item
// with its damage, range and ammunition, armour class, and the damage
// thresholds and resistances. The values are read every frame and compared as
// a whole; the sheet repaints only when something it shows changed.
#include <array>
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/string/WideString.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {
class Dictionary;
}

namespace kyv {

class WEntityDisplay;

// The table's text of prefix + key, or "[" + key + "]" when the table has none; empty for an empty key.
halcyx::WideString ammoLabel(const halcyx::Dictionary& table, const halcyx::WideString& prefix,
                             const halcyx::WideString& key);
// The short text of an ammunition variant: its "short_" text in the ammunition table; without one, the
// text of the variant's own key in the GUI table where the fallback form has one (empty for explosive
// and "None" forms), else the fallback form "[variant]".
halcyx::WideString ammoVariantText(const halcyx::WideString& variant);

class WEntityStatDisplay : public halcyx::WWindow {
public:
    // The values drawn, compared as a whole.
    struct Sheet {
        std::array<int32_t, 7> stats{};
        int32_t hitPoints = 0;
        int32_t maxHitPoints = 0;
        uint8_t modeEnabled = 0;
        int32_t minDamage = 0;
        int32_t maxDamage = 0;
        int32_t range = 0;
        int32_t armourClass = 0;
        // Normal, energy, fire, gas, explode, electrical: the six thresholds, then the six resistances.
        std::array<int32_t, 12> damage{};
        bool operator==(const Sheet& other) const = default;
    };

    // The sheet over the rectangle with its green figure.
    WEntityStatDisplay(halcyx::WWindow* parent, const halcyx::Rect& rect);
    ~WEntityStatDisplay() override;

    // Reads the actor; repaints when the sheet, the name, the item name or the ammunition line changed.
    void onUpdate() override;
    // The sheet in the console font and green.
    void draw(halcyx::DrawContext& context) override;
    bool isTransparent() const override;

    // The sheet of an entity (the null entity gives the default values).
    static Sheet readSheet(Entity& actor);
    // The ammunition line of the active item: empty for no ammunition type or "None".
    static halcyx::WideString ammoLine(Entity& item);

    EntityHandle entity() const { return entity_; }
    void setEntity(EntityHandle entity) { entity_ = entity; }
    WEntityDisplay* figure() const { return figure_; }
    const Sheet& sheet() const { return sheet_; }
    const halcyx::WideString& name() const { return name_; }
    const halcyx::WideString& itemName() const { return itemName_; }
    const halcyx::WideString& ammoText() const { return ammoText_; }
    // How often the sheet asked to be repainted.
    int32_t repaintCount() const { return repaints_; }

private:
    EntityHandle entity_;
    WEntityDisplay* figure_ = nullptr;
    halcyx::WideString shownName_;
    halcyx::WideString name_;
    halcyx::WideString itemName_;
    halcyx::WideString ammoText_;
    Sheet sheet_;
    int32_t repaints_ = 0;
};

} // namespace kyv
