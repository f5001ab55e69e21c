/*
 * Lays out a message above a row of buttons and turns a click or a key into the 1-based position
 * of a button. The button and hot-key lists run in parallel, so one index serves both. The static
 * question call picks captions by the bits of its argument, runs the box and translates the
 * position back into an exit code.
 */
#include "halcyx/gui/WMessageBox.h"

#include <string>

#include "halcyx/event/EventHandler.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/ExitCode.h"
#include "halcyx/gui/WidgetEvents.h"

namespace halcyx {

namespace {

constexpr int32_t kButtonWidth = 95;

constexpr uint8_t kKeyReturn = 10;
constexpr uint8_t kKeyNumpadEnter = 155;

// Pairs an exit code with its caption; ask tests the code as a bit mask.
struct StandardCaption {
    int32_t code;
    const char* caption;
};

// The order here is the left-to-right order of the buttons in ask, and it decides between equal
// hot keys: with both Apply and Open shown, P answers Apply.
constexpr StandardCaption kCaptions[] = {
    {kExitYes, "~Yes"},       {kExitNo, "~No"},       {kExitOk, "~Ok"},       {kExitAccept, "~Accept"},
    {kExitCancel, "~Cancel"}, {kExitClose, "C~lose"}, {kExitRetry, "~Retry"}, {kExitApply, "A~pply"},
    {kExitIgnore, "~Ignore"}, {kExitAbort, "A~bort"}, {kExitOpen, "O~pen"},   {kExitSave, "~Save"},
};

// Changes ASCII letters only, so 'y' (121) becomes 'Y' (89). Captions and typed characters both
// pass through it, which makes hot keys ignore case.
uint8_t upper(uint32_t c)
{
    if (c >= 'a' && c <= 'z')
        c -= 'a' - 'A';
    return static_cast<uint8_t>(c);
}

// The result is relative to the parent: a 300 x 100 box in an 800 x 600 parent gets (250, 250,
// 550, 350).
Rect centred(WWindow* parent, int32_t w, int32_t h)
{
    const int32_t cx = parent->width() / 2;
    const int32_t cy = parent->height() / 2;
    return Rect{cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
}

} // namespace

WMessageBox::WMessageBox(WWindow* parent, const Rect& rect, const WideString& title, const WideString& message,
                         const std::vector<WideString>& captions)
    : WDialog(parent, rect, title)
{
    const int32_t w = width();
    const int32_t h = height();
    Font* font = style() ? style()->normalFont() : nullptr;
    textList_ = new WTextList(this, Rect{0, 20, w, h - 20}, font);
    textList_->setText(WideString::concatenate(WideString("<Jc>"), message));

    const int32_t n = static_cast<int32_t>(captions.size());
    const int32_t room = w - kButtonWidth * n;
    // The free width is split into one gap more than there are buttons, so no buttons means a
    // division by 1. Two buttons in a width of 300 leave 110, a gap of 36 and left edges at 36 and
    // 167. When the buttons need more than the width, the gap is 0.
    const int32_t gap = (room < 0 ? 0 : room) / (n + 1);
    int32_t x = gap;
    for (const WideString& source : captions) {
        WideString caption = source;
        uint8_t hotKey = kNoHotKey;
        // Only the first tilde counts: "C~lose" becomes "Close" with hot key L.
        for (uint32_t i = 0; i < caption.length(); ++i) {
            if (caption[i] != u'~')
                continue;
            caption.erase(i, 1);
            // A tilde at the very end marks no character, so the caption stays without a hot key.
            if (i < caption.length())
                hotKey = upper(caption[i]);
            break;
        }
        buttons_.push_back(new WButton(this, Rect{x, h - 24, x + kButtonWidth, h - 4},
                                       EventCallback(this, &WMessageBox::onButton), caption));
        // Captions without a hot key get an entry too, which keeps the indexes equal to those of
        // buttons_.
        hotKeys_.push_back(hotKey);
        x += gap + kButtonWidth;
    }
}

WMessageBox::~WMessageBox() = default;

WideString WMessageBox::captionOf(int32_t code)
{
    for (const StandardCaption& c : kCaptions)
        if (c.code == code)
            return WideString(c.caption);
    return WideString();
}

int32_t WMessageBox::ask(WWindow* parent, const WideString& title, const WideString& message, int32_t buttons)
{
    std::vector<WideString> captions;
    std::vector<int32_t> codes;
    for (const StandardCaption& c : kCaptions) {
        if (buttons & c.code) {
            captions.emplace_back(c.caption);
            codes.push_back(c.code);
        }
    }
    // Deleted by the window manager once its run has returned.
    auto* box = new WMessageBox(parent, centred(parent, 300, 100), title, message, captions);
    const int32_t k = box->runModal();
    // For Yes and No, position 2 gives codes[1], the No code. Position 0 means that no button was
    // chosen.
    if (k >= 1 && k <= static_cast<int32_t>(codes.size()))
        return codes[static_cast<size_t>(k - 1)];
    return 0;
}

void WMessageBox::showError(WWindow* parent, const WideString& message)
{
    std::string text;
    // Only the report gets this text narrowed to 8-bit characters; the box shows the message
    // unchanged.
    for (uint32_t i = 0; i < message.length(); ++i)
        text.push_back(static_cast<char>(message[i]));
    // The message is data, never a format.
    reportErrorAt(warningChannel, __FILE__, __LINE__, "%s", text.c_str());
    auto* box = new WMessageBox(parent, centred(parent, 300, 100), WideString("Error"), message,
                                std::vector<WideString>{WideString("~Ok")});
    box->runModal();
}

bool WMessageBox::onKeyPress(uint8_t keyCode, uint8_t character, KeyModifiers)
{
    // Return answers a box that has one button only: there is nothing else it could mean.
    if ((keyCode == kKeyReturn || keyCode == kKeyNumpadEnter) && buttons_.size() == 1) {
        requestClose(1);
        return true;
    }
    const uint8_t key = upper(character);
    // A zero character would otherwise match the first button that has no hot key and close the
    // box with it.
    if (key == kNoHotKey)
        return true;
    for (size_t i = 0; i < hotKeys_.size(); ++i) {
        if (hotKeys_[i] == key) {
            requestClose(static_cast<int32_t>(i + 1));
            break;
        }
    }
    return true;
}

void WMessageBox::onButton(const ButtonPressEvent& event)
{
    const WWindow* source = event.source;
    for (size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i] == source) {
            requestClose(static_cast<int32_t>(i + 1));
            return;
        }
    }
    requestClose(0);
}

} // namespace halcyx
