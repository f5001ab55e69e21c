// Input and window events: the packed 28-byte input record, recording by
// the window manager's handlers and playback through them, event clones, and
// window events through callbacks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "halcyx/event/EventManager.h"
#include "halcyx/event/InputEvents.h"
#include "halcyx/window/InputRecord.h"
#include "halcyx/window/WindowEvent.h"
#include "tests/support/window/WindowTestBed.h"

namespace {

using namespace halcyx;
using namespace windowtest;

// Keeps the wheel deltas and move points that reach it, with their modifiers.
class InputCatcher : public WWindow {
public:
    using WWindow::WWindow;
    uint8_t onMouseWheel(const Point&, float delta, KeyModifiers m) override
    {
        deltas.push_back(delta);
        modifiers.push_back(m);
        return 1;
    }
    uint8_t onMouseMove(const Point& p, KeyModifiers m) override
    {
        moves.push_back(p);
        modifiers.push_back(m);
        return 1;
    }
    std::vector<float> deltas;
    std::vector<Point> moves;
    // Filled by both handlers in arrival order, so its indexes don't line up with deltas or moves
    // when the two kinds are mixed.
    std::vector<KeyModifiers> modifiers;
};

// The expected bytes fix the layout: kind at 0, code at 4, character at 5, modifiers at 6, x at 8,
// y at 12, wheel at 16 and time at 20. The fields are little-endian with no padding between them,
// so moving one would break records already stored.
TEST(InputRecord, PacksTwentyEightLittleEndianBytes)
{
    // Larger than 32 bits, so the 1 at offset 24 shows that the upper half of the time is stored
    // too.
    const uint64_t frameTime = 0x0000000123456789ull;
    const InputRecord wheel =
        InputRecord::fromEvent(MouseWheelEvent(Point{-2, 0x01020304}, -3.7f, 0x0A0B, 77), frameTime);
    // x is -2 and becomes FE FF FF FF. The delta -3.7 is cut to -3 and becomes FD FF FF FF.
    const uint8_t wheelBytes[28] = {6, 0, 0,    0,    0,    0,    0x0B, 0x0A, 0xFE, 0xFF, 0xFF, 0xFF, 4, 3,
                                    2, 1, 0xFD, 0xFF, 0xFF, 0xFF, 0x89, 0x67, 0x45, 0x23, 1,    0,    0, 0};
    // The event carries time 5 but the record holds 7: the frame time passed in is stored, not the
    // event's own time.
    const InputRecord key = InputRecord::fromEvent(KeyReleaseEvent('a', 65, 0x0203, 5), 7);
    const uint8_t keyBytes[28] = {1, 0, 0, 0, 65, 'a', 3, 2, 0, 0, 0, 0, 0, 0,
                                  0, 0, 0, 0, 0,  0,   7, 0, 0, 0, 0, 0, 0, 0};
    const InputRecord press = InputRecord::fromEvent(MousePressEvent(Point{300, 200}, 2, 1, 9), 0);
    // The button, 2, takes the code byte that holds the key code in key records; x is 300, or
    // 0x012C, stored as 2C 01.
    const uint8_t pressBytes[28] = {2, 0, 0, 0, 2, 0, 1, 0, 0x2C, 1, 0, 0, 200, 0,
                                    0, 0, 0, 0, 0, 0, 0, 0, 0,    0, 0, 0, 0,   0};
    struct Case {
        const char* name;
        const InputRecord& record;
        const uint8_t* bytes;
    } cases[] = {{"wheel", wheel, wheelBytes}, {"key release", key, keyBytes}, {"press", press, pressBytes}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const InputRecord::Bytes bytes = c.record.toBytes();
        EXPECT_EQ(0, std::memcmp(bytes.data(), c.bytes, 28));
        InputRecord back;
        // Reading the bytes back must give an equal record, so a field missing from either
        // direction is noticed.
        ASSERT_TRUE(InputRecord::fromBytes(bytes.data(), bytes.size(), back));
        EXPECT_EQ(c.record, back);
    }
    // Starts as a copy of a filled record, so a partial write by the refused 27-byte read would
    // show in the comparison.
    InputRecord untouched = key;
    EXPECT_FALSE(InputRecord::fromBytes(wheelBytes, 27, untouched));
    EXPECT_EQ(key, untouched);
}

// -1.9 becomes -1, not the -2 that rounding down would give. Values beyond the int32_t range stop
// at its ends, since converting such a float directly is undefined in C++.
TEST(InputRecord, WheelDeltaIsCutTowardZero)
{
    const struct {
        float delta;
        int32_t stored;
    } cases[] = {{1.9f, 1}, {-1.9f, -1}, {0.5f, 0}, {3.0f, 3}, {1e20f, INT32_MAX}, {-1e20f, INT32_MIN}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delta);
        EXPECT_EQ(c.stored, InputRecord::fromEvent(MouseWheelEvent(Point{}, c.delta, 0, 0), 0).wheel);
    }
}

TEST(InputEvents, CloneKeepsClassAndEveryField)
{
    // The values are distinct, and the time needs more than 32 bits, so swapped or narrowed fields
    // in the clone would be seen.
    const KeyReleaseEvent release('x', 88, 0x1234, 0x1122334455ull);
    const std::unique_ptr<Event> copy = release.clone();
    // The cast succeeds only if clone() built the derived class and did not slice the event down
    // to its base.
    const auto* r = dynamic_cast<const KeyReleaseEvent*>(copy.get());
    ASSERT_NE(nullptr, r);
    EXPECT_EQ(KeyReleaseEvent::eventTypeId, r->typeId());
    EXPECT_EQ('x', r->character);
    EXPECT_EQ(88, r->keyCode);
    EXPECT_EQ(0x1234, r->modifiers);
    EXPECT_EQ(0x1122334455ull, r->time);
    EXPECT_FALSE(r->isImmediate());

    WWindow source(nullptr);
    // The temporary event is gone after this line, so the clone has to stand alone. It copies the
    // pointer to the window, not the window itself.
    const std::unique_ptr<Event> windowCopy = WindowEvent(&source).clone();
    const auto* w = dynamic_cast<const WindowEvent*>(windowCopy.get());
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(&source, w->source);
    EXPECT_FALSE(w->isImmediate());
}

// Receives the window events of one window's callbacks.
class WindowEventSink : public EventHandler {
public:
    void received(const WindowEvent& e) { sources.push_back(e.source); }
    std::vector<WWindow*> sources;
};

TEST(WindowEvents, CallbacksDeliverInTheDeferredPassAndWithoutTargetAreDropped)
{
    WindowTestBed bed;
    WindowEventSink sink;
    auto* watched = new ProbeWindow(&bed.manager(), Rect{100, 100, 200, 200}, "watched", &bed.journal);
    new ProbeWindow(&bed.manager(), Rect{300, 100, 400, 200}, "silent", &bed.journal);
    watched->setEnterCallback(EventCallback(&sink, &WindowEventSink::received));
    // Clears whatever creating the windows may have queued, so the count of 1 below comes from the
    // mouse move.
    eventManager.processDeferred();

    // Straight into the routing, outside the deferred pass: the event waits.
    bed.manager().mouseMove(Point{150, 150}, 0);
    // The window's own handler has already run, with the point made local: 150 - 100 = 50 on both
    // axes. The callback's event is still waiting.
    EXPECT_TRUE(bed.journal.has("enter watched 50,50"));
    EXPECT_TRUE(sink.sources.empty());
    EXPECT_EQ(1, eventManager.deferredCount());
    eventManager.processDeferred();
    ASSERT_EQ(1u, sink.sources.size());
    EXPECT_EQ(watched, sink.sources[0]);

    // A window whose callbacks have no target hands the event manager nothing.
    bed.manager().mouseMove(Point{350, 150}, 0);
    EXPECT_TRUE(bed.journal.has("enter silent 50,50"));
    // Moving here also leaves "watched", but that window was given just an enter callback, so
    // leaving it queues nothing either.
    EXPECT_EQ(0, eventManager.deferredCount());
}

TEST(InputRecording, HandlersRecordWithTheFrameTime)
{
    WindowTestBed bed;
    // Moves the clock well away from 0, so a record that was never given the frame time can't pass
    // by chance.
    bed.clock().advance(0x1000);
    bed.frames(1); // the frame time is now the clock's reading
    const uint64_t frameTime = bed.manager().frameTime();
    bed.manager().setRecording(true);
    bed.input()
        .move(Point{10, 20}, 4)
        .mouseDown(Point{11, 21}, 1)
        .mouseUp(Point{12, 22}, 1)
        .doubleClick(Point{13, 23}, 3)
        .wheel(Point{14, 24}, -1.9f)
        .key(65, 'a', 1);
    // Played in one poll each, before the frame's draw changes the frame time.
    while (bed.input().remaining() > 0)
        bed.app().poll();
    const std::vector<InputRecord>& records = bed.manager().inputRecords();
    // Six scripted inputs give nine records: the double click is recorded as press, double and
    // release, and the key as press and release.
    const uint32_t kinds[] = {kRecordMouseMove,  kRecordMousePress,  kRecordMouseRelease,
                              kRecordMousePress, kRecordMouseDouble, kRecordMouseRelease,
                              kRecordMouseWheel, kRecordKeyPress,    kRecordKeyRelease};
    ASSERT_EQ(std::size(kinds), records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kinds[i], records[i].kind);
        EXPECT_EQ(frameTime, records[i].time());
    }
    EXPECT_EQ(4, records[0].modifiers);
    EXPECT_EQ(0, records[0].code);
    // Record 4 is the double click itself, with button 3 in the code field and the x of its point.
    EXPECT_EQ(3, records[4].code);
    EXPECT_EQ(13, records[4].x);
    EXPECT_EQ(-1, records[6].wheel);
    EXPECT_EQ(65, records[8].code);
    EXPECT_EQ('a', records[8].character);
    // Key events have no position, so x stays 0 although earlier records held mouse points.
    EXPECT_EQ(0, records[8].x);
    EXPECT_EQ(bed.manager().frameTime(), bed.manager().lastInputTime());
}

TEST(InputRecording, PlaybackGoesThroughTheHandlers)
{
    WindowTestBed bed;
    auto* catcher = new InputCatcher(&bed.manager(), Rect{0, 0, 800, 600});
    // The record keeps 1 of the 1.9, so playback can't restore the fraction and the catcher gets
    // exactly 1.0.
    InputRecord wheelUp = InputRecord::fromEvent(MouseWheelEvent(Point{5, 5}, 1.9f, 0, 0), 0);
    InputRecord wheelDown = InputRecord::fromEvent(MouseWheelEvent(Point{5, 5}, -1.9f, 0, 0), 0);
    // A move record with stray button and character bytes: they are ignored.
    InputRecord move = InputRecord::fromEvent(MouseMoveEvent(Point{40, 50}, 0x22, 0), 0);
    move.code = 2;
    move.character = 'q';
    // Differs from the valid move in its kind alone, so if it were played the catcher would see a
    // second move.
    InputRecord unknown = move;
    unknown.kind = 7;
    InputRecord press = InputRecord::fromEvent(MousePressEvent(Point{1, 1}, 3, 0, 0), 0);

    bed.manager().setRecording(true);
    bed.manager().dispatchInput({wheelUp, wheelDown, move, unknown, press});
    EXPECT_EQ((std::vector<float>{1.0f, -1.0f}), catcher->deltas);
    EXPECT_EQ((std::vector<Point>{Point{40, 50}}), catcher->moves);
    EXPECT_EQ(0x22, catcher->modifiers.back());
    // Playback goes as far as the shared key state: the press of button 3 marks entry 3 as down.
    EXPECT_EQ(1, keyStateTable[3]);
    // The press at 1,1 was played after the move, yet the cursor stays where the move record put
    // it.
    EXPECT_EQ((Point{40, 50}), bed.display().cursorPosition());
    // Played events are recorded again (the unknown kind plays nothing).
    std::vector<InputRecord>& again = bed.manager().inputRecords();
    ASSERT_EQ(4u, again.size());
    EXPECT_EQ(1, again[0].wheel);
    // The new record is built from the played event, which carries no button or character for a
    // move, so the stray bytes are gone.
    EXPECT_EQ(0, again[2].code);
    EXPECT_EQ(0, again[2].character);

    // Playing the manager's own list while recording plays each record once.
    bed.manager().dispatchInput(bed.manager().inputRecords());
    // The list being played is also the one being appended to: 4 records are played and 4 added.
    // Playback must stop at the original length, or it would chase its own output without end.
    EXPECT_EQ(8u, bed.manager().inputRecords().size());
}

} // namespace
