#pragma once
// The content path of a file chosen in a file dialog, for the editors that
// store the names of the files they open and save.
#include "halcyx/string/WideString.h"

namespace halcyx {
class WWindow;
} // namespace halcyx

namespace kyv {

// The chosen path (native, possibly absolute) relative to the content folders, '/' separated; false, with
// "Not inside the content folders: <path>" in an error box over the parent, for a file outside them.
bool contentPathOfChoice(halcyx::WWindow* boxParent, const halcyx::WideString& chosen, halcyx::WideString& content);

} // namespace kyv
