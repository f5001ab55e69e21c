#include "game/script/ActionDisplayWorldText.h"

#include "game/entity/stream/EntityStream.h"
#include "game/script/TriggerFieldKind.h"
#include "game/script/TriggerWorld.h"

namespace kyv {

using halcyx::WideString;

void ActionDisplayWorldText::describeProperties(EntityStream& stream)
{
    TriggerAction::describeProperties(stream);
    // The keys are only listed for the editor's sheet and the text print; the
    // binary passes need none.
    std::vector<WideString> keys;
    const EntityStream::Mode mode = stream.mode();
    TriggerWorld* world = TriggerWorld::current();
    if (world != nullptr &&
        (mode == EntityStream::Apply || mode == EntityStream::Collect || mode == EntityStream::Dump))
        world->collectMissionTextKeys(keys);
    const int32_t listHeight = 18 * static_cast<int32_t>(keys.size()) + 5;
    stream.choiceProperty("Text Label", textLabel_, "", keys, listHeight, TriggerFieldKind::Shown);
}

WideString ActionDisplayWorldText::getDescription() const
{
    return WideString("Display Text ") + textLabel_;
}

WideString ActionDisplayWorldText::getName() const
{
    return WideString("Display World Text");
}

std::unique_ptr<TriggerProperty> ActionDisplayWorldText::newInstance() const
{
    return std::make_unique<ActionDisplayWorldText>();
}

WideString ActionDisplayWorldText::titleFor(const WideString& label)
{
    TriggerWorld* world = TriggerWorld::current();
    if (world == nullptr)
        return WideString();
    WideString title = world->missionText(WideString("title_") + label);
    if (!title.isEmpty())
        return title;
    WideString lower(label);
    lower.toLower();
    if (lower.find(WideString("success")) >= 0)
        return world->missionText(WideString("title_success"));
    if (lower.find(WideString("fail")) >= 0)
        return world->missionText(WideString("title_failure"));
    return WideString();
}

void ActionDisplayWorldText::start()
{
    TriggerWorld* world = TriggerWorld::current();
    if (world == nullptr)
        return;
    // Only a window that opens is waited for: without one the action finishes on its first poll.
    if (world->hasGameWindow())
        world->setTextWindowClosed(false);
    const WideString title = titleFor(textLabel_);
    const WideString text = world->missionText(textLabel_);
    world->showWorldText(title, text);
    world->playWorldTextVoice(textLabel_);
}

bool ActionDisplayWorldText::poll()
{
    TriggerWorld* world = TriggerWorld::current();
    // Peers close their windows at different ticks: a multiplayer world goes on at once.
    return world == nullptr || world->isMultiplayerSession() || world->textWindowClosed();
}

} // namespace kyv
