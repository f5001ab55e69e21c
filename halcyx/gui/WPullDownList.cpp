/*
 * Shows one text out of a list and opens a menu below itself to pick another. No index is stored:
 * the label's text is the selection, and an index is found by comparing that text with entries_.
 * While a menu is open, rows_ runs parallel to entries_, so the source of a row's event leads back
 * to its entry. The menu pointer, its watch and the rows belong together, and forgetMenu resets
 * all three after a choice or a cancel.
 */
#include "halcyx/gui/WPullDownList.h"

#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WPullDown.h"
#include "halcyx/gui/WPullDownItem.h"
#include "halcyx/gui/WPullDownSeperator.h"
#include "halcyx/gui/WStdItem.h"
#include "halcyx/gui/WText.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/gui/WidgetSound.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/ExitCode.h"
#include "halcyx/window/WindowEvent.h"

namespace halcyx {

namespace {
// The largest count shown as a plain menu: 16 entries still are, 17 go into a list box.
constexpr size_t kMenuEntries = 16;
}

WPullDownList::WPullDownList(WWindow* parent, const Rect& rect, const EventCallback& changeCallback)
    : WWindow(parent, rect), changeCallback_(changeCallback)
{
    const int32_t w = width();
    const int32_t h = height();
    // The label takes the box's whole height: the text stands where it would in a label two pixels in from
    // the top and bottom, but a font as tall as the box keeps its lowest rows (an underscore).
    selectionLabel_ = new WText(this, Rect{5, 0, w - h, h}, WideString(), Style::AlignLeft);
    // The button is about as wide as the field is high. For a field of 100 by 20 the label spans x
    // 5 to 80 and the button x 80 to 98, y 2 to 18.
    dropButton_ = new WButton(this, Rect{w - h, 2, w - 2, h - 2}, EventCallback(this, &WPullDownList::onDropPressed),
                              WideString("v"));
}

WPullDownList::~WPullDownList() = default;

void WPullDownList::setEntries(const std::vector<WideString>& entries)
{
    entries_ = entries;
    // The label goes back to the first entry even if the text shown before is also in the new
    // list.
    selectionLabel_->setText(entries_.empty() ? WideString() : entries_.front());
}

void WPullDownList::setSelectedText(const WideString& text)
{
    if (entries_.empty())
        return;
    for (const WideString& entry : entries_) {
        if (entry == text) {
            selectionLabel_->setText(text);
            return;
        }
    }
    selectionLabel_->setText(entries_.front());
    changeCallback_.fire(WindowEvent(this));
}

void WPullDownList::setSelectedIndex(int32_t index)
{
    if (index >= 0 && static_cast<size_t>(index) < entries_.size())
        selectionLabel_->setText(entries_[static_cast<size_t>(index)]);
}

WideString WPullDownList::getSelectedText() const
{
    return selectionLabel_->text();
}

int32_t WPullDownList::getSelectedIndex() const
{
    const WideString& shown = selectionLabel_->text();
    // Equal entries can't be told apart: with "a", "b", "a", choosing the third row reads back as
    // index 0.
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i] == shown)
            return static_cast<int32_t>(i);
    return -1;
}

void WPullDownList::draw(DrawContext& context)
{
    if (Style* s = style())
        s->drawSunkenPanel(context, Rect{0, 0, width(), height()}, true);
}

uint8_t WPullDownList::onMousePress(const Point&, uint8_t, KeyModifiers)
{
    playWidgetSound(WideString("sound/game/BUTN_PullDown.wav"));
    open();
    return 1;
}

WPullDown* WPullDownList::openMenu() const
{
    // openMenu_ is a raw pointer that can outlast its menu, so it is handed out only while the
    // watch still has a target.
    return menuWatch_.target() ? openMenu_ : nullptr;
}

void WPullDownList::open()
{
    if (openMenu())
        return;
    WWindow* owner = parent();
    if (!owner)
        return;
    const Rect& r = rect();
    // The menu is a child of the field's parent, not of the field, so the field's own rect places
    // it without conversion.
    auto* menu = new WPullDown(owner, Rect{r.left, r.bottom, r.right, r.bottom + 5},
                               EventCallback(this, &WPullDownList::onMenuCancelled));
    openMenu_ = menu;
    // Bound for its target alone; this class never fires it.
    menuWatch_ = EventCallback(menu, &WWindow::closeCancel);
    rows_.clear();
    if (entries_.size() > kMenuEntries) {
        // The menu gets a fixed height of 300 and the box fills it but for a margin of 5 pixels on
        // each side.
        menu->setSize(Point{r.width(), 300});
        auto* box = new WListBox(menu, Rect{5, 5, menu->width() - 5, 295});
        std::vector<WListItem*> rows;
        for (const WideString& entry : entries_) {
            auto* row = new WStdItem(Point{0, 18}, nullptr, entry,
                                     EventCallback(this, &WPullDownList::onChooseAndClose), EventCallback());
            rows.push_back(row);
            rows_.push_back(row);
        }
        box->setItems(rows);
        box->selectIndex(getSelectedIndex(), true);
        return;
    }
    for (const WideString& entry : entries_) {
        WListItem* item;
        // An empty entry becomes a separator, which has no callbacks and so can't be chosen.
        if (entry.isEmpty())
            item = new WPullDownSeperator(Point{0, 8});
        else
            item = new WPullDownItem(Point{0, 18}, nullptr, entry, EventCallback(),
                                     EventCallback(this, &WPullDownList::onChoose), false);
        // Separators are recorded too, which keeps row and entry indexes equal: for "A", "", "B"
        // the item of "B" is row 2 and entries_[2].
        rows_.push_back(item);
        menu->addItem(item);
    }
}

void WPullDownList::adoptMenu(WPullDown* menu)
{
    // The caller must then add one row per entry, in entry order, or entryOfRow will lead to the
    // wrong text.
    openMenu_ = menu;
    menuWatch_ = EventCallback(menu, &WWindow::closeCancel);
    rows_.clear();
}

EventCallback WPullDownList::chooseHandler()
{
    return EventCallback(this, &WPullDownList::onChoose);
}

EventCallback WPullDownList::menuCancelHandler()
{
    return EventCallback(this, &WPullDownList::onMenuCancelled);
}

int32_t WPullDownList::entryOfRow(const void* row) const
{
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i] == row)
            return static_cast<int32_t>(i);
    return -1;
}

void WPullDownList::forgetMenu()
{
    openMenu_ = nullptr;
    menuWatch_ = EventCallback();
    rows_.clear();
}

void WPullDownList::onDropPressed(const ButtonPressEvent&)
{
    open();
}

void WPullDownList::onMenuCancelled(const WindowEvent&)
{
    forgetMenu();
}

void WPullDownList::onChoose(const WindowEvent& event)
{
    const int32_t index = entryOfRow(event.source);
    if (index < 0)
        return;
    // The text comes from entries_ itself, so it is found and the fallback event in
    // setSelectedText stays out. The change is thus fired once, below, even when the entry was
    // already selected.
    setSelectedText(entries_[static_cast<size_t>(index)]);
    // Closing is left to the WPullDownItem, whose activate closes its parent after this callback
    // returns.
    forgetMenu();
    changeCallback_.fire(WindowEvent(this));
}

void WPullDownList::onChooseAndClose(const WindowEvent& event)
{
    const int32_t index = entryOfRow(event.source);
    if (index < 0)
        return;
    setSelectedText(entries_[static_cast<size_t>(index)]);
    // The close request has to come before forgetMenu, which clears the pointer it needs.
    if (WPullDown* menu = openMenu())
        menu->requestClose(kExitCancel);
    forgetMenu();
    changeCallback_.fire(WindowEvent(this));
}

} // namespace halcyx
