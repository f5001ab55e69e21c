// Binding the demeanours to the nature, the desire arithmetic over time and
// events, and the choice of the winner.
#include <algorithm>
#include <array>

#include "game/core/GameData.h"
#include "game/entity/ai/BaseAI.h"
#include "game/entity/BrainBody.h"
#include "game/entity/ai/BrainWorld.h"
#include "game/entity/ai/GameEvent.h"

namespace kyv {

namespace {

// Ties the demeanours listed in the game data to their start and act functions, moves their
// desires with time and events, and runs the strongest one. Binding comes first: it fills an
// owning list in the data's order and a ranking of pointers into it, and events find their
// reactions by position in the owning list. A run sorts the ranking by desire, starts the winner
// if it has changed, acts, and feeds the outcome back into the winner's desire.
struct DemeanourFunctions {
    const char* name;
    Demeanour::Function start;
    Demeanour::Function act;
};

const std::array<DemeanourFunctions, BaseAI::DemeanourCount> demeanourFunctions{{
    {"Attack", &BaseAI::startAttack, &BaseAI::actAttack},
    {"MoveFlee", &BaseAI::startFlee, &BaseAI::actFlee},
    {"MoveCover", &BaseAI::startCover, &BaseAI::actCover},
    {"MoveWander", &BaseAI::startWander, &BaseAI::actWander},
    {"MiscAssistHeal", &BaseAI::startAssistHeal, &BaseAI::actAssistHeal},
    {"MiscEatCorpse", &BaseAI::startEatCorpse, &BaseAI::actEatCorpse},
    {"MiscLayTrap", &BaseAI::startIdleDemeanour, &BaseAI::actIdleDemeanour},
    {"MiscDisarmTrap", &BaseAI::startIdleDemeanour, &BaseAI::actIdleDemeanour},
    {"MiscTriggerAlarm", &BaseAI::startTriggerAlarm, &BaseAI::actTriggerAlarm},
    {"MiscInvestigate", &BaseAI::startInvestigate, &BaseAI::actInvestigate},
}};

// A value of the starting row; -1 outside it, as the matrices answer.
int32_t startingValue(int32_t column)
{
    const auto& row = gameData.startingDemeanours;
    return column >= 0 && static_cast<size_t>(column) < row.size() ? row[static_cast<size_t>(column)] : -1;
}

} // namespace

// Builds the records in the data's order and stops at the first name it cannot match, so a false
// return can leave a partly filled list. It appends without clearing; a second call on a bound
// brain would double the records, so an empty list is tested for before the call.
bool BaseAI::bindDemeanours()
{
    natureRow = gameData.natureIndexOf(nature);
    if (natureRow < 0) {
        debugMessage("Failed to find nature: %s, in AI Table", nature.toUtf8().c_str());
        return false;
    }
    const auto listed = static_cast<int32_t>(gameData.demeanours.size());
    if (listed != DemeanourCount) {
        debugMessage("Only %d of %d listed in AI Table", listed, DemeanourCount);
        return false;
    }
    for (int32_t i = 0; i < DemeanourCount; ++i) {
        const halcyx::WideString& name = gameData.demeanours[static_cast<size_t>(i)];
        // The table holds tenths: a starting value of 5 becomes a resting desire of 0.5, and a
        // missing column, answered as -1, becomes -0.1.
        float resting = static_cast<float>(startingValue(i)) * 0.1f;
        const float weight = static_cast<float>(gameData.demeanourVersusNature(i, natureRow)) * 0.1f;
        const DemeanourFunctions* functions = nullptr;
        for (const DemeanourFunctions& candidate : demeanourFunctions)
            if (name == halcyx::WideString(candidate.name)) {
                functions = &candidate;
                break;
            }
        if (functions == nullptr) {
            debugMessage("Could not find demeanour function to handle: %s", name.toUtf8().c_str());
            return false;
        }
        if (name == halcyx::WideString("MiscAssistHeal") && nature == halcyx::WideString("RepairBot"))
            resting = 1.0f;
        // The record is owned here; ranking gets a plain pointer, which stays valid when the
        // vector grows because the unique_ptr moves and the record does not.
        demeanours.push_back(std::make_unique<Demeanour>(name, resting, weight, functions->start, functions->act));
        ranking.push_back(demeanours.back().get());
    }
    return true;
}

void BaseAI::decayDesires(float seconds)
{
    const float amount = seconds * 0.04f / BrainWorld::current().turnCycleSeconds();
    for (const auto& record : demeanours)
        record->relax(amount, controller, 1.0f);
}

void BaseAI::raiseDemeanour(const halcyx::WideString& name)
{
    for (const auto& record : demeanours)
        if (record->name == name) {
            record->raise(1.0f);
            return;
        }
}

float BaseAI::secondDesire() const
{
    // A brain whose binding stopped after one record has no runner-up: it is compared with nothing felt.
    return ranking.size() >= 2 ? ranking[1]->desire : 0.0f;
}

void BaseAI::runDemeanours()
{
    if (demeanours.empty())
        return;
    // Insertion sort: a record moves ahead only past records of strictly lower desire, so ties keep their order.
    for (size_t i = 1; i < ranking.size(); ++i) {
        Demeanour* record = ranking[i];
        size_t j = i;
        while (j > 0 && ranking[j - 1]->desire < record->desire) {
            ranking[j] = ranking[j - 1];
            --j;
        }
        ranking[j] = record;
    }
    Demeanour* winner = ranking[0];
    highestDesire = winner->desire;
    if (winner->name != currentDemeanour) {
        // Set before the start function's result is known: if the start fails, the next run with
        // the same winner goes straight to act.
        currentDemeanour = winner->name;
        const float started = (this->*(winner->start))(1.0f);
        if (started > 0.0f) {
            winner->raise(0.3f);
            lastTargetPosition = halcyx::Vector3();
            pathAttempts = 0;
        } else {
            // The winner loses its lead over ten elevenths of the runner-up, at least 0.1: desires
            // of 0.8 and 0.55 give 0.8 - 0.5 = 0.3, while 0.5 and 0.5 give 0.045, raised to 0.1.
            winner->relax(std::max(highestDesire - secondDesire() * 0.9090909f, 0.1f), controller, 0.0f);
        }
    }
    const float acted = (this->*(winner->act))(1.0f);
    if (acted == 0.0f) {
        // A unit that wanted to act and did nothing loses a point, so that its turn runs out.
        if (turnBased() && highestDesire > 0.6f) {
            if (BrainBody* ops = bodyOps())
                ops->addActionPoints(-1.0f);
            turnDone = 1;
        }
        winner->relax(std::max(highestDesire - secondDesire() * 0.9090909f, 0.1f), controller, 0.0f);
    }
}

void BaseAI::onGameEvent(const GameEvent& event)
{
    if (suppressed != 0)
        return;
    const int64_t ms = nowMs();
    // Desires are brought down to the present before the event raises them; moving newThink on
    // keeps the same time from being counted twice.
    decayDesires(static_cast<float>(ms - newThink) * 0.001f);
    newThink = ms;
    float top = 0.0f;
    EntityHandle subject = event.subject;
    for (size_t i = 0; i < demeanours.size(); ++i) {
        const int32_t reaction = gameData.demeanourVersusEvent(static_cast<int32_t>(i), event.type);
        if (reaction <= 0)
            continue;
        const float desire = demeanours[i]->raise(static_cast<float>(reaction) * event.strength * 0.1f);
        top = std::max(top, desire);
        if (rateTarget(subject) != 0.0f && body().canSee(subject) && roll() < 0.8f)
            visibleEntities.push_back(subject);
    }
    highestDesire = top;
    const float time = now();
    // Shortens the wait by the strongest desire this event raised: 4 seconds left and a top of
    // 0.75 leave 1 second, and a top of 0 changes nothing.
    setNextEngineThink(time + (nextEngineThink() - time) * (1.0f - top));
}

} // namespace kyv
