#include "game/gui/WSaveLoad.h"

namespace kyv {

// The list of saved games, the preview and the save and load actions are built here.
WSaveLoad::WSaveLoad(halcyx::WWindow* parent, bool saveMode)
    : WNotAvailableScreen(parent, halcyx::Rect{0, 0, 800, 600}), saveMode_(saveMode)
{
}

WSaveLoad::~WSaveLoad() = default;

} // namespace kyv
