/*
 * Manages the map's tile groups: lists them, switches them on, and assigns or selects tiles by
 * group. One class serves two modes, chosen by automatic_: user groups, which can be created,
 * deleted and filled by hand, and automatic groups, which can only be selected and enabled here.
 * current_ links the list to the buttons; picking a row sets it, and the button actions then work
 * on that group. Rows carry no index, so a picked row is traced back to its group by the name in
 * its text. Selecting tiles goes through the undo stack, while the other edits to groups only mark
 * the document as changed.
 */
#include "editor/WEditorGroupWindow.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "editor/TileOperations.h"
#include "editor/EditorState.h"
#include "editor/WEditorMap.h"
#include "game/world/World.h"
#include "halcyx/event/KeyCodes.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WInputBox.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WStdItem.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/style/Style.h"
#include "halcyx/undo/UndoStack.h"
#include "halcyx/window/WindowEvent.h"

namespace kyv {

using halcyx::Rect;
using halcyx::WideString;

namespace {

constexpr int32_t kGroupRowHeight = 18;
// The engine's key codes of the two Shift and the two Ctrl keys.
constexpr uint8_t kLeftShiftKey = 16;
constexpr uint8_t kRightShiftKey = 17;
constexpr uint8_t kLeftCtrlKey = 18;
constexpr uint8_t kRightCtrlKey = 19;

// Indexed by the button numbers, so the order here must follow that of the enumeration.
const char* const kGroupCaptions[WEditorGroupWindow::ButtonCount] = {
    "Add Selected Tiles To Group", "Remove Selected From Group", "Select Tiles In Current Group",
    "Enabled All Groups",          "New Group",                  "Delete Group"};

// Asked for anew on each use rather than kept, so that the panel follows World::current; it gives
// null while no world is loaded.
halcyx::MapManager* groupMap()
{
    return World::current ? &World::current->map() : nullptr;
}

} // namespace

WEditorGroupWindow::WEditorGroupWindow(halcyx::WWindow* parent, WEditorMap* mapView, const Rect& rect,
                                       halcyx::UndoStack* undoStack, bool automatic)
    : WWindow(parent, rect), mapView_(mapView), undoStack_(undoStack), automatic_(automatic)
{
    const halcyx::EventCallback pressed(this, &WEditorGroupWindow::onButton);
    for (int32_t i = 0; i < ButtonCount; ++i) {
        // These four change group membership or the set of groups, which the automatic mode does
        // not offer. Their slots stay null there, and layout() tests for that.
        const bool manualOnly = i == AddButton || i == RemoveButton || i == NewButton || i == DeleteButton;
        if (automatic_ && manualOnly)
            continue;
        // The rectangle is only a placeholder, as layout() sets the real one at the end of the
        // constructor.
        buttons_[i] = new halcyx::WButton(this, Rect{5, 5, 100, 25}, pressed, WideString(kGroupCaptions[i]));
        // The long captions of the top buttons in the style's light font, set close: "Remove Selected From Group"
        // holds in the panel's width less the margins.
        if (i <= EnableAllButton && style() != nullptr && style()->liteFont() != nullptr)
            buttons_[i]->setFont(style()->liteFont());
    }
    list_ = new halcyx::WListBox(this, Rect{5, 110, 195, 200});
    // Needs list_ to exist already, because layout() uses it without a test.
    layout();
    refreshList();
}

WEditorGroupWindow::~WEditorGroupWindow() = default;

halcyx::WButton* WEditorGroupWindow::button(int32_t which) const
{
    return which >= 0 && which < ButtonCount ? buttons_[which] : nullptr;
}

void WEditorGroupWindow::layout()
{
    const int32_t w = width();
    const int32_t h = height();
    int32_t y = 5;
    for (int32_t i = AddButton; i <= EnableAllButton; ++i) {
        if (buttons_[i] == nullptr)
            continue;
        // Only buttons that exist move y on, so no gaps are left. All four give tops at 5, 30, 55
        // and 80 and a list starting at 110; with two of them the list starts at 60.
        buttons_[i]->setRect(Rect{5, y, w - 5, y + 20});
        y += 25;
    }
    // The bottom 60 pixels are left to New and Delete. In a very low panel the second bound wins
    // and keeps the list 20 pixels high: with y at 105 it runs from 110 to at least 130.
    list_->setRect(Rect{5, y + 5, w - 5, std::max(h - 60, y + 25)});
    if (buttons_[NewButton] != nullptr)
        buttons_[NewButton]->setRect(Rect{5, h - 55, w / 2 - 2, h - 35});
    if (buttons_[DeleteButton] != nullptr)
        buttons_[DeleteButton]->setRect(Rect{w / 2 + 2, h - 55, w - 5, h - 35});
    WWindow::layout();
}

int32_t WEditorGroupWindow::groupCount() const
{
    const halcyx::MapManager* map = groupMap();
    if (map == nullptr)
        return 0;
    // Automatic groups are as many as the map holds, while user groups are a fixed number of
    // slots, used or not.
    return automatic_ ? static_cast<int32_t>(map->groups.size()) : halcyx::MapManager::UserGroupCount;
}

void WEditorGroupWindow::refreshList()
{
    std::vector<halcyx::WListItem*> rows;
    const halcyx::MapManager* map = groupMap();
    const int32_t count = groupCount();
    // Without a map the count is 0, so the null pointer is not followed.
    for (int32_t i = 0; i < count; ++i) {
        const WideString name = map->getGroupName(i, automatic_);
        // An empty name marks an unused slot. Skipping it means that a row's position in the list
        // is not its group number.
        if (name.isEmpty())
            continue;
        // State 0 means enabled. Group 3 named "North Wall" reads "3(On) North Wall"; pickRow()
        // relies on the first blank coming right after the bracket, so keep the two in step.
        const std::string head =
            std::to_string(i) + (map->getGroupState(i, automatic_) == 0 ? "(On) " : "(Off) ");
        rows.push_back(new halcyx::WStdItem(halcyx::Point{0, kGroupRowHeight}, nullptr, WideString(head.c_str()) + name,
                                            halcyx::EventCallback(this, &WEditorGroupWindow::onRowSelected),
                                            halcyx::EventCallback(this, &WEditorGroupWindow::onRowActivated)));
    }
    list_->setItems(rows);
}

// Gives the lowest matching index. The result 0 also stands for no match and for no map, so a
// caller cannot tell these from group 0.
int32_t WEditorGroupWindow::findGroupByName(const WideString& name) const
{
    const halcyx::MapManager* map = groupMap();
    if (map == nullptr)
        return 0;
    for (int32_t i = 0; i < halcyx::MapManager::UserGroupCount; ++i)
        if (map->getGroupName(i, automatic_).compare(name) == 0)
            return i;
    return 0;
}

void WEditorGroupWindow::pickRow(const WideString& text, bool activate)
{
    const std::string bytes = text.toUtf8();
    // Cuts at the first blank only, so blanks within the name survive: "3(On) North Wall" gives
    // "North Wall". Text without a blank gives an empty name.
    const size_t blank = bytes.find(' ');
    const std::string name = blank == std::string::npos ? std::string() : bytes.substr(blank + 1);
    current_ = findGroupByName(WideString::fromUtf8(name.c_str()));
    if (!activate)
        return;
    enableCurrent();
    // The state is part of the row's text, so an "(Off)" row turns to "(On)" only when the list is
    // rebuilt.
    refreshList();
    redrawMap();
}

void WEditorGroupWindow::enableCurrent()
{
    if (current_ >= 0)
        enable(current_);
}

void WEditorGroupWindow::enable(int32_t group)
{
    halcyx::MapManager* map = groupMap();
    if (map == nullptr)
        return;
    // A recursive switch leaves alone a group already carrying its stamp, and groups start with
    // stamp 0: a fresh stamp per sweep reaches every group once.
    sweepStamp_ = sweepStamp_ <= INT32_MIN + 1 ? -1 : sweepStamp_ - 1;
    map->setGroupState(group, 0, automatic_, true, 0, sweepStamp_);
}

void WEditorGroupWindow::redrawMap()
{
    if (mapView_)
        mapView_->invalidate();
}

void WEditorGroupWindow::addSelectedTiles()
{
    halcyx::MapManager* map = groupMap();
    if (map == nullptr || current_ < 0)
        return;
    // The map gives the group to the selected tiles, so current_ must name one; after a deletion
    // it is -1 until a row is picked.
    map->setSelectedGroup(static_cast<int16_t>(current_), automatic_);
    redrawMap();
    // The mission stores the tiles' groups and no undo step covers this: the
    // history stays, and a quit asks before dropping the change.
    undoStack_->markChanged();
}

void WEditorGroupWindow::removeSelectedTiles()
{
    halcyx::MapManager* map = groupMap();
    if (map == nullptr)
        return;
    // Group 0 serves as "no group": leaving a group is the same call as joining one, with 0 as the
    // target.
    map->setSelectedGroup(0, automatic_);
    redrawMap();
    undoStack_->markChanged();
}

void WEditorGroupWindow::selectTilesInGroup()
{
    if (groupMap() == nullptr || current_ < 0)
        return;
    using halcyx::keyStateTable;
    // With Shift or Ctrl held the operation is told to add to the selection instead of replacing
    // it.
    const bool add = keyStateTable[kLeftShiftKey] || keyStateTable[kRightShiftKey] || keyStateTable[kLeftCtrlKey] ||
        keyStateTable[kRightCtrlKey];
    undoStack_->execute(std::make_unique<OperationSelectTiles>(static_cast<int16_t>(current_), automatic_, add));
    // The group is switched on as well, and the list is rebuilt below to show its new state.
    enableCurrent();
    redrawMap();
    refreshList();
}

void WEditorGroupWindow::enableAllGroups()
{
    halcyx::MapManager* map = groupMap();
    if (map == nullptr)
        return;
    const int32_t count = groupCount();
    // Each group gets a sweep and stamp of its own, so one already reached through another group's
    // recursive switch is still handled in its turn.
    for (int32_t i = 0; i < count; ++i)
        enable(i);
    refreshList();
    redrawMap();
}

void WEditorGroupWindow::newGroup()
{
    halcyx::MapManager* map = groupMap();
    if (map == nullptr || automatic_)
        return;
    WideString name;
    // Asks again while the name is taken, since rows are found by name and a second group of that
    // name could not be picked. An empty answer ends the dialog with nothing changed.
    for (;;) {
        name = halcyx::WInputBox::ask(dialogParent(this), WideString("Group Name"), WideString());
        if (name.isEmpty())
            return;
        if (findGroupByName(name) == 0)
            break;
    }
    const int32_t slot = map->findFreeUserGroup(false);
    // With no free slot nothing has been touched yet, so current_ keeps its group.
    if (slot < 0)
        return;
    current_ = slot;
    map->setGroupName(slot, name, false);
    map->setGroupState(slot, 0, false, false, 0, 0);
    // The tiles selected at this moment become the new group's first members.
    map->setSelectedGroup(static_cast<int16_t>(slot), false);
    refreshList();
    undoStack_->markChanged();
}

void WEditorGroupWindow::deleteGroup()
{
    halcyx::MapManager* map = groupMap();
    const int32_t group = current_;
    // Cleared even when nothing is deleted, so that the add and select buttons do nothing until
    // another row is picked.
    current_ = -1;
    if (map != nullptr && group >= 0 && !automatic_) {
        // The empty name takes the group out of the list, and its tiles are released too so that
        // none still refers to the emptied slot.
        map->setGroupName(group, WideString(), false);
        map->clearGroupFromTiles(static_cast<int16_t>(group), false);
        undoStack_->markChanged();
    }
    refreshList();
}

void WEditorGroupWindow::onButton(const halcyx::ButtonPressEvent& event)
{
    // One callback serves all the buttons, which are told apart by comparing the sender with the
    // stored pointers.
    if (event.source == buttons_[AddButton])
        addSelectedTiles();
    else if (event.source == buttons_[RemoveButton])
        removeSelectedTiles();
    else if (event.source == buttons_[SelectButton])
        selectTilesInGroup();
    else if (event.source == buttons_[EnableAllButton])
        enableAllGroups();
    else if (event.source == buttons_[NewButton])
        newGroup();
    else if (event.source == buttons_[DeleteButton])
        deleteGroup();
}

void WEditorGroupWindow::onRowSelected(const halcyx::WindowEvent& event)
{
    // Selecting a row only makes its group current; activating it, handled below, also enables the
    // group and redraws the map.
    if (event.source)
        pickRow(event.source->text(), false);
}

void WEditorGroupWindow::onRowActivated(const halcyx::WindowEvent& event)
{
    if (event.source)
        pickRow(event.source->text(), true);
}

} // namespace kyv
