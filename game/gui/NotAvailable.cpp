/*
 * Looks the message up on each call, so showNotAvailable asks with the text the language table
 * holds at that moment.
 */
#include "game/gui/NotAvailable.h"

#include "common/Language.h"
#include "common/WKYVMessageBox.h"
#include "halcyx/window/ExitCode.h"

namespace kyv {

halcyx::WideString notAvailableText()
{
    const halcyx::WideString key(notAvailableKey);
    halcyx::WideString text = language.text(key);
    return text.isEmpty() ? key : text;
}

void showNotAvailable(halcyx::WWindow* window)
{
    if (window)
        WKYVMessageBox::ask(window, notAvailableText(), halcyx::kExitOk);
}

} // namespace kyv
