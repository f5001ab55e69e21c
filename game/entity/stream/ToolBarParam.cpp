/*
 * Fills an editor record and gives access to its scalar slot, one 32-bit word that holds a bool, a
 * float or an integer. The word carries no type, so a reader must use the accessor that matches
 * the setter.
 */
#include "game/entity/stream/ToolBarParam.h"

#include <cstring>

namespace kyv {

ToolBarParam::ToolBarParam()
{
    tint.colour = halcyx::ColorVector(1.0f, 1.0f, 1.0f);
    quantity.initAlive();
}

void ToolBarParam::assign(const ToolBarParam& other)
{
    *this = other;
}

void ToolBarParam::setHeader(int32_t kind_, const halcyx::WideString& name_, const halcyx::WideString& label_)
{
    kind = kind_;
    name = name_;
    label = label_;
}

void ToolBarParam::setChoice(const halcyx::WideString& name_, const halcyx::WideString& label_,
                             const halcyx::WideString& chosen, int32_t listHeight,
                             const std::vector<halcyx::WideString>& offered)
{
    setHeader(12, name_, label_);
    choice = chosen;
    choiceListHeight = listHeight;
    choices = offered;
}

bool ToolBarParam::boolValue() const
{
    return (scalar & 0xFFu) != 0;
}

float ToolBarParam::floatValue() const
{
    float value = 0.0f;
    std::memcpy(&value, &scalar, sizeof value);
    return value;
}

int32_t ToolBarParam::intValue() const
{
    return static_cast<int32_t>(scalar);
}

void ToolBarParam::setBool(bool value)
{
    // Replaces the low byte alone: 0x1200 set to true becomes 0x1201, and boolValue ignores the
    // upper bits.
    scalar = (scalar & ~0xFFu) | (value ? 1u : 0u);
}

void ToolBarParam::setFloat(float value)
{
    // Copies the bits instead of converting the number: 1.0f is kept as 0x3F800000.
    std::memcpy(&scalar, &value, sizeof value);
}

void ToolBarParam::setInt(int32_t value)
{
    scalar = static_cast<uint32_t>(value);
}

} // namespace kyv
