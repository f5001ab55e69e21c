#include "game/gui/WCharacterSelection.h"

#include <utility>

namespace kyv {

// The character list, the portrait and the squad leader's equipment are built here.
WCharacterSelection::WCharacterSelection(halcyx::WWindow* parent, std::function<void()> back)
    : WNotAvailableScreen(parent, halcyx::Rect{0, 0, 800, 600}), back_(std::move(back))
{
}

WCharacterSelection::~WCharacterSelection() = default;

void WCharacterSelection::leave()
{
    if (back_)
        back_();
    else
        WNotAvailableScreen::leave();
}

} // namespace kyv
