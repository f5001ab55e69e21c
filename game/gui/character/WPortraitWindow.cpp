/*
 * Keeps six portraits in step with a squad and passes clicks on them to whoever runs that squad.
 * The constructor gives each usable portrait its squad position as a tag; updates fetch the member
 * for that tag, and clicks turn the clicked window back into it. Members and actions come from
 * CharacterHost::current while it is set and from the owner otherwise, so updating and clicking
 * must choose between the two in the same order.
 */
#include "game/gui/character/WPortraitWindow.h"

#include "game/entity/Entity.h"
#include "game/gui/character/CharacterHost.h"
#include "game/gui/character/WPortrait.h"
#include "game/world/Player.h"
#include "game/world/World.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/event/KeyCodes.h"
#include "halcyx/window/WindowEvent.h"

namespace kyv {

using halcyx::Point;

namespace {
// The portraits' top-left corners, positions 0 to 5.
constexpr Point kCorners[6] = {{26, 36}, {106, 36}, {26, 167}, {106, 167}, {26, 298}, {106, 298}};
// The engine's key codes of the Shift and Ctrl keys.
constexpr uint8_t kModifierKeys[4] = {16, 17, 18, 19};
} // namespace

WPortraitWindow::WPortraitWindow(halcyx::WWindow* parent, Owner* owner, bool showName, bool showPoints,
                                 int32_t usableSlots)
    : WWindow(parent, halcyx::Rect{600, 0, 800, 472}), owner_(owner)
{
    for (int32_t i = 0; i < 6; ++i) {
        WPortrait* p = WPortrait::WPortraitWithRect(this, kCorners[i]);
        portraits_[static_cast<size_t>(i)] = p;
        // usableSlots counts when there is an owner: with a value of 4, positions 4 and 5 become
        // placeholders. Their tag of -1 makes onUpdate skip them, so the picture set here is not
        // replaced, and they get no click callbacks.
        if (owner != nullptr && i >= usableSlots) {
            p->setImageName(halcyx::WideString("gui/char/no_char"));
            p->setTag(-1);
            p->setFramed(false);
            p->setShowName(false);
            p->setShowPoints(false);
            p->setRedTint(true);
            continue;
        }
        p->setTag(i);
        p->setFramed(true);
        p->setClickCallback(halcyx::EventCallback(this, &WPortraitWindow::onPortraitClick));
        p->setRightClickCallback(halcyx::EventCallback(this, &WPortraitWindow::onPortraitRightClick));
        p->setShowName(showName);
        p->setShowPoints(showPoints);
    }
}

WPortraitWindow::~WPortraitWindow() = default;

void WPortraitWindow::onUpdate()
{
    WWindow::onUpdate();
    // The member is looked up again on each update, so a changed squad order shows without any
    // notice to the panel. With a host but no player the handle stays empty; the owner is not
    // asked instead.
    for (WPortrait* p : portraits_) {
        const int32_t i = p->tag();
        if (i < 0)
            continue;
        EntityHandle member;
        if (CharacterHost::current != nullptr) {
            if (Player* player = CharacterHost::current->hostPlayer())
                member = player->getActorMember(i);
        } else if (owner_ != nullptr) {
            member = owner_->memberAt(i);
        }
        p->loadCharacterPortrait(member);
        p->setSelected(member.isValid() && member.get()->isSelected());
    }
}

int32_t WPortraitWindow::indexOf(const halcyx::WWindow* source) const
{
    // Windows are compared by address. A window outside the array gives -1, as a placeholder does
    // through its tag, and the click methods drop a negative index.
    for (const WPortrait* p : portraits_)
        if (p == source)
            return p->tag();
    return -1;
}

void WPortraitWindow::onPortraitClick(const halcyx::WindowEvent& event)
{
    bool add = false;
    for (uint8_t key : kModifierKeys)
        add = add || halcyx::keyStateTable[key] != 0;
    portraitClicked(indexOf(event.source), add);
}

void WPortraitWindow::onPortraitRightClick(const halcyx::WindowEvent& event)
{
    portraitRightClicked(indexOf(event.source));
}

void WPortraitWindow::portraitClicked(int32_t index, bool add)
{
    if (index < 0)
        return;
    if (CharacterHost* host = CharacterHost::current) {
        // The add flag matters to selectMemberAt alone; recruiting and the owner receive just the
        // position.
        if (host->recruitOpen())
            host->recruitSlotClicked(index);
        else
            host->selectMemberAt(index, add);
        return;
    }
    if (owner_ != nullptr)
        owner_->onSquadSlotClicked(index);
}

void WPortraitWindow::portraitRightClicked(int32_t index)
{
    if (index < 0)
        return;
    if (CharacterHost* host = CharacterHost::current) {
        if (host->recruitOpen()) {
            host->recruitRemoveMember(index);
            return;
        }
        // Without a world the game counts as not networked, so the reinsertion is still allowed.
        World* world = World::current.get();
        Player* player = host->hostPlayer();
        // The leader keeps the first place; in a network game the squad order is not changed here.
        if (player != nullptr && index != 0 && (world == nullptr || !world->isMultiplayerGame()))
            player->reinsertMember(index);
        return;
    }
    if (owner_ != nullptr)
        owner_->removeMember(index);
}

} // namespace kyv
