/*
 * Edits one line of text through a caret and an anchor, whose span is the selection. beginEdit
 * takes the capture and starts the blink timer; presses, moves and keys then change the text, and
 * the ways out are commit or revert followed by endEdit. Editing steps work on character indices,
 * and scrollLeft or scrollRight turns the caret index into a pixel position and shifts the text
 * when the caret would be out of view. savedText_ holds the text that revert puts back.
 */
#include "halcyx/gui/WEditBox.h"

#include <algorithm>

#include "halcyx/event/InputEvents.h"
#include "halcyx/font/Font.h"
#include "halcyx/gui/TextClipboard.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"
#include "halcyx/time/TimerTickEvent.h"

namespace halcyx {

namespace {
// Engine key codes the box handles.
constexpr uint8_t kKeyBack = 8;
constexpr uint8_t kKeyTab = 9;
constexpr uint8_t kKeyReturn = 10;
constexpr uint8_t kKeyEscape = 11;
constexpr uint8_t kKeyInsert = 13;
constexpr uint8_t kKeyDelete = 14;
constexpr uint8_t kKeyLeft = 24;
constexpr uint8_t kKeyRight = 25;
constexpr uint8_t kKeyPageUp = 28;
constexpr uint8_t kKeyPageDown = 29;
constexpr uint8_t kKeyHome = 30;
constexpr uint8_t kKeyEnd = 31;
constexpr uint8_t kKeyC = 'C';
constexpr uint8_t kKeyV = 'V';
constexpr uint8_t kKeyX = 'X';
constexpr uint8_t kKeyNumpadEnter = 155;
} // namespace

WEditBox::WEditBox(WWindow* parent, const Rect& rect, const WideString& text, const EventCallback& changeCallback)
    : WWindow(parent, rect), changeCallback_(changeCallback)
{
    if (Style* s = style()) {
        font_ = s->normalFont();
        setCursor(s->caretCursor());
    }
    savedText_ = text_;
    setText(text);
}

WEditBox::~WEditBox() = default;

// ---- Added operations.

void WEditBox::parseText()
{
}

void WEditBox::filterChar(char16_t& character)
{
    // 0 marks a refused character, which onKeyPress does not insert.
    if (character < 32 || character > 126)
        character = 0;
}

void WEditBox::fireTextChanged()
{
    changeCallback_.fire(TextChangedEvent(this, text_, 0, 0.0f, endReason()));
}

int32_t WEditBox::endReason() const
{
    if (has(kEndedByReturn))
        return TextChangedEvent::ReasonReturn;
    if (has(kEndedByTab))
        return TextChangedEvent::ReasonTab;
    return TextChangedEvent::ReasonOther;
}

void WEditBox::setFlag(uint8_t flag, bool on)
{
    setBit(editFlags_, flag, on);
}

// ---- State.

void WEditBox::onTextChanged()
{
    // Text set from outside counts as committed, so a later revert returns to it. The indices are
    // cut to the new length before scrollRight measures up to the caret.
    savedText_ = text_;
    caret_ = std::min(caret_, length());
    anchor_ = std::min(anchor_, length());
    scrollRight(0);
}

void WEditBox::onResize(const Point&)
{
    // A box laid out after its text was set kept the scroll worked out for its
    // old width (none at all for a box made with an empty rectangle), which
    // pushed the text out of view; the scroll starts over from the text's start.
    scrollX_ = 0;
    scrollRight(0);
}

void WEditBox::setMaxLength(int32_t n)
{
    maxLength_ = std::clamp(n, 1, kLargestMaxLength);
    const auto limit = static_cast<uint32_t>(maxLength_);
    if (text_.length() > limit)
        text_.resize(limit);
    // The saved text is cut too, or a revert could bring back a text longer than the limit.
    if (savedText_.length() > limit)
        savedText_.resize(limit);
    caret_ = std::min(caret_, length());
    anchor_ = std::min(anchor_, length());
    invalidate();
}

void WEditBox::beginEdit()
{
    activate(nullptr);
    captureMouse();
    // Anchor at 0 and caret at the end select the whole text, so the first typed character
    // replaces it.
    anchor_ = 0;
    caret_ = length();
    setFlag(kCaretShown, true);
    caretTimer_.start(EventCallback(this, &WEditBox::onCaretTick), kCaretBlinkMs, true);
    scrollRight(0);
}

void WEditBox::endEdit()
{
    if (!isActive())
        return;
    deactivate(nullptr);
    releaseMouse();
    setFlag(kMouseSelecting, false);
    setFlag(kCaretShown, false);
    caretTimer_.stop();
    // With the caret back at 0, scrollLeft shows the start of the text again.
    caret_ = anchor_ = 0;
    scrollLeft(0);
}

void WEditBox::commit()
{
    // The order matters: an override of parseText may change the text before it is saved and
    // reported, and the event reads the tab and return flags, so they are cleared last.
    parseText();
    savedText_ = text_;
    invalidate();
    fireTextChanged();
    setFlag(kEndedByTab, false);
    setFlag(kEndedByReturn, false);
}

void WEditBox::revert()
{
    text_ = savedText_;
    caret_ = std::min(caret_, length());
    anchor_ = std::min(anchor_, length());
    invalidate();
}

void WEditBox::onCaretTick(const TimerTickEvent&)
{
    setFlag(kCaretShown, !has(kCaretShown));
    invalidate();
}

// ---- Geometry.

int32_t WEditBox::charWidth(char16_t c) const
{
    return font_ ? font_->getCharSize(c).width : 0;
}

int32_t WEditBox::textWidth(int32_t from, int32_t to) const
{
    from = std::clamp(from, 0, length());
    to = std::clamp(to, from, length());
    if (!font_ || to == from)
        return 0;
    return font_->measureString(text_.substr(static_cast<uint32_t>(from), static_cast<uint32_t>(to - from))).width;
}

int32_t WEditBox::textX(int32_t index) const
{
    return textWidth(0, index) + scrollX_;
}

int32_t WEditBox::indexAt(int32_t x) const
{
    // A point left of the first character gives 0.
    if (x < scrollX_)
        return 0;
    // Walks the characters until their summed width passes x. With scroll 0 and characters 10
    // wide, x = 25 stops at p = 30 with i = 3 and gives index 2; past the end the result is the
    // length.
    int32_t p = scrollX_;
    int32_t i = 0;
    const int32_t len = length();
    while (p <= x && i <= len) {
        if (i < len)
            p += charWidth(text_[static_cast<uint32_t>(i)]);
        ++i;
    }
    return std::min(i - 1, len);
}

bool WEditBox::caretVisible() const
{
    // Six pixels stay free at the right for the caret: in a box 100 wide it is in view from 0 to
    // 94.
    return caretX_ >= 0 && caretX_ <= width() - 6;
}

void WEditBox::scrollLeft(int32_t margin)
{
    caretX_ = textX(caret_);
    if (caretVisible()) {
        invalidate();
        return;
    }
    // Goes back from the caret until margin pixels are covered, then the view starts one character
    // further left. Width 100, 30 characters of 10 pixels, caret 12 and margin 25: i ends at 9,
    // the scroll is -80 and the caret lands at 40.
    int32_t i = caret_;
    int32_t sum = 0;
    while (i > 0 && sum < margin) {
        --i;
        sum += charWidth(text_[static_cast<uint32_t>(i)]);
    }
    if (textWidth(0, length()) <= width() - 6)
        scrollX_ = 0;
    else
        scrollX_ = -textWidth(0, std::max(i - 1, 0));
    caretX_ = textX(caret_);
    invalidate();
}

void WEditBox::scrollRight(int32_t margin)
{
    caretX_ = textX(caret_);
    if (caretVisible()) {
        invalidate();
        return;
    }
    const int32_t len = length();
    int32_t i = caret_;
    int32_t sum = 0;
    while (i < len && sum < margin) {
        sum += charWidth(text_[static_cast<uint32_t>(i)]);
        ++i;
    }
    // Puts the boundary found past the caret at the right limit, with the scroll kept at 0 or
    // below. Width 100, 30 characters of 10 pixels, caret 20 and margin 25: i is 23, the scroll
    // -136 and the caret lands at 64.
    scrollX_ = std::min(0, width() - textWidth(0, i) - 6);
    if (scrollX_ != 0 && textX(len) < width() - 6)
        scrollX_ = std::min(0, width() - textWidth(0, std::max(len - 1, 0)) - 6);
    caretX_ = textX(caret_);
    invalidate();
}

// ---- Editing primitives.

void WEditBox::insertChar(char16_t c)
{
    // A full text refuses an insertion, but overwrite mode can still replace a character within
    // it.
    if (isInsertMode() && length() >= maxLength_)
        return;
    if (caret_ >= maxLength_)
        return;
    const WideString one = WideString::fromChars(&c, 1);
    const auto at = static_cast<uint32_t>(caret_);
    if (isInsertMode())
        text_.insert(at, one);
    else if (caret_ < length())
        text_.replace(at, 1, one);
    else
        text_.append(one);
    ++caret_;
    anchor_ = caret_;
    scrollRight(0);
}

void WEditBox::deleteCharAtCaret()
{
    if (text_.isEmpty() || caret_ >= length())
        return;
    text_.erase(static_cast<uint32_t>(caret_), 1);
    scrollLeft(quarter());
}

void WEditBox::deleteSelection()
{
    if (caret_ == anchor_ || text_.isEmpty())
        return;
    // The caret may be on either side of the anchor, so the span is ordered first; both then
    // collapse to its start.
    const int32_t lo = std::min(caret_, anchor_);
    const int32_t hi = std::min(std::max(caret_, anchor_), length());
    caret_ = anchor_ = lo;
    text_.erase(static_cast<uint32_t>(lo), static_cast<uint32_t>(hi - lo));
    scrollLeft(quarter());
}

void WEditBox::copy()
{
    if (!hasSelection())
        return;
    const int32_t lo = std::min(caret_, anchor_);
    const int32_t hi = std::max(caret_, anchor_);
    TextClipboard::current().put(text_.substr(static_cast<uint32_t>(lo), static_cast<uint32_t>(hi - lo)));
}

void WEditBox::paste()
{
    const WideString pasted = TextClipboard::current().get();
    if (pasted.isEmpty())
        return;
    deleteSelection();
    text_.insert(static_cast<uint32_t>(caret_), pasted);
    parseText();
    // What exceeds the limit is lost from the end of the whole text: limit 5, "abc" with the caret
    // at 1 and "XYZ" pasted give "aXYZbc", cut to "aXYZb", caret 4.
    if (length() > maxLength_)
        text_.resize(static_cast<uint32_t>(maxLength_));
    caret_ = anchor_ = std::min(caret_ + static_cast<int32_t>(pasted.length()), length());
    scrollRight(quarter());
}

void WEditBox::cut()
{
    if (!hasSelection())
        return;
    copy();
    deleteSelection();
}

// Skips the rest of the word and the spaces after it, giving the next word's start: in "ab  cd" 0
// gives 4, and 4 gives the length, 6.
int32_t WEditBox::wordEnd(int32_t i) const
{
    const int32_t len = length();
    if (len == 0)
        return 0;
    i = std::clamp(i, 0, len - 1);
    while (i < len && text_[static_cast<uint32_t>(i)] != u' ')
        ++i;
    while (i < len && text_[static_cast<uint32_t>(i)] == u' ')
        ++i;
    return i;
}

int32_t WEditBox::wordStart(int32_t i) const
{
    const int32_t len = length();
    if (len == 0)
        return 0;
    // Starting one to the left lets a caret at a word's start reach the word before: in "ab  cd" 6
    // gives 4, and 4 gives 0.
    int32_t j = std::clamp(i - 1, 0, len - 1);
    if (text_[static_cast<uint32_t>(j)] == u' ') {
        while (j > 0 && text_[static_cast<uint32_t>(j)] == u' ')
            --j;
    }
    while (j > 0 && text_[static_cast<uint32_t>(j - 1)] != u' ')
        --j;
    return j;
}

// ---- Input.

uint8_t WEditBox::onMousePress(const Point& point, uint8_t button, KeyModifiers)
{
    if (button == kMouseLeft) {
        // The first press just starts editing with the whole text selected; a later press inside
        // places the caret. The capture brings in presses outside the box, which end the edit.
        if (!hasCapture()) {
            beginEdit();
        } else if (!hitTest(point)) {
            commit();
            endEdit();
        } else {
            setFlag(kMouseSelecting, true);
            caret_ = anchor_ = indexAt(point.x);
            caretX_ = textX(caret_);
            invalidate();
        }
    } else if (button == kMouseRight) {
        if (isActive() && !hitTest(point)) {
            revert();
            endEdit();
        }
    }
    return 1;
}

uint8_t WEditBox::onMouseMove(const Point& point, KeyModifiers)
{
    if (!has(kMouseSelecting))
        return 1;
    // Dragging past an edge takes the caret one character beyond the visible part and scrolls
    // there; the anchor stays, so the selection follows.
    if (point.x < 0) {
        caret_ = std::max(indexAt(0) - 1, 0);
        scrollLeft(quarter());
    } else if (point.x > width()) {
        caret_ = std::min(indexAt(width()) + 1, length());
        scrollRight(quarter());
    } else {
        caret_ = indexAt(point.x);
        caretX_ = textX(caret_);
        invalidate();
    }
    return 1;
}

uint8_t WEditBox::onMouseRelease(const Point&, uint8_t button, KeyModifiers)
{
    if (button == kMouseLeft)
        setFlag(kMouseSelecting, false);
    return 1;
}

uint8_t WEditBox::onMouseDouble(const Point& point, uint8_t button, KeyModifiers)
{
    if (button == kMouseLeft && isActive()) {
        // Moves after the double click must not drag the selection. In "ab cd" a double click on
        // "a" sets caret 3 and anchor 0, which takes the word and its space.
        setFlag(kMouseSelecting, false);
        caret_ = wordEnd(indexAt(point.x));
        anchor_ = wordStart(std::max(caret_ - 1, 0));
        scrollRight(0);
    }
    return 1;
}

bool WEditBox::onKeyPress(uint8_t key, uint8_t character, KeyModifiers modifiers)
{
    if (!hasCapture() || !isFocused() || has(kMouseSelecting))
        return false;
    const bool ctrl = (modifiers & kModCtrl) != 0;
    const bool shift = (modifiers & kModShift) != 0;

    // The clipboard keys return before the switch, where Ctrl+Insert would flip the insert mode
    // and Shift+Delete would just delete.
    if ((key == kKeyInsert || key == kKeyC) && ctrl && !shift) {
        copy();
        return true;
    }
    if (key == kKeyV && ctrl && !shift) {
        paste();
        return true;
    }
    if (key == kKeyX && ctrl && !shift) {
        cut();
        return true;
    }
    if (key == kKeyInsert && shift && !ctrl) {
        paste();
        return true;
    }
    if (key == kKeyDelete && shift && !ctrl) {
        cut();
        return true;
    }

    switch (key) {
    case kKeyBack:
        if (hasSelection()) {
            deleteSelection();
        } else if (caret_ > 0) {
            // The caret steps back first, so it indexes the character to remove; its width must be
            // read before the erase.
            --caret_;
            caretX_ -= charWidth(text_[static_cast<uint32_t>(caret_)]);
            text_.erase(static_cast<uint32_t>(caret_), 1);
            anchor_ = caret_;
            invalidate();
        }
        break;
    case kKeyTab:
        // The flag must be set before commit, whose event takes its reason from it.
        setFlag(kEndedByTab, true);
        commit();
        endEdit();
        break;
    case kKeyReturn:
    case kKeyNumpadEnter:
        setFlag(kEndedByReturn, true);
        commit();
        endEdit();
        break;
    case kKeyEscape:
        revert();
        endEdit();
        break;
    case kKeyInsert:
        setFlag(kInsertMode, !isInsertMode());
        scrollRight(0);
        break;
    case kKeyDelete:
        if (hasSelection())
            deleteSelection();
        else
            deleteCharAtCaret();
        break;
    case kKeyLeft:
        if (ctrl)
            caret_ = wordStart(caret_);
        else if (caret_ > 0)
            --caret_;
        caretX_ = textX(caret_);
        // Without Shift the anchor joins the caret and the selection ends; with Shift it stays and
        // the selection is extended or shrunk.
        if (!shift)
            anchor_ = caret_;
        scrollLeft(quarter());
        break;
    case kKeyRight:
        if (ctrl)
            caret_ = wordEnd(caret_);
        else if (caret_ < length())
            ++caret_;
        caretX_ = textX(caret_);
        if (!shift)
            anchor_ = caret_;
        scrollRight(quarter());
        break;
    case kKeyPageUp:
        // Steps just left of the visible text, and the wide margin turns nearly a whole page:
        // width 100, 10-pixel characters and scroll -300 give caret 29, then scroll -200 with the
        // caret at 90.
        caret_ = std::max(indexAt(0) - 1, 0);
        if (!shift)
            anchor_ = caret_;
        scrollLeft(width() - quarter());
        break;
    case kKeyPageDown:
        caret_ = std::min(indexAt(width()) + 1, length());
        if (!shift)
            anchor_ = caret_;
        scrollRight(width() - quarter());
        break;
    case kKeyHome:
        caret_ = 0;
        if (!shift)
            anchor_ = 0;
        scrollLeft(0);
        break;
    case kKeyEnd:
        caret_ = length();
        if (!shift)
            anchor_ = caret_;
        scrollRight(0);
        break;
    default:
        break;
    }

    // A key held with Ctrl is a control key and carries no printable character (Ctrl+A types no "a"); Ctrl with
    // Alt is how some keyboards reach their third characters, which do type.
    const bool alt = (modifiers & kModAlt) != 0;
    char16_t c = ctrl && !alt ? u'\0' : static_cast<char16_t>(character);
    // Keys handled in the switch arrive here as well, so a control character that comes with one
    // has to be refused, or it would be inserted after the key's own action.
    filterChar(c);
    if (c != 0) {
        deleteSelection();
        insertChar(c);
    }
    return true;
}

// ---- Painting.

void WEditBox::draw(DrawContext& context)
{
    Style* s = style();
    if (!s)
        return;
    const int32_t w = width();
    const int32_t h = height();
    s->drawSunkenPanel(context, Rect{0, 0, w, h}, true);
    // The selection is painted before the text, which would otherwise be covered.
    if (hasSelection()) {
        const int32_t lo = std::min(caret_, anchor_);
        const int32_t hi = std::max(caret_, anchor_);
        const int32_t left = textX(lo) + kTextMargin;
        const int32_t right = std::min(left + textWidth(lo, hi), w - kTextMargin);
        context.rect(Rect{left, kTextMargin, right, h - kTextMargin}, s->selectionFillColor().toColor32(), true);
    }
    const Color32 textColour = s->windowTextColor().toColor32();
    if (font_) {
        font_->setColor(s->windowTextColor());
        const Rect clip{kTextMargin, kTextMargin, w - kTextMargin, h - kTextMargin};
        context.drawString(Point{scrollX_ + kTextMargin, (h - font_->getHeight()) / 2}, *font_, text_, &clip);
    }
    if (has(kCaretShown) && isActive()) {
        int32_t right = caretX_ + 2;
        if (!isInsertMode()) {
            // In overwrite mode the caret is a block as wide as the character it will replace, or
            // a space at the end; in insert mode it is one pixel wide.
            const char16_t under = caret_ < length() ? text_[static_cast<uint32_t>(caret_)] : u' ';
            right = caretX_ + 1 + charWidth(under);
        }
        context.rect(Rect{caretX_ + 1, kTextMargin, right, h - kTextMargin}, textColour, true);
    }
}

} // namespace halcyx
