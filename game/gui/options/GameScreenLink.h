#pragma once
// What the options screen asks of the in-game main window it is opened over:
// a change of the window's panel mode and a repaint. The in-game window sits
// above the front end, so it answers through this interface.
#include <cstdint>

namespace kyv {

class GameScreenLink {
public:
    GameScreenLink() = default;
    GameScreenLink(const GameScreenLink&) = delete;
    GameScreenLink& operator=(const GameScreenLink&) = delete;
    virtual ~GameScreenLink() = default;

    // Switches the in-game window's panel mode (2: its game menu, which closes the options).
    virtual void changePanelMode(int32_t mode) = 0;
    // Repaints the whole in-game window.
    virtual void repaintGameScreen() = 0;
};

} // namespace kyv
