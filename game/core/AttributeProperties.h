#pragma once
// The property kinds and editor flags the attribute records and the status
// list their values with.
#include <cstdint>

#include "game/entity/stream/EntityStream.h"

namespace kyv::attributeProperties {

inline constexpr int32_t kindBool = 1;
inline constexpr int32_t kindFloat = 2;
inline constexpr int32_t kindInt = 3;
// Shown in the world editor's and the entity editor's sheets.
inline constexpr int32_t flags = EntityStream::FlagWorldEditor | EntityStream::FlagEntityEditor;

// A flag byte listed as a boolean property; a changed value comes back as 0 or 1.
inline void flagProperty(EntityStream& stream, const char* name, uint8_t& flag, bool defaultValue = false)
{
    bool value = flag != 0;
    stream.boolProperty(name, value, defaultValue, kindBool, flags);
    if (value != (flag != 0))
        flag = value ? 1 : 0;
}

} // namespace kyv::attributeProperties
