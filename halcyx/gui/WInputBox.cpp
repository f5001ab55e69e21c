/*
 * Runs a small modal dialog and hands back what its entry box holds. Both constructors create the
 * entry box and then share build for the prompt and the button. ask and askInt run the dialog and
 * read the entry afterwards, so their result does not tell how it was closed.
 */
#include "halcyx/gui/WInputBox.h"

#include "halcyx/event/EventHandler.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WEditBox.h"
#include "halcyx/gui/WIntBox.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/ExitCode.h"

namespace halcyx {

namespace {

Rect centred(WWindow* parent, int32_t w, int32_t h)
{
    // The parent must not be null. In an 800 x 600 parent, a 200 x 100 box gets 300, 250, 500,
    // 350.
    const int32_t cx = parent->width() / 2;
    const int32_t cy = parent->height() / 2;
    return Rect{cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
}

} // namespace

WInputBox::WInputBox(WWindow* parent, const Rect& rect, const WideString& title, const WideString& prompt,
                     const WideString& initial)
    : WDialog(parent, rect, title)
{
    entryBox_ = new WEditBox(this, Rect{5, height() - 50, width() - 5, height() - 30}, initial,
                             EventCallback(this, &WInputBox::onEntryChanged));
    build(prompt);
}

WInputBox::WInputBox(WWindow* parent, const Rect& rect, const WideString& title, const WideString& prompt,
                     int32_t initial)
    : WDialog(parent, rect, title)
{
    intBox_ = new WIntBox(this, Rect{5, height() - 50, width() - 5, height() - 30}, initial,
                          EventCallback(this, &WInputBox::onEntryChanged));
    // Both pointers name the same box, so onModalStart can start the edit without knowing which
    // variant was built.
    entryBox_ = intBox_;
    build(prompt);
}

WInputBox::~WInputBox() = default;

void WInputBox::build(const WideString& prompt)
{
    const int32_t w = width();
    const int32_t h = height();
    promptList_ = new WTextList(this, Rect{0, 18, w, h - 40}, style() ? style()->normalFont() : nullptr);
    promptList_->setText(prompt);
    // Centres the 100-wide button: in a box 200 wide, x is 50 and the button ends at 150.
    const int32_t x = (w - 100) / 2;
    new WButton(this, Rect{x, h - 24, x + 100, h - 4}, EventCallback(this, &WInputBox::onOk), WideString("Ok"));
}

WideString WInputBox::ask(WWindow* parent, const WideString& prompt, const WideString& initial)
{
    // Deleted by the window manager after the run, so the entry box is still readable.
    auto* box = new WInputBox(parent, centred(parent, 200, 100), WideString("Input:"), prompt, initial);
    box->runModal();
    return box->entryBox()->text();
}

int32_t WInputBox::askInt(WWindow* parent, const WideString& prompt, int32_t initial)
{
    // The int32_t initial value selects the number constructor, which sets intBox_; the read after
    // the run depends on that.
    auto* box = new WInputBox(parent, centred(parent, 200, 100), WideString("Input:"), prompt, initial);
    box->runModal();
    return box->intBox()->getValue();
}

void WInputBox::onModalStart()
{
    WDialog::onModalStart();
    entryBox_->beginEdit();
}

void WInputBox::onEntryChanged(const TextChangedEvent& event)
{
    // An edit can end for other reasons and still report here; those leave the dialog open.
    if (event.reason == TextChangedEvent::ReasonReturn)
        close(kExitOk);
}

void WInputBox::onOk(const ButtonPressEvent&)
{
    requestClose(kExitOk);
}

} // namespace halcyx
