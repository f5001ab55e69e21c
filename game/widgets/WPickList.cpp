/*
 * Lets the player choose one key from a list of localised names. fill makes a row for each key and
 * stores the key in it; selecting a row sends that key to the description panel. The Done button
 * and Return both lead to done, which hands the key to picked and then requests the close. A
 * derived class gets the result by overriding picked.
 */
#include "game/widgets/WPickList.h"

#include <algorithm>

#include "common/Language.h"
#include "common/WKYVButton.h"
#include "common/WKYVLargeText.h"
#include "common/WKYVListBox.h"
#include "game/gui/WKadloDesc.h"
#include "game/widgets/DialogKeys.h"
#include "halcyx/gui/WPicture.h"
#include "halcyx/gui/WStdItem.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/ExitCode.h"
#include "halcyx/window/WindowEvent.h"

namespace kyv {

using namespace halcyx;

WPickList::WPickList(WWindow* parent, const WideString& title) : WWindow(parent)
{
    // The picture comes first because its size determines the dialog's own rectangle.
    auto* back = new WPicture(this, Point{0, 0}, WideString("gui/back/Perks"));
    const int32_t w = back->width();
    const int32_t h = back->height();
    // Without a parent the dialog sits at 0, 0.
    const int32_t x = parent ? (parent->width() - w) / 2 : 0;
    const int32_t y = parent ? (parent->height() - h) / 2 : 0;
    setRect(Rect{x, y, x + w, y + h});
    new WKYVLargeText(this, Rect{40, 16, 240, 38}, title, Style::AlignLeft);
    new WKYVButton(this, Point{30, 190}, EventCallback(this, &WPickList::onDone),
                   language.text(WideString("genericGui_done")), WKYVButton::Small);
    new WKYVButton(this, Point{160, 190}, EventCallback(this, &WWindow::closeCancel),
                   language.text(WideString("genericGui_cancel")), WKYVButton::Small);
    descPanel_ = new WKadloDesc(this, Point{310, 20});
    keyList_ = new WKYVListBox(this, Rect{36, 47, 276, 181});
}

WPickList::~WPickList() = default;

void WPickList::picked(const WideString&)
{
}

void WPickList::fill(const std::vector<WideString>& keys, bool sort)
{
    std::vector<WideString> ordered = keys;
    // The order follows the keys and not the names on screen, and equal keys keep the order they
    // came in.
    if (sort)
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const WideString& a, const WideString& b) { return a.compare(b) < 0; });
    std::vector<WListItem*> rows;
    rows.reserve(ordered.size());
    for (const WideString& key : ordered) {
        auto* row = new WStdItem(Point{0, 12}, nullptr, language.rules().value(WideString("name_") + key),
                                 EventCallback(this, &WPickList::onRowSelected), EventCallback());
        // The row shows only the localised name, so the key travels with it for done and
        // onRowSelected.
        row->setExtraText(key);
        rows.push_back(row);
    }
    keyList_->setItems(rows);
    // An empty list selects nothing, and done then leaves the dialog open.
    if (!rows.empty()) {
        keyList_->selectIndex(0, true);
        descPanel_->showKey(ordered.front());
    }
}

void WPickList::done()
{
    WListItem* row = keyList_->getSelectedItem();
    if (!row)
        return;
    // The key is handed over before the close is requested, so the result is stored by the time
    // the modal run ends.
    picked(row->extraText());
    requestClose(kExitOk);
}

bool WPickList::onKeyPress(uint8_t keyCode, uint8_t, KeyModifiers)
{
    if (keyCode == dialogkeys::kReturn)
        done();
    else if (keyCode == dialogkeys::kEscape)
        requestClose(kExitCancel);
    return true;
}

void WPickList::onDone(const ButtonPressEvent&)
{
    done();
}

void WPickList::onRowSelected(const WindowEvent& event)
{
    if (event.source)
        descPanel_->showKey(event.source->extraText());
}

} // namespace kyv
