/*
 * Turns input events into fixed-size records, and records into bytes and back. The fromEvent
 * overloads build on a record already stamped with the frame time, so a field the event does not
 * have stays 0. The put and get helpers fix the byte order for both directions. toBytes and
 * fromBytes must use the same offsets, or bytes written earlier no longer read back.
 */
#include "halcyx/window/InputRecord.h"

#include "halcyx/event/InputEvents.h"
#include "halcyx/math/Conversion.h"

namespace halcyx {

namespace {

InputRecord stamped(uint32_t kind, uint64_t frameTime)
{
    InputRecord r;
    r.kind = kind;
    // The 64-bit time is split into two words that time() joins again: 0x100000002 gives timeLow 2
    // and timeHigh 1.
    r.timeLow = static_cast<uint32_t>(frameTime);
    r.timeHigh = static_cast<uint32_t>(frameTime >> 32);
    return r;
}

template <class E> InputRecord keyRecord(uint32_t kind, const E& e, uint64_t frameTime)
{
    InputRecord r = stamped(kind, frameTime);
    r.code = e.keyCode;
    r.character = e.character;
    r.modifiers = e.modifiers;
    return r;
}

template <class E> InputRecord buttonRecord(uint32_t kind, const E& e, uint64_t frameTime)
{
    InputRecord r = stamped(kind, frameTime);
    r.code = e.button;
    r.modifiers = e.modifiers;
    r.x = e.point.x;
    r.y = e.point.y;
    return r;
}

// Low byte first on any machine: 0x1234 is stored as 0x34, 0x12.
void put16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint16_t get16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t get32(const uint8_t* p)
{
    // Each byte is widened before the shift: 0x80 or more moved up 24 bits would not fit a signed
    // int.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
        static_cast<uint32_t>(p[3]) << 24;
}

} // namespace

InputRecord InputRecord::fromEvent(const KeyPressEvent& e, uint64_t frameTime)
{
    return keyRecord(kRecordKeyPress, e, frameTime);
}

InputRecord InputRecord::fromEvent(const KeyReleaseEvent& e, uint64_t frameTime)
{
    return keyRecord(kRecordKeyRelease, e, frameTime);
}

InputRecord InputRecord::fromEvent(const MousePressEvent& e, uint64_t frameTime)
{
    return buttonRecord(kRecordMousePress, e, frameTime);
}

InputRecord InputRecord::fromEvent(const MouseReleaseEvent& e, uint64_t frameTime)
{
    return buttonRecord(kRecordMouseRelease, e, frameTime);
}

InputRecord InputRecord::fromEvent(const MouseDoubleEvent& e, uint64_t frameTime)
{
    return buttonRecord(kRecordMouseDouble, e, frameTime);
}

InputRecord InputRecord::fromEvent(const MouseMoveEvent& e, uint64_t frameTime)
{
    // A move has no button, so code stays 0.
    InputRecord r = stamped(kRecordMouseMove, frameTime);
    r.modifiers = e.modifiers;
    r.x = e.point.x;
    r.y = e.point.y;
    return r;
}

InputRecord InputRecord::fromEvent(const MouseWheelEvent& e, uint64_t frameTime)
{
    InputRecord r = stamped(kRecordMouseWheel, frameTime);
    r.modifiers = e.modifiers;
    r.x = e.point.x;
    r.y = e.point.y;
    // Cut toward zero; a delta beyond the 32-bit range is held at the
    // range's ends, not a number gives 0.
    r.wheel = toIntChecked(e.delta);
    return r;
}

InputRecord::Bytes InputRecord::toBytes() const
{
    // The offsets are written out instead of copying the struct, so neither its padding nor the
    // machine's byte order matters; together the fields fill all 28 bytes.
    Bytes b{};
    put32(&b[0], kind);
    b[4] = code;
    b[5] = character;
    put16(&b[6], modifiers);
    put32(&b[8], static_cast<uint32_t>(x));
    put32(&b[12], static_cast<uint32_t>(y));
    put32(&b[16], static_cast<uint32_t>(wheel));
    put32(&b[20], timeLow);
    put32(&b[24], timeHigh);
    return b;
}

bool InputRecord::fromBytes(const uint8_t* data, std::size_t size, InputRecord& record)
{
    if (!data || size < kSize)
        return false;
    InputRecord r;
    r.kind = get32(data);
    r.code = data[4];
    r.character = data[5];
    r.modifiers = get16(data + 6);
    // The cast brings negative values back: 0xFFFFFFFF reads as -1.
    r.x = static_cast<int32_t>(get32(data + 8));
    r.y = static_cast<int32_t>(get32(data + 12));
    r.wheel = static_cast<int32_t>(get32(data + 16));
    r.timeLow = get32(data + 20);
    r.timeHigh = get32(data + 24);
    record = r;
    return true;
}

} // namespace halcyx
