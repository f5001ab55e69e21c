#pragma once
// Saving and loading a character file from the character screen. Not built
// yet: it shows the "not available yet" box and closes with Cancel.
#include "game/entity/handle/EntityHandle.h"
#include "game/gui/WNotAvailableScreen.h"

namespace kyv {

class WSaveCharScreen : public WNotAvailableScreen {
public:
    // The 800 x 600 screen for the character under the parent, in save mode or load mode.
    WSaveCharScreen(halcyx::WWindow* parent, EntityHandle character, bool save);
    ~WSaveCharScreen() override;

    EntityHandle character() const { return character_; }
    bool saving() const { return save_ != 0; }

private:
    EntityHandle character_;
    uint8_t save_ = 0;
};

} // namespace kyv
