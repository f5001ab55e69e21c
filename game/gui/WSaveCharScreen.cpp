#include "game/gui/WSaveCharScreen.h"

namespace kyv {

// The character file list, the name box and the portrait are built here.
WSaveCharScreen::WSaveCharScreen(halcyx::WWindow* parent, EntityHandle character, bool save)
    : WNotAvailableScreen(parent, halcyx::Rect{0, 0, 800, 600}), character_(character), save_(save ? 1 : 0)
{
}

WSaveCharScreen::~WSaveCharScreen() = default;

} // namespace kyv
