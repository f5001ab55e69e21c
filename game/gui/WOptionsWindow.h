#pragma once
// The options screen, 800 x 600; its creator runs it modally. Not built yet:
// it shows the "not available yet" box and closes with Cancel.
#include "game/gui/WNotAvailableScreen.h"

namespace kyv {

class WOptionsWindow : public WNotAvailableScreen {
public:
    // The screen at (0, 0, 800, 600) of the parent.
    explicit WOptionsWindow(halcyx::WWindow* parent);
    ~WOptionsWindow() override;
};

} // namespace kyv
