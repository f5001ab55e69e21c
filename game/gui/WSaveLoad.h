#pragma once
// The save and load screen; its creator runs it modally, and a run that
// returns 4 (Ok) leaves the chosen file's path in chosenPath. Not built yet:
// it shows the "not available yet" box and returns 16 (Cancel).
#include "game/gui/WNotAvailableScreen.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class WSaveLoad : public WNotAvailableScreen {
public:
    // The screen in save mode or in load mode, 800 x 600 under the parent.
    WSaveLoad(halcyx::WWindow* parent, bool saveMode);
    ~WSaveLoad() override;

    // True in save mode.
    bool saveMode() const { return saveMode_; }

    // The path of the file chosen for loading (after a run that returned Ok).
    halcyx::WideString chosenPath;

private:
    bool saveMode_;
};

} // namespace kyv
