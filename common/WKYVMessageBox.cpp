#include "common/WKYVMessageBox.h"

#include "common/Language.h"
#include "common/WKYVButton.h"
#include "halcyx/font/Font.h"
#include "halcyx/gui/FormattedText.h"
#include "halcyx/gui/WPicture.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/string/Exception.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/ExitCode.h"

namespace kyv {

using namespace halcyx;

namespace {

constexpr int32_t kSlotWidth = 95;
constexpr int32_t kHalfWidth = 201;
constexpr int32_t kHalfHeight = 87;
constexpr uint8_t kKeyEnter = 10;
constexpr uint8_t kKeyEscape = 11;
constexpr uint8_t kKeyPadEnter = 155;
// Where the log says an error box was shown from. Report format: the file
// name and line are part of the message, not __FILE__/__LINE__.
constexpr const char* kReportFile = "common/wmisc_gui";
constexpr long kReportLine = 889;

// The standard codes with their caption keys, in the order the buttons appear.
struct StandardButton {
    int32_t code;
    const char* key;
};
constexpr StandardButton kStandardButtons[] = {
    {kExitYes, "genericGui_yes"},       {kExitNo, "genericGui_no"},         {kExitOk, "genericGui_ok"},
    {kExitAccept, "genericGui_accept"}, {kExitCancel, "genericGui_cancel"}, {kExitClose, "genericGui_close"},
    {kExitRetry, "genericGui_retry"},   {kExitApply, "genericGui_apply"},   {kExitIgnore, "genericGui_ignore"},
    {kExitAbort, "genericGui_abort"},   {kExitOpen, "genericGui_open"},     {kExitSave, "genericGui_save"},
};

// The codes present in a button set, in button order.
std::vector<int32_t> codesOf(int32_t buttons)
{
    std::vector<int32_t> codes;
    for (const StandardButton& b : kStandardButtons)
        if (buttons & b.code)
            codes.push_back(b.code);
    return codes;
}

std::vector<WideString> keysOf(const std::vector<int32_t>& codes)
{
    std::vector<WideString> keys;
    for (int32_t code : codes)
        for (const StandardButton& b : kStandardButtons)
            if (b.code == code)
                keys.emplace_back(b.key);
    return keys;
}

// A 402 x 174 rectangle around a centre point.
Rect around(int32_t cx, int32_t cy)
{
    return Rect{cx - kHalfWidth, cy - kHalfHeight, cx + kHalfWidth, cy + kHalfHeight};
}

} // namespace

WKYVMessageBox::WKYVMessageBox(WWindow* parent, const Rect& rect, const WideString& text,
                               const std::vector<WideString>& keys)
    : WWindow(parent, rect)
{
    // The background lets clicks through to the box.
    auto* background = new WPicture(this, Point{0, 0}, WideString("gui/back/error"));
    background->setMouseTransparent(true);
    setSize(Point{background->width(), background->height()});
    const int32_t w = width();
    const int32_t h = height();

    textList_ = new WTextList(this, Rect{30, 25, 376, 119}, style() ? style()->consoleFont() : nullptr);
    textList_->setTextColor(ColorVector(0.988235f, 0.611765f, 0.282353f), true);
    textList_->setText(WideString::concatenate(WideString("<Jc>"), text));

    // Evenly spread while the 95-pixel slots fit, packed from the left otherwise.
    const int32_t n = static_cast<int32_t>(keys.size());
    const int32_t room = w - kSlotWidth * n;
    const int32_t gap = (room > 0 ? room : 0) / (n + 1);
    int32_t x = gap;
    for (const WideString& key : keys) {
        WideString caption = language.text(key);
        // The themed box has no letter shortcuts: the hot-key mark is dropped.
        for (uint32_t i = 0; i < caption.length(); ++i) {
            if (caption[i] == u'~') {
                caption.erase(i, 1);
                break;
            }
        }
        buttons_.push_back(new WKYVButton(this, Point{x, h - 32}, EventCallback(this, &WKYVMessageBox::onButton),
                                          caption, WKYVButton::Small));
        x += gap + kSlotWidth;
    }
}

WKYVMessageBox::~WKYVMessageBox() = default;

int32_t WKYVMessageBox::ask(WWindow* parent, const WideString& text, int32_t buttons, Point offset)
{
    const std::vector<int32_t> codes = codesOf(buttons);
    const int32_t cx = parent->width() / 2 + offset.x;
    const int32_t cy = parent->height() / 2 + offset.y;
    // Deleted by the window manager once its run has returned.
    auto* box = new WKYVMessageBox(parent, around(cx, cy), text, keysOf(codes));
    const int32_t k = box->runModal();
    if (k >= 1 && k <= static_cast<int32_t>(codes.size()))
        return codes[static_cast<size_t>(k - 1)];
    return 0;
}

WKYVMessageBox* WKYVMessageBox::create(WWindow* parent, const WideString& text, int32_t buttons)
{
    return new WKYVMessageBox(parent, around(parent->width() / 2, parent->height() / 2), text,
                              keysOf(codesOf(buttons)));
}

void WKYVMessageBox::showError(WWindow* window, const WideString& key)
{
    // The key is data, never a format.
    reportErrorAt(warningChannel, kReportFile, kReportLine, "%s", key.toUtf8().c_str());
    const Rect rect = around(window->width() / 2, window->height() / 2);
    auto* box = new WKYVMessageBox(window->getRoot(), rect, language.errorText(key),
                                   std::vector<WideString>{WideString("genericGui_ok")});
    box->runModal();
}

void WKYVMessageBox::showException(WWindow* window, const Exception& error)
{
    showError(window, error.message());
}

void WKYVMessageBox::draw(DrawContext&)
{
}

bool WKYVMessageBox::onKeyPress(uint8_t keyCode, uint8_t, KeyModifiers)
{
    if (keyCode == kKeyEnter || keyCode == kKeyPadEnter || keyCode == kKeyEscape)
        close(kExitCancel);
    return true;
}

void WKYVMessageBox::onButton(const ButtonPressEvent& event)
{
    for (size_t i = 0; i < buttons_.size(); ++i) {
        if (static_cast<WWindow*>(buttons_[i]) == event.source) {
            requestClose(static_cast<int32_t>(i + 1));
            return;
        }
    }
    requestClose(0);
}

} // namespace kyv
