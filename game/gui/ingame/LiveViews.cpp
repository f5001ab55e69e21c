/*
 * Fills list boxes from the current world's triggers, variables and timers, and writes changes
 * back to them. Each dialog's onUpdate asks refreshDue whether to rebuild its rows, with game time
 * as the clock and nextRefresh_ as the dialog's own deadline. Trigger rows carry their trigger's
 * pointer, which forceRow looks up again before using it. Variable rows carry no data: their
 * position alone links them to a value, so refresh, onSelect and setSelectedValue must agree on
 * the order. Both ways of changing the world go through mayChangeWorld.
 */
#include "game/gui/ingame/LiveViews.h"

#include <string>
#include <vector>

#include "common/DialogParts.h"
#include "game/campaign/CampaignData.h"
#include "game/core/VarTable.h"
#include "game/world/World.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WEditBox.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WStdItem.h"
#include "halcyx/gui/WText.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/style/Style.h"
#include "game/script/Trigger.h"
#include "game/script/TriggerManager.h"

namespace kyv {

using halcyx::Rect;
using halcyx::WideString;

namespace {

WideString number(int64_t value)
{
    return WideString(std::to_string(value).c_str());
}

float gameSeconds(const World& world)
{
    // Game time is kept in milliseconds: 2500 becomes 2.5. While it stands still, no further
    // refresh falls due.
    return static_cast<float>(world.gameTimeMs) / 1000.0f;
}

// True once a refresh is due (then the next one is a game second away).
bool refreshDue(halcyx::WWindow& dialog, float& nextRefresh)
{
    // A hidden dialog leaves its deadline untouched, so it refreshes on the first update after it
    // is shown again if the deadline has passed meanwhile.
    World* world = World::current.get();
    if (world == nullptr || !dialog.isVisible())
        return false;
    const float now = gameSeconds(*world);
    // The comparison is strict: with a deadline of 13.5 a refresh at exactly 13.5 still waits.
    if (!(nextRefresh < now))
        return false;
    // The next deadline counts from now and not from the old deadline, so a long gap leads to one
    // refresh and not to a burst of them.
    nextRefresh = now + 1.0f;
    return true;
}

// Only outside network games do the views change the world.
bool mayChangeWorld()
{
    // Without a world the answer is false too, so callers may use World::current once this returns
    // true.
    return World::current && !World::current->isMultiplayerSession();
}

// Replaces the rows, selecting the index again.
void replaceRows(halcyx::WListBox& list, const std::vector<halcyx::WListItem*>& rows, int32_t selected)
{
    // The selection is restored by position, not by content: if rows were added or removed before
    // it, another entry ends up selected. A negative index means that nothing was selected.
    list.setItems(rows);
    if (selected >= 0)
        list.selectIndex(selected, true);
}

} // namespace

// ---- WLiveTriggerMenu

WLiveTriggerMenu::WLiveTriggerMenu(halcyx::WWindow* parent)
    : WDialog(parent, Rect{0, 0, 400, 550}, WideString("Triggers"))
{
    addDialogOk(this);
    listBox_ = new halcyx::WListBox(this, Rect{10, 30, width() - 10, height() - 40});
    // The list box must exist by now, since refresh reads its selection and fills it.
    refresh();
}

WLiveTriggerMenu::~WLiveTriggerMenu() = default;

void WLiveTriggerMenu::draw(halcyx::DrawContext& context)
{
    // The dialog is drawn first, so that the frame lands on top of it.
    WDialog::draw(context);
    drawFrameAround(*this, context, listBox_);
}

void WLiveTriggerMenu::onUpdate()
{
    WDialog::onUpdate();
    if (refreshDue(*this, nextRefresh_))
        refresh();
}

void WLiveTriggerMenu::refresh()
{
    // The selection is read before the rows are replaced.
    const int32_t selected = listBox_->getSelectedIndex();
    std::vector<halcyx::WListItem*> rows;
    // Without a world the rows stay empty and the list is cleared.
    if (World::current) {
        const halcyx::EventCallback activate(this, &WLiveTriggerMenu::onActivate);
        for (Trigger* trigger : World::current->triggers.triggerList()) {
            // A triggered trigger named Door that has run 3 times reads "*>>>Door x 3".
            const WideString text = WideString(trigger->isTriggered() ? "*>>>" : "") + trigger->getName() +
                WideString(" x ") + number(trigger->executionCount());
            // The trigger goes along as the row's user data for forceRow; the select callback
            // stays empty and only activation is handled.
            rows.push_back(new halcyx::WStdItem(halcyx::Point{0, 18}, nullptr, text, trigger, halcyx::EventCallback(),
                                                activate));
        }
    }
    replaceRows(*listBox_, rows, selected);
}

void WLiveTriggerMenu::forceRow(int32_t index)
{
    // The cast gives null for a row of another type, and the call then does nothing.
    auto* row = dynamic_cast<halcyx::WStdItem*>(listBox_->itemAt(index));
    if (row == nullptr || !mayChangeWorld())
        return;
    // The row's trigger may have gone with a list the script replaced since the last refresh.
    for (Trigger* trigger : World::current->triggers.triggerList())
        if (trigger == row->userData()) {
            // The pointer used is the one from the live list; the row's own pointer is only
            // compared, never followed.
            trigger->setForceFire(true);
            return;
        }
}

void WLiveTriggerMenu::onActivate(const halcyx::Event& event)
{
    const auto& windowEvent = static_cast<const halcyx::WindowEvent&>(event);
    // The event's source is the activated row itself; it is turned back into an index so that
    // forceRow can do the work.
    forceRow(listBox_->indexOf(dynamic_cast<const halcyx::WListItem*>(windowEvent.source)));
}

// ---- WLiveVarMenu

WLiveVarMenu::WLiveVarMenu(halcyx::WWindow* parent) : WDialog(parent, Rect{0, 0, 400, 600}, WideString("Vars"))
{
    // The lower parts are placed from the bottom edge: with a height of 600 the variables end at
    // 360, the edit box spans 370 to 390, the label 390 to 410 and the timers 410 to 560.
    const int32_t w = width();
    const int32_t h = height();
    addDialogOk(this);
    variableList_ = new halcyx::WListBox(this, Rect{10, 30, w - 10, h - 240});
    editBox_ = new halcyx::WEditBox(this, Rect{10, h - 230, w - 20, h - 210}, WideString(),
                                    halcyx::EventCallback(this, &WLiveVarMenu::onEdit));
    new halcyx::WText(this, Rect{20, h - 210, w - 10, h - 190}, WideString("Timers"), 0);
    timerList_ = new halcyx::WListBox(this, Rect{10, h - 190, w - 10, h - 40});
    // This comes last because it needs both lists.
    refresh();
}

WLiveVarMenu::~WLiveVarMenu() = default;

void WLiveVarMenu::draw(halcyx::DrawContext& context)
{
    WDialog::draw(context);
    drawFrameAround(*this, context, variableList_);
}

void WLiveVarMenu::onUpdate()
{
    WDialog::onUpdate();
    if (refreshDue(*this, nextRefresh_))
        refresh();
}

void WLiveVarMenu::refresh()
{
    const halcyx::EventCallback select(this, &WLiveVarMenu::onSelect);
    auto rowOf = [&select](const WideString& text) {
        return new halcyx::WStdItem(halcyx::Point{0, 18}, nullptr, text, select, halcyx::EventCallback());
    };
    std::vector<halcyx::WListItem*> variables;
    std::vector<halcyx::WListItem*> timers;
    if (World* world = World::current.get()) {
        const VarTable& mission = world->variables;
        // Names and values are separate arrays, so the loop stops at the shorter one.
        for (size_t i = 0; i < mission.names.size() && i < mission.values.size(); ++i)
            variables.push_back(
                rowOf(WideString("M ") + mission.names[i] + WideString(" = ") + mission.values[i]));
        // Campaign rows must follow the mission rows, because the index lookups subtract the
        // number of mission values to reach them.
        if (campaignData) {
            const VarTable& campaign = campaignData->variables;
            for (size_t i = 0; i < campaign.names.size() && i < campaign.values.size(); ++i)
                variables.push_back(
                    rowOf(WideString("C ") + campaign.names[i] + WideString(" = ") + campaign.values[i]));
        }
        // Timer values are divided by 1000 and lose their fraction: 2999 shows as 2.
        for (const WideString& name : world->timers.names)
            timers.push_back(rowOf(name + WideString(" = ") + number(world->timers.getValue(name) / 1000)));
    }
    replaceRows(*variableList_, variables, variableList_->getSelectedIndex());
    // Unlike the variables, the timer list does not get its selection back.
    timerList_->setItems(timers);
}

void WLiveVarMenu::onSelect(const halcyx::Event&)
{
    // Timer rows select the same way: the selected variable's value goes into the box.
    const int32_t index = variableList_->getSelectedIndex();
    // Stays empty without a selection or a matching value, which clears the edit box.
    WideString value;
    if (World* world = World::current.get(); world != nullptr && index >= 0) {
        const size_t i = static_cast<size_t>(index);
        const VarTable& mission = world->variables;
        // With 5 mission values, row 7 is read as campaign value 2. The subtraction below cannot
        // wrap, because it is reached only when the index is at least the number of mission
        // values.
        if (i < mission.values.size())
            value = mission.values[i];
        else if (campaignData && i - mission.values.size() < campaignData->variables.values.size())
            value = campaignData->variables.values[i - mission.values.size()];
    }
    editBox_->setText(value);
}

// Writes straight into the variable table, using the same index split as onSelect. The row keeps
// its old text until the next refresh rebuilds it.
void WLiveVarMenu::setSelectedValue(const WideString& text)
{
    const int32_t index = variableList_->getSelectedIndex();
    if (index < 0 || !mayChangeWorld())
        return;
    const size_t i = static_cast<size_t>(index);
    VarTable& mission = World::current->variables;
    if (i < mission.values.size())
        mission.values[i] = text;
    else if (campaignData && i - mission.values.size() < campaignData->variables.values.size())
        campaignData->variables.values[i - mission.values.size()] = text;
}

void WLiveVarMenu::onEdit(const halcyx::TextChangedEvent& event)
{
    // The text is stored as it comes, with no check of its form, so an emptied box stores an empty
    // value.
    setSelectedValue(event.text);
}

} // namespace kyv
