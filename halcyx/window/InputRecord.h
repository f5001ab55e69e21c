#pragma once
// One recorded input event, as the window manager keeps them for replays:
// 28 bytes, little-endian, fields packed in the order below.
#include <array>
#include <cstddef>
#include <cstdint>

#include "halcyx/event/KeyCodes.h"

namespace halcyx {

class KeyPressEvent;
class KeyReleaseEvent;
class MouseDoubleEvent;
class MouseMoveEvent;
class MousePressEvent;
class MouseReleaseEvent;
class MouseWheelEvent;

// The kind word of a record.
enum InputRecordKind : uint32_t {
    kRecordKeyPress = 0,
    kRecordKeyRelease = 1,
    kRecordMousePress = 2,
    kRecordMouseRelease = 3,
    kRecordMouseMove = 4,
    kRecordMouseDouble = 5,
    kRecordMouseWheel = 6,
};

struct InputRecord {
    static constexpr std::size_t kSize = 28;
    using Bytes = std::array<uint8_t, kSize>;

    uint32_t kind = 0;     // InputRecordKind
    uint8_t code = 0;      // key code (keys) or button (press, release, double)
    uint8_t character = 0; // typed character (keys)
    KeyModifiers modifiers = 0;
    int32_t x = 0; // point (mouse events)
    int32_t y = 0;
    int32_t wheel = 0;    // wheel delta cut toward zero (wheel)
    uint32_t timeLow = 0; // the manager's frame time when the event was handled
    uint32_t timeHigh = 0;

    // A record of the event, stamped with the frame time.
    static InputRecord fromEvent(const KeyPressEvent& e, uint64_t frameTime);
    static InputRecord fromEvent(const KeyReleaseEvent& e, uint64_t frameTime);
    static InputRecord fromEvent(const MousePressEvent& e, uint64_t frameTime);
    static InputRecord fromEvent(const MouseReleaseEvent& e, uint64_t frameTime);
    static InputRecord fromEvent(const MouseMoveEvent& e, uint64_t frameTime);
    static InputRecord fromEvent(const MouseDoubleEvent& e, uint64_t frameTime);
    static InputRecord fromEvent(const MouseWheelEvent& e, uint64_t frameTime);

    // The frame time as one 64-bit value.
    uint64_t time() const { return static_cast<uint64_t>(timeHigh) << 32 | timeLow; }
    // The 28 bytes of the record.
    Bytes toBytes() const;
    // Reads a record from the first 28 bytes; false (record unchanged) when
    // fewer bytes are given.
    static bool fromBytes(const uint8_t* data, std::size_t size, InputRecord& record);
    bool operator==(const InputRecord&) const = default;
};

} // namespace halcyx
