/*
 * Puts shared state in place for a widget test and takes it back afterwards. The Widgets
 * constructor starts the time manager, gives the bed's style the fixed-width font and routes
 * widget sounds into a list; its destructor removes the sound player and stops the time manager.
 * Recorder turns events into plain vectors for a test to compare. FakeClipboard stands apart from
 * the fixture and is in force while a test keeps one alive.
 */
#pragma once
// What the widget tests share: a fixed-width font, a clipboard in memory, a
// recorder of widget events and a test bed with a running time manager and
// a sound player that writes the sounds down.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "halcyx/event/EventHandler.h"
#include "halcyx/font/Font.h"
#include "halcyx/gui/TextClipboard.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/gui/WidgetSound.h"
#include "halcyx/time/TimeManager.h"
#include "tests/support/window/WindowTestBed.h"

namespace widgettest {

using namespace halcyx;
using namespace windowtest;

// Key codes the widget tests press.
constexpr uint8_t kBack = 8, kTab = 9, kReturn = 10, kEscape = 11, kInsert = 13, kHome = 30, kEnd = 31;

// Every character 6 pixels wide, lines 10 high; draws nothing.
class FixedFont : public Font {
public:
    static constexpr int32_t kAdvance = 6;
    Image* getImage() override { return nullptr; }
    int32_t getHeight() const override { return 10; }
    Size getCharSize(uint32_t) override { return Size{kAdvance, 10}; }
    Size measureString(const WideString& text) override
    {
        return Size{static_cast<int32_t>(text.length()) * kAdvance, 10};
    }
    int32_t drawChar(Image&, const Point& at, uint32_t, const Rect*) override { return at.x + kAdvance; }
    // The result is the x just past the text: three characters drawn at x 5 give 5 + 18 = 23.
    int32_t drawString(Image&, const Point& at, const WideString& text, const Rect*) override
    {
        return at.x + measureString(text).width;
    }
    void setColor(const ColorVector& colour) override { colour_ = colour; }
    ColorVector getColor() const override { return colour_; }
    WideString name() const override { return WideString("fixed"); }
    WideString imagePath() const override { return WideString(); }

private:
    ColorVector colour_;
};

// A clipboard in memory.
class FakeClipboard : public TextClipboard {
public:
    // The clipboard displaced here is put back by the destructor, so fakes may be nested as long
    // as they are destroyed in reverse order.
    FakeClipboard() { previous_ = TextClipboard::install(this); }
    ~FakeClipboard() override { TextClipboard::install(previous_); }
    bool put(const WideString& t) override
    {
        text = t;
        return true;
    }
    WideString get() override { return text; }
    WideString text;

private:
    TextClipboard* previous_ = nullptr;
};

// Keeps the low byte of each 16-bit unit: characters below 256 keep their value, but U+0141 would
// come out as 0x41, the letter A.
inline std::string narrow(const WideString& w)
{
    std::string out;
    for (char16_t c : w)
        out.push_back(static_cast<char>(c));
    return out;
}

// Writes down the widget events it receives, with the clock's reading.
class Recorder : public EventHandler {
public:
    explicit Recorder(FakeClock& clock) : clock_(clock) {}
    void onButton(const ButtonPressEvent& e)
    {
        presses.push_back(e.point);
        pressTimes.push_back(clock_.now());
    }
    void onScroll(const ScrollEvent& e) { scrolls.push_back(e.position); }
    void onSlider(const SliderChangedEvent& e) { sliders.push_back(e.value); }
    void onCheck(const CheckBoxChangeEvent& e) { checks.push_back(Check{e.source, e.checked}); }
    // Text and reason share one string, so the text "ab" with reason 2 is noted as "ab/2".
    void onText(const TextChangedEvent& e) { texts.push_back(narrow(e.text) + "/" + std::to_string(e.reason)); }

    std::vector<Point> presses;
    std::vector<uint64_t> pressTimes;
    std::vector<int32_t> scrolls;
    std::vector<int32_t> sliders;
    std::vector<std::string> texts;
    struct Check {
        WWindow* source;
        bool checked;
        bool operator==(const Check&) const = default;
    };
    std::vector<Check> checks;

private:
    FakeClock& clock_;
};

class Widgets : public testing::Test {
protected:
    Widgets()
    {
        bed.app().setFrameMs(1);
        timeManager.setCreated(true);
        timeManager.create();
        bed.style().setNormalFont(font.get());
        setWidgetSoundPlayer([this](const WideString& s) { sounds.push_back(narrow(s)); });
    }
    ~Widgets() override
    {
        // The player's lambda holds this fixture's address, so it has to be taken out before the
        // sounds list is destroyed.
        setWidgetSoundPlayer(nullptr);
        timeManager.destroy();
        timeManager.setCreated(false);
    }

    // The bed comes first because rec takes a reference to its clock while being built; members
    // are destroyed in reverse order, so the bed outlives rec.
    WindowTestBed bed;
    RefPtr<FixedFont> font = makeRef<FixedFont>();
    Recorder rec{bed.clock()};
    std::vector<std::string> sounds;
};

} // namespace widgettest
