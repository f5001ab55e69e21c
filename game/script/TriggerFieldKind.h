#pragma once
// The kinds of value a trigger field holds, as the type codes stored with each
// entry of a property block (the editor picks its control by the code), and
// the visibility flags a field is declared with.
#include <cstdint>

namespace kyv {

struct TriggerFieldKind {
    static constexpr int32_t Boolean = 1;          // 1-byte bool: check box
    static constexpr int32_t Float = 2;            // 32-bit float
    static constexpr int32_t Integer = 3;          // 32-bit signed integer
    static constexpr int32_t Text = 4;             // free text
    static constexpr int32_t ThreeNumbers = 5;     // three floats (a position or a colour)
    static constexpr int32_t Choice = 9;           // one of a list of texts
    static constexpr int32_t PlayerSelection = 17; // mode byte and player index byte
    static constexpr int32_t QualifiedNumber = 18; // mode byte and two 16-bit numbers
    static constexpr int32_t UnitName = 19;        // the tag name of an entity
    static constexpr int32_t QuantityType = 20;    // quantity name and qualifier
    static constexpr int32_t Location = 21;        // a zone name, "Anywhere" for none
    static constexpr int32_t SetModifier = 22;     // mode byte and two 16-bit numbers
    static constexpr int32_t SoundFile = 26;       // a sound file name

    // Stored in the block but not shown in the trigger property editor (run state).
    static constexpr int32_t RunState = 0;
    // Shown and edited in the trigger property editor.
    static constexpr int32_t Shown = 2;
};

} // namespace kyv
