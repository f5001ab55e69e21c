#pragma once
// The game menu: the panel of mode 2 over the paused game, with buttons for
// the key help, saving, loading, the options, leaving to the main menu and
// going back to the game. It holds one count of the world's pause for as
// long as it is open, and gives back only the count it took.
#include "halcyx/gui/WPicture.h"

namespace halcyx {
class Event;
}

namespace kyv {

class World;
class WGameMain;

class WGameMenu : public halcyx::WPicture {
public:
    // Distance of the buttons from each other, and the first button's top.
    static constexpr int32_t ButtonStep = 50;
    static constexpr int32_t FirstButtonY = 80;
    // Width the buttons are centred with.
    static constexpr int32_t ButtonWidth = 240;

    // Builds the menu over the in-game main window and pauses the world.
    explicit WGameMenu(WGameMain* parent);
    // Gives back the pause when closing did not.
    ~WGameMenu() override;

    // Gives back the pause as the menu leaves.
    void onClose() override;

    // The help text in the tutor pop-up.
    void onKeysHelp(const halcyx::Event& event);
    // The save screen, unless the tough-guy option forbids saving here.
    void onSaveGame(const halcyx::Event& event);
    // After a question, the load screen; a chosen file is loaded by the front end.
    void onLoadGame(const halcyx::Event& event);
    // The options screen (mode 9).
    void onOptions(const halcyx::Event& event);
    // Leaving to the main menu (mode 15).
    void onExit(const halcyx::Event& event);
    // Back to the game (mode 0).
    void onDone(const halcyx::Event& event);

    // True while the menu holds its count of the pause.
    bool holdsPause() const { return pausedWorld_ != nullptr; }

private:
    // Releases the pause on the world that took it, once.
    void releasePause();

    WGameMain* main_ = nullptr;
    World* pausedWorld_ = nullptr;
};

} // namespace kyv
