// Feeds arbitrary bytes to what a paste reads: the desktop clipboard's UTF-8
// text, decoded as the platform hands it on and pasted into an edit box. The
// first three bytes choose the box (plain, whole number, number, or the
// game's themed box, shown as a password or not), its longest text and
// width, its text and where the caret and selection stand; the rest is the
// clipboard. The decoding gives no more characters than bytes and, where it
// replaced nothing, gives back exactly the bytes it read; a plain box holds
// the text around its selection with the pasted text between, cut to the
// longest text; a number box shows the number it holds; caret and anchor
// stay inside the text, a selection copied is the text it covers, and the box
// draws and commits.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/WKYVEditBox.h"
#include "halcyx/event/EventManager.h"
#include "halcyx/event/KeyCodes.h"
#include "halcyx/gui/TextClipboard.h"
#include "halcyx/gui/WEditBox.h"
#include "halcyx/gui/WFloatBox.h"
#include "halcyx/gui/WIntBox.h"
#include "halcyx/image/Image32.h"
#include "halcyx/math/Region.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"
#include "halcyx/time/TimeManager.h"
#include "halcyx/window/WWindowManager.h"
#include "platform/Clipboard.h"
#include "tests/support/window/TestFont.h"

namespace {

using namespace halcyx;

// Engine key codes the target presses.
constexpr uint8_t kKeyReturn = 10;
constexpr uint8_t kKeyInsert = 13;
constexpr uint8_t kKeyLeft = 24;
constexpr uint8_t kKeyHome = 30;
constexpr uint8_t kKeyEnd = 31;

// A style whose normal font sets every character 6 pixels wide and draws nothing.
class FuzzStyle : public Style {
public:
    FuzzStyle() { fonts_[NormalFont] = makeRef<windowtest::TestFont>("fuzz", 10); }
    WideString name() const override { return WideString("fuzzStyle"); }

protected:
    ~FuzzStyle() override = default;
};

// A clipboard in memory, installed while it lives.
class HeldClipboard : public TextClipboard {
public:
    HeldClipboard() { previous_ = TextClipboard::install(this); }
    ~HeldClipboard() override { TextClipboard::install(previous_); }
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

// The characters from..to of the text.
WideString sliceOf(const WideString& text, int32_t from, int32_t to)
{
    return text.substr(static_cast<uint32_t>(from), static_cast<uint32_t>(to - from));
}

bool holdsLoneSurrogate(const std::u16string& text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xDC00 && c <= 0xDFFF)
            return true;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return true;
            ++i;
        }
    }
    return false;
}

void press(WEditBox& box, uint8_t key, KeyModifiers modifiers)
{
    (void)box.onKeyPress(key, 0, modifiers);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    setReportSink([](const char*) {});
    static const bool ready = [] {
        // The caret's timer runs on the time manager, among the event devices.
        eventManager.setCreated(true);
        eventManager.create();
        timeManager.setCreated(true);
        timeManager.create();
        return true;
    }();
    (void)ready;
    if (size < 3)
        return 0;
    const uint8_t kind = data[0];
    const uint8_t limits = data[1];
    const uint8_t place = data[2];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 3), size - 3);

    // The clipboard's text as the platform hands it on.
    const std::u16string decoded = platform::clipboardTextOfUtf8(bytes);
    if (decoded.size() > bytes.size() || holdsLoneSurrogate(decoded))
        __builtin_trap();
    const WideString pasted = WideString::fromChars(decoded.data(), static_cast<uint32_t>(decoded.size()));
    if (decoded.find(u'\xFFFD') == std::u16string::npos && pasted.toUtf8() != bytes)
        __builtin_trap();

    RefPtr<FuzzStyle> style = makeRef<FuzzStyle>();
    HeldClipboard clipboard;
    {
        WWindowManager manager(nullptr, style.get());
        manager.setRect(Rect{0, 0, 640, 480});
        const int32_t width = 8 + (kind >> 4) * 24;
        const Rect rect{10, 10, 10 + width, 30};
        const WideString start(std::string(static_cast<size_t>(limits & 7) * 3, '7').c_str());
        WEditBox* box = nullptr;
        switch (kind & 3) {
        case 0: box = new WEditBox(&manager, rect, start, EventCallback()); break;
        case 1: box = new WIntBox(&manager, rect, 12, EventCallback()); break;
        case 2: box = new WFloatBox(&manager, rect, 1.5f, EventCallback()); break;
        default: {
            auto* themed = new kyv::WKYVEditBox(&manager, rect, start, EventCallback());
            themed->setMasked((kind & 8) != 0);
            box = themed;
            break;
        }
        }
        if ((kind & 3) != 1 && (kind & 3) != 2)
            box->setMaxLength(limits >> 3 == 31 ? WEditBox::kLargestMaxLength : 1 + (limits >> 3) * 3);
        box->beginEdit();
        if ((kind & 4) != 0)
            press(*box, kKeyInsert, 0); // overwrite mode
        // The caret: at the end, or at the start, then stepped left or right with the selection held or not.
        press(*box, (place & 0x80) != 0 ? kKeyHome : kKeyEnd, 0);
        const KeyModifiers held = (place & 0x40) != 0 ? kModShift : 0;
        for (int32_t i = 0; i < (place & 7); ++i)
            press(*box, (place & 0x80) != 0 ? kKeyEnd : kKeyLeft, held);
        const WideString before = box->text();
        const int32_t lo = std::min(box->caret(), box->anchor());
        const int32_t hi = std::max(box->caret(), box->anchor());
        if (lo < 0 || hi > static_cast<int32_t>(before.length()))
            __builtin_trap();

        clipboard.text = pasted;
        press(*box, 'V', (place & 0x20) != 0 ? kModCtrl : 0);
        if ((place & 0x20) == 0)
            press(*box, kKeyInsert, kModShift);
        const WideString& after = box->text();
        const auto length = static_cast<int32_t>(after.length());
        if (length > box->maxLength() || box->caret() < 0 || box->caret() > length || box->anchor() < 0 ||
            box->anchor() > length)
            __builtin_trap();
        if ((kind & 3) == 0 || (kind & 3) == 3) {
            WideString expected = pasted.isEmpty() ? before
                                                   : sliceOf(before, 0, lo) + pasted +
                    sliceOf(before, hi, static_cast<int32_t>(before.length()));
            if (static_cast<int32_t>(expected.length()) > box->maxLength())
                expected.resize(static_cast<uint32_t>(box->maxLength()));
            if (!(after == expected))
                __builtin_trap();
        } else if ((kind & 3) == 1) {
            WideString shown;
            shown.format("%d", static_cast<WIntBox*>(box)->getValue());
            if (!(after == shown))
                __builtin_trap();
        }

        // The selection copied is the text it covers.
        press(*box, kKeyHome, 0);
        press(*box, kKeyEnd, kModShift);
        clipboard.text = WideString();
        press(*box, 'C', kModCtrl);
        if (!(clipboard.text == box->text()))
            __builtin_trap();

        RefPtr<Image32> target = makeRef<Image32>(Size{box->width(), box->height()});
        Region area;
        area.addRect(Rect{0, 0, box->width(), box->height()});
        DrawContext context(target.get(), area, Point{0, 0});
        box->draw(context);
        press(*box, kKeyReturn, 0);
        if (box->isActive() || !(box->savedText() == box->text()))
            __builtin_trap();
    }
    setReportSink(nullptr);
    return 0;
}
