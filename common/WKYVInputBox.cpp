/*
 * Builds a small dialog whose children are placed at fixed positions over its picture. It ends
 * through the OK or Cancel button, or through Return in the entry, which arrives as a text change
 * event. The entered text stays in the edit box for the caller to read.
 */
#include "common/WKYVInputBox.h"

#include "common/Language.h"
#include "common/WKYVButton.h"
#include "common/WKYVEditBox.h"
#include "common/WKYVLargeText.h"
#include "common/WKYVMediumText.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/ExitCode.h"

namespace kyv {

using namespace halcyx;

namespace {


} // namespace

WKYVInputBox::WKYVInputBox(WWindow* parent, const WideString& initialText, const WideString& titleKey,
                           const WideString& promptKey)
    : WPicture(parent, Point{250, 250}, WideString("gui/back/input_single"))
{
    WideString title = language.text(titleKey);
    // A title without a translation is shown as given, so plain text works in place of a key.
    if (title.isEmpty())
        title = titleKey;
    new WKYVLargeText(this, Rect{50, 25, 283, 51}, title, Style::AlignCenter);
    new WKYVMediumText(this, Rect{25, 72, 295, 94}, language.text(promptKey), Style::AlignLeft);
    editBox = new WKYVEditBox(this, Rect{27, 99, 302, 111}, initialText, EventCallback(this, &WKYVInputBox::onEdited));
    new WKYVButton(this, Point{25, 130}, EventCallback(this, &WWindow::closeOk),
                   language.text(WideString("genericGui_ok")), WKYVButton::Small);
    new WKYVButton(this, Point{175, 130}, EventCallback(this, &WWindow::closeCancel),
                   language.text(WideString("genericGui_cancel")), WKYVButton::Small);
}

WKYVInputBox::~WKYVInputBox() = default;

void WKYVInputBox::onEdited(const TextChangedEvent& event)
{
    // The callback also receives other kinds of change, which must leave the box open.
    if (event.reason == TextChangedEvent::ReasonReturn)
        requestClose(kExitOk);
}

} // namespace kyv
