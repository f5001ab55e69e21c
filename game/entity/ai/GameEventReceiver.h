#pragma once
// What an entity that listens to game events offers: the controllers and
// the computer brains take events in through it. An entity that is not a
// receiver lets every event pass.
namespace kyv {

class GameEvent;

class GameEventReceiver {
public:
    virtual ~GameEventReceiver();

    // Takes in an event.
    virtual void onGameEvent(const GameEvent& event) = 0;
};

} // namespace kyv
