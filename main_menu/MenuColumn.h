#pragma once
// The menu screens' layout: the title-screen picture and a column of big
// buttons at x 550, the first top at 50, each next one 6 pixels below the
// one before it; every caption is the menu marker and the button's gui text.
#include <cstdint>
#include <initializer_list>

#include "halcyx/event/EventCallback.h"

namespace halcyx {
class WWindow;
}

namespace kyv {

// One button of a column: its gui text key and what it does.
struct MenuEntry {
    const char* key;
    halcyx::EventCallback action;
};

// Adds the background and the buttons, top to bottom, to the screen.
void buildMenuColumn(halcyx::WWindow* screen, std::initializer_list<MenuEntry> entries);

} // namespace kyv
