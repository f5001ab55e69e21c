#pragma once
// What an entity that listens to game events offers: the controllers and
// the computer brains take events in through it. An entity that is not a
// receiver lets every event pass. An entity class that is a receiver
// overrides Entity::gameEventReceiver() to return itself: events find their
// receiver through it, without a cast.
namespace kyv {

class GameEvent;

class GameEventReceiver {
public:
    virtual ~GameEventReceiver();

    // Takes in an event.
    virtual void onGameEvent(const GameEvent& event) = 0;
};

} // namespace kyv
