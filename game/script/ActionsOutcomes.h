#pragma once
// The actions that decide who wins a multiplayer game: the side with the most
// or the least of a quantity, every side at the points limit, or a named
// team. A side is a team number 1 to 8, or 9 + the player's index for a
// player without a team; 0 is a draw. Only the first outcome of a mission counts.
#include <cstdint>

#include "game/entity/stream/WideStringPair.h"
#include "halcyx/string/WideString.h"
#include "game/script/TriggerAction.h"

namespace kyv {

struct TriggerLocation;

// What the three counting actions share: the quantity, where it is counted, and the players' counts.
class OutcomeCountAction : public TriggerAction {
public:
    OutcomeCountAction();
    // Declares the run state, the quantity (under the class's key), "at" and "inLocation".
    void describeProperties(EntityStream& stream) override;
    // The format for inside or outside with the quantity's text and the zone.
    halcyx::WideString getDescription() const override;

    WideStringPair quantity; // a new action counts "Kills", a block without the key "Alive"
    halcyx::WideString at{"Anywhere"};
    bool inLocation = true;

protected:
    virtual const char* quantityKey() const = 0;
    virtual const char* insideFormat() const = 0;
    virtual const char* outsideFormat() const = 0;
    // The player's count of the quantity at the location.
    int32_t countOf(int32_t player) const;
    // The side that wins by the totals: the best team total (a tie with the best clears it), then a
    // teamless player beating it; better(a, b) is true when a beats b.
    int32_t bestSide(int32_t start, bool (*better)(int32_t, int32_t)) const;
};

// "MP - Team with The Most Wins".
class ActionTheMost : public OutcomeCountAction {
public:
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    void start() override;

protected:
    const char* quantityKey() const override;
    const char* insideFormat() const override;
    const char* outsideFormat() const override;
};

// "MP - Team with The Least Wins".
class ActionTheLeast : public OutcomeCountAction {
public:
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    void start() override;

protected:
    const char* quantityKey() const override;
    const char* insideFormat() const override;
    const char* outsideFormat() const override;
};

// "MP - Team Meeting Condition Wins": every side whose total reaches the points limit.
class ActionConditional : public OutcomeCountAction {
public:
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    void start() override;

protected:
    const char* quantityKey() const override;
    const char* insideFormat() const override;
    const char* outsideFormat() const override;
};

// "MP - Team Victory": the named team wins (only in a multiplayer world).
class ActionMultiplayerTeamVictory : public TriggerAction {
public:
    // Declares the run state and "Winning Team" (the teams in use).
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    void start() override;

    halcyx::WideString team;
};

} // namespace kyv
