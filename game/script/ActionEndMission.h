#pragma once
// "End Mission": leaves the mission for a screen or the campaign's world map
// through the in-game window; without one (the world editor) it does nothing.
#include "game/script/TriggerAction.h"
#include "game/script/TriggerWorld.h"

namespace kyv {

class ActionEndMission : public TriggerAction {
public:
    // Declares the run state and "Exit to".
    void describeProperties(EntityStream& stream) override;
    // "End Mission (%s)" with the exit.
    halcyx::WideString getDescription() const override;
    // "End Mission".
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    // Asks the world's in-game window to end the mission to the exit.
    void start() override;
    // Three seconds between polls.
    float getPollInterval() const override;

    const halcyx::WideString& exitTo() const { return exitTo_; }
    void setExitTo(const halcyx::WideString& exitTo) { exitTo_ = exitTo; }
    // The exit a choice names; "Main Menu" for any text that is no other exit.
    static MissionExit exitOf(const halcyx::WideString& choice);

private:
    halcyx::WideString exitTo_{"Main Menu"};
};

} // namespace kyv
