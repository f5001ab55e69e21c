#pragma once
// One editable property as the editors' property bar sees it: the editor
// kind that picks its control, the name, and the value in the field that
// belongs to that kind (the other value fields keep their initial values).
#include <array>
#include <cstdint>
#include <vector>

#include "game/entity/stream/ParamChoice.h"
#include "game/entity/stream/QualifiedNumber.h"
#include "game/entity/stream/WideStringPair.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/render/RenderInfo.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class WWindow;
}

namespace kyv {

class ToolBarParam {
public:
    int32_t kind = 0;
    halcyx::WideString name;
    halcyx::WideString label;
    halcyx::WWindow* control = nullptr;
    uint32_t scalar = 0; // a bool in the low byte, a float or an int32 (accessors below)
    halcyx::Vector3 vector;
    halcyx::SpriteTint tint;
    halcyx::WideString text;
    std::vector<ParamChoice> items;
    halcyx::WideString spriteFile;
    halcyx::WideString missionFile;
    halcyx::WideString wavFile;
    halcyx::WideString choice;
    int32_t choiceListHeight = 0;
    std::vector<halcyx::WideString> choices;
    halcyx::WideString entityFile;
    halcyx::WideString zarFile;
    int16_t player = 1;
    QualifiedNumber qualifiedNumber;
    WideStringPair quantity;
    halcyx::WideString unit;
    halcyx::WideString zone;
    QualifiedNumber modifier{0, 0, 0};
    std::array<int16_t, 2> randomRange{0, 0};

    // A record with the initial values (white tint, ("Alive", empty) quantity).
    ToolBarParam();
    // Copies every field.
    void assign(const ToolBarParam& other);
    // Sets the kind, the name and the label.
    void setHeader(int32_t kind_, const halcyx::WideString& name_, const halcyx::WideString& label_);
    // Makes the record a choice (kind 12) with its chosen text, list height and offered texts.
    void setChoice(const halcyx::WideString& name_, const halcyx::WideString& label_, const halcyx::WideString& chosen,
                   int32_t listHeight, const std::vector<halcyx::WideString>& offered);

    // The scalar slot as a bool, a float or an int32.
    bool boolValue() const;
    float floatValue() const;
    int32_t intValue() const;
    void setBool(bool value);
    void setFloat(float value);
    void setInt(int32_t value);
};

} // namespace kyv
