#pragma once
// The game's keypad and pick-list dialogs filled with sample data, for the
// demonstration pictures: a stack-count dialog with a count typed in, and a
// perk pick list with the first named perks, one of them highlighted and
// described.
#include "halcyx/math/Point.h"
#include "halcyx/math/Rect.h"

namespace halcyx {
class WWindow;
}

namespace demo {

// Places the stack-count dialog centred on the point and the pick list
// centred in the area; the windows belong to the parent's tree. Call after
// the gui and rules texts are loaded.
void placeGameDialogs(halcyx::WWindow* parent, const halcyx::Point& numberCentre, const halcyx::Rect& pickArea);

} // namespace demo
