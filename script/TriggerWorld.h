#pragma once
// What the triggers ask of the world they run in: its game clock, whether it
// runs a multiplayer session, its trigger manager, its exit grids, the main
// character's fate, its mission text and the in-game screen's hooks. The
// trigger scripts sit below the world, so the world answers through this
// interface and makes itself the current one. The screen hooks answer as no
// in-game window would: nothing open, nothing shown.
#include <cstdint>
#include <vector>

#include "halcyx/string/WideString.h"

namespace kyv {

class TriggerManager;

// Where "End Mission" sends the player.
enum class MissionExit : int32_t { MainMenu = 0, WorldMap = 1, DeathScreen = 2, FailScreen = 3, WinScreen = 4 };

class TriggerWorld {
public:
    TriggerWorld() = default;
    TriggerWorld(const TriggerWorld&) = delete;
    TriggerWorld& operator=(const TriggerWorld&) = delete;
    // Stops being the current one.
    virtual ~TriggerWorld();

    // The world the triggers run in now (null when none).
    static TriggerWorld* current();
    // Makes this the world the triggers run in.
    void makeCurrentTriggerWorld();
    // The current world's game time in seconds; 0 without a world.
    static float currentGameSeconds();

    // The game time in seconds: the tick number times the tick length, a little above 0 before the first tick.
    virtual float triggerGameSeconds() const = 0;
    // True when the world runs a multiplayer session.
    virtual bool isMultiplayerSession() const = 0;
    // The world's trigger manager.
    virtual TriggerManager& triggerManager() = 0;
    // Switches the exit grids on (the mission has no triggers left).
    virtual void switchExitGridsOn() = 0;
    // True in a single-player world whose human main character's handle is current and who is dead.
    virtual bool isMainCharacterDead() { return false; }
    // The mission text of the key; empty when the key is missing.
    virtual halcyx::WideString missionText(const halcyx::WideString& /*key*/) { return halcyx::WideString(); }
    // Appends the keys of the mission text table, in key order.
    virtual void collectMissionTextKeys(std::vector<halcyx::WideString>& /*keys*/) {}

    // ---- The in-game window's hooks
    // True while an in-game main window exists.
    virtual bool hasGameWindow() { return false; }
    // True while the window shows a dialogue or a tutor text: a running trigger waits.
    virtual bool isTextShowing() { return false; }
    // Starts the window's exit check (every 1000 ms) unless it already runs.
    virtual void startExitCheck() {}
    // Opens the text window with the title and the text (with an in-game window).
    virtual void showWorldText(const halcyx::WideString& /*title*/, const halcyx::WideString& /*text*/) {}
    // Pauses sounds and music and plays the label's voice from the mission's folder.
    virtual void playWorldTextVoice(const halcyx::WideString& /*label*/) {}
    // Ends the mission to the exit (with an in-game window; nothing without one).
    virtual void endMission(MissionExit /*exit*/) {}

    // ---- The text window's state, kept per world so that worlds side by side never share it
    // False while a text window opened by a text action of this world waits to be closed.
    bool textWindowClosed() const { return textWindowClosed_; }
    // The text window sets it when it goes; a text action clears it when it opens one.
    void setTextWindowClosed(bool closed) { textWindowClosed_ = closed; }

private:
    static TriggerWorld* current_;

    bool textWindowClosed_ = true;
};

} // namespace kyv
