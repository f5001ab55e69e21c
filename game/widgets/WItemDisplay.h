#pragma once
// An item's description: its name over a line, and a text built from the
// item's properties (description, required strength, ammunition, the damage
// and armour factors of ammunition, weight) in the console font and green.
// It changes only when its owner hands it an item.
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/string/WideString.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {
class WTextList;
}

namespace kyv {

class Entity;

class WItemDisplay : public halcyx::WWindow {
public:
    // The title place and the text list below it.
    WItemDisplay(halcyx::WWindow* parent, const halcyx::Rect& rect);
    ~WItemDisplay() override;

    // Takes the item's name as the title and shows its description.
    void setItem(EntityHandle item);
    // The title and the line under it.
    void draw(halcyx::DrawContext& context) override;
    bool isTransparent() const override;

    // The description text of an item (outside texts escaped for the text list).
    static halcyx::WideString describe(Entity& item);
    // A factor as a signed percent ("%+d%%"), or the text of "ammo_average" for 0.
    static halcyx::WideString percentText(int32_t percent);
    // The two lines of an ammunition variant's damage and armour factors.
    static halcyx::WideString factorLines(float damageFactor, float armourFactor);
    // The weight line: "itemWeight" with the weight rounded; empty below 1.
    static halcyx::WideString weightLine(float weight);

    const halcyx::WideString& title() const { return title_; }
    halcyx::WTextList* text() const { return text_; }
    // The text last handed to the list.
    const halcyx::WideString& shownText() const { return shownText_; }

private:
    halcyx::WTextList* text_ = nullptr;
    halcyx::WideString title_;
    halcyx::WideString shownText_;
};

} // namespace kyv
