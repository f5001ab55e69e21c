/*
 * Decides what a click on a squad member means from the button and the view's targeting state.
 * Button 1 serves a pending skill first, then a pending item, and selects the member when neither
 * is pending; button 2 cancels pending targeting or else centres on the member. Selection changes
 * go to the main window's SquadSelection, item uses to the client, and skills to the function
 * installed with setSquadSkillOrder.
 */
#include "game/gui/ingame/SquadClick.h"

#include "common/Options.h"
#include "game/core/Attributes.h"
#include "game/entity/Entity.h"
#include "game/gui/ingame/SelectionOrders.h"
#include "game/gui/ingame/WGameMain.h"
#include "game/gui/ingame/WGameWorld.h"
#include "game/net/Client.h"
#include "game/world/Player.h"
#include "game/world/World.h"

namespace kyv {

namespace {

// The function-local static is built on first call, so the order can be set or read at any point
// of start-up.
SquadSkillOrder& skillOrder()
{
    static SquadSkillOrder order;
    return order;
}

// The modifier bit that asks a unit to run.
constexpr halcyx::KeyModifiers kRunBit = 1u << 11;
// The smart run setting.
constexpr int32_t kSmartRun = 1;

} // namespace

void setSquadSkillOrder(SquadSkillOrder order)
{
    skillOrder() = std::move(order);
}

bool squadUseRuns(Entity& actor, halcyx::KeyModifiers modifiers)
{
    if ((modifiers & kRunBit) != 0)
        return true;
    if (options.runMode != kSmartRun)
        return false;
    // Smart run needs a standing unit; a sneaking one runs just when its silentRunning perk is not
    // 0, and missing attributes count as no perk.
    if (!actor.isStanding())
        return false;
    if (!actor.isSneaking())
        return true;
    const Attributes* attributes = actor.getAttributes();
    return attributes != nullptr && attributes->perks.valueByName(halcyx::WideString("silentRunning")) != 0;
}

void clickSquadMember(int32_t /*slot*/, EntityHandle member, uint8_t button, halcyx::KeyModifiers modifiers)
{
    WGameMain* main = WGameMain::current;
    if (main == nullptr || main->view() == nullptr)
        return;
    WGameWorld& view = *main->view();
    Player* local = view.localPlayer();
    if (button == 1) {
        if (view.skillTargeting()) {
            if (skillOrder())
                skillOrder()(member, modifiers, SelectionOrders::usableSkillName(view.skillIndex()));
            // Targeting ends whether or not the skill order went out, so one click uses up the
            // pending skill.
            view.cancelTargeting();
            return;
        }
        if (view.itemTargeting()) {
            EntityHandle actor = view.selectedActor();
            EntityHandle item = actor.isValid() ? actor->getActiveItem() : EntityHandle();
            // The actor and its item are looked up at the click, as either may have gone since
            // targeting began; if a check fails, no command is sent but targeting still ends.
            if (actor.isValid() && item.isValid() && item->isUsable() && main->client() != nullptr)
                main->client()->commandUse(actor, item, member, squadUseRuns(*actor.get(), modifiers));
            view.cancelTargeting();
            return;
        }
        if (local != nullptr) {
            const bool adding = (modifiers & (halcyx::kModShift | halcyx::kModCtrl)) != 0;
            // Shift or Ctrl makes the selection non-exclusive, so the click toggles this member
            // and leaves the others.
            main->selection().selectMember(*local, member, !adding);
        }
        return;
    }
    if (button == 2) {
        if (view.skillTargeting() || view.itemTargeting()) {
            view.cancelTargeting();
            return;
        }
        if (local != nullptr)
            main->selection().centerAndSelect(*local, member);
        if (World::current != nullptr)
            World::current->triggerManager().onTabRightClick(member);
    }
}

} // namespace kyv
