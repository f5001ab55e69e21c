/*
 * Edits the players of the current World in place: there is no working copy, so an edit takes
 * effect at once. The handlers write to the player at current_ and then call refresh(), which
 * rebuilds the rows and reloads the controls from the World, so the World stays the single source
 * of what is shown. Selecting a row only moves current_ and refreshes. A player's controller is
 * edited in a second dialog, which keeps an entity handle rather than a pointer and resolves it
 * again for each edit.
 */
#include "editor/WPlayerSetup.h"

#include <algorithm>
#include <cstdio>

#include "editor/toolbar/ToolBarParamChangedEvent.h"
#include "editor/toolbar/WToolBar.h"
#include "game/entity/Entity.h"
#include "game/world/World.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WEditBox.h"
#include "halcyx/gui/WIntBox.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WPullDownList.h"
#include "halcyx/gui/WStdItem.h"
#include "halcyx/gui/WText.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/WindowEvent.h"
#include "editor/trigger/WTriggerMenu.h"

namespace kyv {

using halcyx::Rect;
using halcyx::WideString;

namespace {

// The live entity of a handle, or null: a stale handle must not reach the table's null entity.
Entity* liveEntity(EntityHandle handle)
{
    return handle.isValid() ? handle.get() : nullptr;
}

WideString rowText(int32_t index, const Player& player)
{
    // The number is the player's index, counted from 0: a computer player "Red" at index 2 reads
    // "2. Red (Computer)". A player who is neither computer nor human gets no suffix.
    char number[16];
    std::snprintf(number, sizeof number, "%d. ", index);
    WideString text = WideString(number) + player.name;
    if (player.isComputer())
        text += WideString(" (Computer)");
    else if (player.isHuman())
        text += WideString(" (Human)");
    return text;
}

} // namespace

// ---- WControllerSetup

WControllerSetup::WControllerSetup(halcyx::WWindow* parent, const Rect& rect, EntityHandle controller)
    : WDialog(parent, rect, WideString("Controller Setup")), controller_(controller)
{
    bar_ = new WToolBar(this, Rect{6, 26, width() - 6, height() - 36},
                        halcyx::EventCallback(this, &WControllerSetup::onParamChanged), true);
    addDialogOk(this);
    std::vector<ToolBarParam> params;
    if (Entity* entity = liveEntity(controller_))
        entity->getPropertyValues(params, true);
    bar_->setParams(params, false);
}

WControllerSetup::~WControllerSetup() = default;

void WControllerSetup::onParamChanged(const ToolBarParamChangedEvent& event)
{
    // The handle is resolved on each edit, since the entity may have gone after the bar was
    // filled. A negative index must stop here too: -1 would make the vector below empty, and
    // back() needs an element.
    Entity* entity = liveEntity(controller_);
    if (entity == nullptr || event.index < 0)
        return;
    // The edited value has to sit at its own index, so the vector is padded with default
    // parameters before it: index 3 gives four elements with the edit in the last. The index goes
    // along to tell which one was edited.
    std::vector<ToolBarParam> values(static_cast<size_t>(event.index) + 1);
    values.back() = event.param;
    entity->applyPropertyValues(values, event.index, true);
}

// ---- WPlayerSetup

WPlayerSetup::WPlayerSetup(halcyx::WWindow* parent, const Rect& rect)
    : WDialog(parent, rect, WideString("Player Setup"))
{
    const int32_t w = width();
    const int32_t h = height();
    // The controls form a column 150 wide at the right, and the list takes the rest. With a width
    // of 500, x is 340, the list spans 10 to 330 and the controls 340 to 490.
    const int32_t x = w - 160;
    const int32_t left = halcyx::Style::AlignLeft;
    list_ = new halcyx::WListBox(this, Rect{10, 30, x - 10, h - 10});
    new halcyx::WText(this, Rect{x, 30, w - 10, 48}, WideString("Name:"), left);
    name_ = new halcyx::WEditBox(this, Rect{x, 48, w - 10, 66}, WideString(),
                                 halcyx::EventCallback(this, &WPlayerSetup::onName));
    new halcyx::WText(this, Rect{x, 72, w - 10, 90}, WideString("Type:"), left);
    type_ = new halcyx::WPullDownList(this, Rect{x, 90, w - 10, 110}, halcyx::EventCallback(this, &WPlayerSetup::onType));
    // The order of these entries is tied to the control type numbers: refresh() selects by
    // controlType(), and onType() passes the selected index straight to setControlType().
    type_->setEntries({WideString("Disabled"), WideString("Computer"), WideString("Human")});
    new halcyx::WText(this, Rect{x, 116, w - 10, 134}, WideString("Team:"), left);
    team_ = new halcyx::WIntBox(this, Rect{x, 134, w - 10, 152}, 0, halcyx::EventCallback(this, &WPlayerSetup::onTeam));
    teamName_ = new halcyx::WText(this, Rect{x, 154, w - 10, 172}, WideString(), left);
    setupAI_ = new halcyx::WButton(this, Rect{x, 180, w - 10, 200}, halcyx::EventCallback(this, &WPlayerSetup::onSetupAI),
                                   WideString("Setup AI..."));
    new halcyx::WButton(this, Rect{x, 215, w - 10, 235}, halcyx::EventCallback(this, &WPlayerSetup::onAdd),
                        WideString("Add"));
    new halcyx::WButton(this, Rect{x, 240, w - 10, 260}, halcyx::EventCallback(this, &WPlayerSetup::onRemove),
                        WideString("Remove"));
    addDialogOk(this);
    // Must come after all the controls are created, because refresh() uses their pointers without
    // testing them.
    refresh();
}

WPlayerSetup::~WPlayerSetup() = default;

void WPlayerSetup::draw(halcyx::DrawContext& context)
{
    WDialog::draw(context);
    drawFrameAround(*this, context, list_);
}

void WPlayerSetup::refresh()
{
    // Read before the rows are replaced and put back after the selection, so that a rebuild after
    // an edit doesn't make the list jump.
    const int32_t top = list_->getScrollOffset();
    std::vector<halcyx::WListItem*> rows;
    const std::vector<Player>* players = World::current ? &World::current->players : nullptr;
    const int32_t count = players ? static_cast<int32_t>(players->size()) : 0;
    for (int32_t i = 0; i < count; ++i)
        rows.push_back(new halcyx::WStdItem(halcyx::Point{0, 18}, nullptr, rowText(i, (*players)[static_cast<size_t>(i)]),
                                            halcyx::EventCallback(this, &WPlayerSetup::onRowSelected),
                                            halcyx::EventCallback()));
    list_->setItems(rows);
    // Also turns a negative index into 0, which is why the edit handlers test only the upper
    // bound. With no players current_ becomes 0 as well, and the test after the selection then
    // returns before players, possibly null, is dereferenced.
    if (current_ < 0 || current_ >= count)
        current_ = 0;
    list_->selectIndex(current_, true);
    list_->scrollTo(top);
    if (current_ >= count) {
        setupAI_->hide();
        return;
    }
    const Player& player = (*players)[static_cast<size_t>(current_)];
    name_->setText(player.name);
    type_->setSelectedIndex(player.controlType());
    team_->setValue(player.info.team);
    // A player's team number may lie beyond the team table; the name is then left blank instead of
    // reading past the end.
    teamName_->setText(player.info.team < World::current->teams.size()
                           ? World::current->teams[player.info.team].name
                           : WideString());
    if (player.isComputer())
        setupAI_->show();
    else
        setupAI_->hide();
}

void WPlayerSetup::addPlayer()
{
    if (!World::current)
        return;
    World& world = *World::current;
    Player player;
    player.reset();
    char name[32];
    // Built before the player is added, while the count still equals the new index: with three
    // players present the new one is "Player 3".
    std::snprintf(name, sizeof name, "Player %d", static_cast<int32_t>(world.players.size()));
    player.name = WideString(name);
    world.addPlayer(player);
    refresh();
}

void WPlayerSetup::removePlayer()
{
    // Player 0 has to remain because it inherits the removed player's entities.
    if (current_ < 2 || !World::current)
        return;
    World& world = *World::current;
    // The handles are collected first, so the walk doesn't depend on the entity table while owners
    // change. Each is still resolved on its own, and those without a live entity are skipped.
    std::vector<EntityHandle> handles;
    world.entities().collectEntityHandles(handles);
    for (EntityHandle handle : handles) {
        Entity* entity = liveEntity(handle);
        if (entity == nullptr)
            continue;
        // Keeps ownership in step with the indices after the removal. Removing player 3 of 0 to 5
        // turns owner 4 into 3 and 5 into 4, gives the entities of 3 to player 0 and leaves owners
        // 0 to 2 alone.
        if (entity->playerIndex() > current_)
            entity->setPlayerIndex(entity->playerIndex() - 1);
        else if (entity->playerIndex() == current_)
            entity->setPlayerIndex(0);
    }
    world.removePlayer(current_);
    // The index normally stays and now shows the player who moved into the gap. Only removing the
    // last one lowers it: index 5 of six players becomes 4.
    current_ = std::min(current_, static_cast<int32_t>(world.players.size()) - 1);
    refresh();
}

// ---- Handlers

void WPlayerSetup::onRowSelected(const halcyx::WindowEvent&)
{
    current_ = list_->getSelectedIndex();
    refresh();
}

void WPlayerSetup::onName(const halcyx::TextChangedEvent& event)
{
    if (World::current && current_ < static_cast<int32_t>(World::current->players.size()))
        World::current->players[static_cast<size_t>(current_)].name = event.text;
    refresh();
}

void WPlayerSetup::onType(const halcyx::WindowEvent&)
{
    if (World::current && current_ < static_cast<int32_t>(World::current->players.size()))
        World::current->players[static_cast<size_t>(current_)].setControlType(type_->getSelectedIndex());
    refresh();
}

void WPlayerSetup::onTeam(const halcyx::TextChangedEvent&)
{
    // Clamped before the cast, since -3 would otherwise wrap to 65533 as a uint16_t. The refresh
    // then puts the stored number back in the box, so an out-of-range entry is visibly corrected.
    if (World::current && current_ < static_cast<int32_t>(World::current->players.size()))
        World::current->players[static_cast<size_t>(current_)].info.team =
            static_cast<uint16_t>(std::clamp(team_->getValue(), 0, static_cast<int32_t>(PlayerInfo::MaxTeam)));
    refresh();
}

void WPlayerSetup::onSetupAI(const halcyx::ButtonPressEvent&)
{
    if (!World::current || current_ >= static_cast<int32_t>(World::current->players.size()))
        return;
    auto* dialog = new WControllerSetup(parent(), rect(),
                                        World::current->players[static_cast<size_t>(current_)].controller);
    runTriggerDialog(*dialog);
}

void WPlayerSetup::onAdd(const halcyx::ButtonPressEvent&)
{
    addPlayer();
}

void WPlayerSetup::onRemove(const halcyx::ButtonPressEvent&)
{
    removePlayer();
}

} // namespace kyv
