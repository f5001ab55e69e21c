/*
 * Keeps named timers as stamps against the current world's game clock, so a running timer needs no
 * update per tick: its reading is worked out when asked for. setTimer stores a deadline or a
 * start, stopTimer turns that stamp into a frozen reading and startTimer turns it back, so the
 * stopped flag decides what a value means. New timers are appended to all five vectors together,
 * and read rejects a record whose vectors differ in length.
 */
#include "game/world/TimerTable.h"

#include "game/entity/EntityWorld.h"
#include "game/core/RecordHeader.h"
#include "game/core/VarTable.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyv {

using halcyx::WideString;

namespace {

const char* const kTimerTag = "timerTableHeader";

// Reads a u32 count and that many i64.
bool readInt64s(halcyx::BIStream& in, std::vector<int64_t>& out)
{
    uint32_t count = 0;
    out.clear();
    // The 8 is the stored size of one element in bytes; readFloats passes 4 for the same reason.
    if (!RecordHeader::readCount(in, 8, count))
        return false;
    for (uint32_t i = 0; i < count && !in.failed(); ++i)
        out.push_back(in.readInt64());
    return !in.failed();
}

// Reads a u32 count and that many f32.
bool readFloats(halcyx::BIStream& in, std::vector<float>& out)
{
    uint32_t count = 0;
    out.clear();
    if (!RecordHeader::readCount(in, 4, count))
        return false;
    for (uint32_t i = 0; i < count && !in.failed(); ++i)
        out.push_back(in.readFloat());
    return !in.failed();
}

// Stamps come from files and scripts: sums and differences wrap rather than overflow.
int64_t wrapAdd(int64_t a, int64_t b)
{
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

int64_t wrapSub(int64_t a, int64_t b)
{
    return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}

} // namespace

int64_t TimerTable::now()
{
    EntityWorld* world = EntityWorld::current();
    return world ? world->gameClockMs() : 0;
}

void TimerTable::clear()
{
    values.clear();
    names.clear();
    countingDown.clear();
    stopped.clear();
    shown.clear();
}

int32_t TimerTable::indexOf(const WideString& name) const
{
    for (size_t i = 0; i < names.size(); ++i)
        if (sameTableName(names[i], name))
            return static_cast<int32_t>(i);
    return -1;
}

int64_t TimerTable::readingAt(size_t index) const
{
    // Must be tested first: a stopped timer's value is already a reading, and setting it against
    // the clock would make it drift.
    if (stopped[index])
        return values[index];
    if (countingDown[index])
        return wrapSub(values[index], now());
    return wrapSub(now(), values[index]);
}

void TimerTable::setTimer(const WideString& name, int64_t seconds, bool countDown)
{
    // The product is taken unsigned so that a huge count of seconds wraps instead of overflowing.
    // With the clock at 5000 and 10 seconds, counting down stores 15000 and counting up stores
    // -5000; both read 10000 now, and at clock 16000 they read -1000 and 21000.
    const int64_t span = static_cast<int64_t>(static_cast<uint64_t>(seconds) * 1000u);
    const int64_t value = countDown ? wrapAdd(now(), span) : wrapSub(now(), span);
    const int32_t index = indexOf(name);
    if (index >= 0) {
        const size_t i = static_cast<size_t>(index);
        values[i] = value;
        countingDown[i] = countDown ? 1 : 0;
        stopped[i] = 0;
        return;
    }
    values.push_back(value);
    names.push_back(name);
    countingDown.push_back(countDown ? 1 : 0);
    stopped.push_back(0);
    shown.push_back(0);
}

void TimerTable::stopTimer(const WideString& name)
{
    const int32_t index = indexOf(name);
    if (index >= 0) {
        const size_t i = static_cast<size_t>(index);
        // The reading has to be taken before the flag is set, since readingAt would otherwise hand
        // back the raw stamp. Stopping a stopped timer changes nothing.
        values[i] = readingAt(i);
        stopped[i] = 1;
        return;
    }
    // Created as counting up, so startTimer without a direction lets it run up from 0.
    values.push_back(0);
    names.push_back(name);
    countingDown.push_back(0);
    stopped.push_back(1);
    shown.push_back(0);
}

void TimerTable::startTimer(const WideString& name)
{
    const int32_t index = indexOf(name);
    if (index < 0)
        return;
    const size_t i = static_cast<size_t>(index);
    // A running timer holds a stamp; converting it as if it were a reading would spoil it.
    if (!stopped[i])
        return;
    // The stored value is the frozen reading; a running timer keeps a stamp,
    // so the reading becomes the deadline or start that gives it back now.
    values[i] = countingDown[i] ? wrapAdd(now(), values[i]) : wrapSub(now(), values[i]);
    stopped[i] = 0;
}

void TimerTable::startTimer(const WideString& name, bool countDown)
{
    const int32_t index = indexOf(name);
    if (index < 0 || !stopped[static_cast<size_t>(index)])
        return;
    // The direction goes in first because startTimer converts by it: a reading of 4000 at clock
    // 20000 becomes the deadline 24000 or the start 16000.
    countingDown[static_cast<size_t>(index)] = countDown ? 1 : 0;
    startTimer(name);
}

void TimerTable::shiftRunning(int64_t ms)
{
    // One shift suits both directions, as each reading is a difference between clock and stamp: a
    // deadline of 15000 at clock 5000, both moved by 60000, still reads 10000.
    for (size_t i = 0; i < values.size(); ++i)
        if (!stopped[i])
            values[i] = wrapAdd(values[i], ms);
}

void TimerTable::showTimer(const WideString& name, bool show)
{
    const int32_t index = indexOf(name);
    if (index < 0) {
        halcyx::reportErrorAt(halcyx::warningChannel, "game/world/world-utils", __LINE__,
                              "showTimer(): timer does not exist");
        return;
    }
    shown[static_cast<size_t>(index)] = show ? 1 : 0;
}

int64_t TimerTable::getValue(const WideString& name) const
{
    const int32_t index = indexOf(name);
    // The same answer as a timer that reads exactly 0; indexOf tells the two apart.
    if (index < 0)
        return 0;
    return readingAt(static_cast<size_t>(index));
}

bool TimerTable::consistent() const
{
    const size_t count = names.size();
    return values.size() == count && countingDown.size() == count && stopped.size() == count && shown.size() == count;
}

bool TimerTable::read(halcyx::BIStream& in)
{
    int32_t version = 0;
    if (!RecordHeader::read(kTimerTag, in, RecordVersion, version))
        return false;
    if (version >= 2) {
        readInt64s(in, values);
        RecordHeader::readStrings(in, names);
        RecordHeader::readInts(in, countingDown);
        RecordHeader::readInts(in, stopped);
        RecordHeader::readInts(in, shown);
    } else {
        // Version 1 holds the names first, float seconds instead of milliseconds and no stopped
        // flags, so its timers all come back running; 12.5 seconds becomes the stamp 12500.
        std::vector<float> seconds;
        RecordHeader::readStrings(in, names);
        readFloats(in, seconds);
        RecordHeader::readInts(in, countingDown);
        RecordHeader::readInts(in, shown);
        values.clear();
        stopped.clear();
        for (float s : seconds) {
            values.push_back(halcyx::toIntChecked(s * 1000.0f));
            stopped.push_back(0);
        }
    }
    if (in.failed())
        return false;
    // The vectors describe one timer per index: differing counts are damage.
    if (!consistent()) {
        clear();
        return false;
    }
    return true;
}

bool TimerTable::write(halcyx::BOStream& out) const
{
    RecordHeader::write(kTimerTag, RecordVersion, out);
    out.writeUInt(static_cast<uint32_t>(values.size()));
    for (int64_t value : values)
        out.writeInt64(value);
    RecordHeader::writeStrings(out, names);
    RecordHeader::writeInts(out, countingDown);
    RecordHeader::writeInts(out, stopped);
    RecordHeader::writeInts(out, shown);
    return !out.failed();
}

} // namespace kyv
