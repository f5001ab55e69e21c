#pragma once
// The themed box shown in place of a screen that the running program does not
// carry (a tool or test host that installs no factory or starter for it):
// the gui text "frontEnd_notAvailable" with an OK button.
#include "halcyx/string/WideString.h"

namespace halcyx {
class WWindow;
}

namespace kyv {

// The key of the box's text.
inline constexpr const char* notAvailableKey = "frontEnd_notAvailable";

// The box's text: the gui text of the key, or the key itself when the table lacks it.
halcyx::WideString notAvailableText();
// Shows the box centred on the window and waits for it to close (nothing without a window).
void showNotAvailable(halcyx::WWindow* window);

} // namespace kyv
