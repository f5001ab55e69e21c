/*
 * Ends the running mission to a destination picked by its text. One table ties each text to an
 * exit: the property's choices are listed from it, and the stored text is looked up in it again
 * when the action starts.
 */
#include "game/script/ActionEndMission.h"

#include "game/entity/stream/EntityStream.h"
#include "game/script/TriggerFieldKind.h"

namespace kyv {

using halcyx::WideString;

namespace {

struct ExitChoice {
    const char* text;
    MissionExit exit;
};

// The table's order is the order of the choice list. The action keeps the text, not the enum
// value, so after a text is renamed here an action still holding the old one resolves to the main
// menu.
constexpr ExitChoice kExitChoices[] = {
    {"Main Menu", MissionExit::MainMenu},       {"World Map", MissionExit::WorldMap},
    {"Death Screen", MissionExit::DeathScreen}, {"Fail Screen", MissionExit::FailScreen},
    {"Win Screen", MissionExit::WinScreen},
};

} // namespace

void ActionEndMission::describeProperties(EntityStream& stream)
{
    TriggerAction::describeProperties(stream);
    std::vector<WideString> choices;
    for (const ExitChoice& choice : kExitChoices)
        choices.emplace_back(choice.text);
    // Grows with the table: five choices give 18 x 5 + 5 = 95.
    const int32_t listHeight = 18 * static_cast<int32_t>(choices.size()) + 5;
    stream.choiceProperty("Exit to", exitTo_, "Main Menu", choices, listHeight, TriggerFieldKind::Shown);
}

WideString ActionEndMission::getDescription() const
{
    return WideString("End Mission (") + exitTo_ + WideString(")");
}

WideString ActionEndMission::getName() const
{
    return WideString("End Mission");
}

std::unique_ptr<TriggerProperty> ActionEndMission::newInstance() const
{
    return std::make_unique<ActionEndMission>();
}

MissionExit ActionEndMission::exitOf(const WideString& choice)
{
    for (const ExitChoice& known : kExitChoices)
        if (choice == WideString(known.text))
            return known.exit;
    return MissionExit::MainMenu;
}

void ActionEndMission::start()
{
    TriggerWorld* world = TriggerWorld::current();
    if (world == nullptr || !world->hasGameWindow())
        return;
    world->endMission(exitOf(exitTo_));
}

float ActionEndMission::getPollInterval() const
{
    return 3.0f;
}

} // namespace kyv
