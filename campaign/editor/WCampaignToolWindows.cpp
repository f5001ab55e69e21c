/*
 * Turns map points and arrow keys into undo operations on the campaign held in the shared
 * campaignData. A list window fills its rows from one kind of record, in record order, so the
 * selected row's index serves as the record's index when a click, key or brush stroke is applied.
 * The edit methods then pass the target and, for positions, the current values to the undo stack.
 * The rows are a snapshot: refreshList must run again after the records change. Activating a core
 * mission is the exception, as it writes the party position directly.
 */
#include "campaign/editor/WCampaignToolWindows.h"

#include <memory>

#include "game/campaign/CampaignData.h"
#include "campaign/editor/CampaignOperations.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WStdItem.h"
#include "halcyx/style/Style.h"
#include "halcyx/undo/UndoStack.h"
#include "halcyx/window/WindowEvent.h"

namespace kyv {

using halcyx::Rect;
using halcyx::WideString;

namespace {

constexpr int32_t kRowHeight = 18;

// The position one pixel away by the arrow key; false for another key.
bool nudged(uint8_t key, int32_t& x, int32_t& y)
{
    switch (key) {
    case 24: --x; return true;
    case 25: ++x; return true;
    case 26: --y; return true;
    case 27: ++y; return true;
    // x and y stay as they were, so the caller can drop the key without recording an operation.
    default: return false;
    }
}

} // namespace

// ---- Party position

WCampaignPosWindow::WCampaignPosWindow(halcyx::WWindow* editor, halcyx::UndoStack* undo)
    : WWindow(editor, Rect{}), editor_(editor), undo_(undo)
{
}

void WCampaignPosWindow::placeParty(float x, float y)
{
    if (!campaignData)
        return;
    undo_->execute(std::make_unique<OperationChangePlayerPos>(x, y, campaignData->partyX, campaignData->partyY, editor_));
}

void WCampaignPosWindow::nudgeParty(uint8_t key)
{
    if (!campaignData)
        return;
    // The position stays in floats, so a fraction survives the step: 100.5 moved left gives 99.5.
    const float x = campaignData->partyX;
    const float y = campaignData->partyY;
    float nx = x, ny = y;
    switch (key) {
    case 24: nx -= 1.0f; break;
    case 25: nx += 1.0f; break;
    case 26: ny -= 1.0f; break;
    case 27: ny += 1.0f; break;
    default: return;
    }
    undo_->execute(std::make_unique<OperationChangePlayerPos>(nx, ny, x, y, editor_));
}

// ---- List windows

WCampaignListWindow::WCampaignListWindow(halcyx::WWindow* editor, halcyx::UndoStack* undo, int32_t alignment)
    : WWindow(editor, Rect{}), editor_(editor), undo_(undo), alignment_(alignment)
{
    // The window starts with an empty rectangle, so these bounds only become useful once layout()
    // sets them again from the real size.
    list_ = new halcyx::WListBox(this, Rect{5, 5, width() - 5, height() - 5});
}

void WCampaignListWindow::draw(halcyx::DrawContext& context)
{
    if (halcyx::Style* s = style()) {
        const Rect r = list_->rect();
        // The panel reaches 2 pixels beyond the list, inside its 5-pixel margin: in a window 200
        // wide the list spans 5 to 195 and the panel 3 to 197.
        s->drawSunkenPanel(context, Rect{r.left - 2, r.top - 2, r.right + 2, r.bottom + 2}, false);
    }
}

void WCampaignListWindow::layout()
{
    list_->setRect(Rect{5, 5, width() - 5, height() - 5});
    WWindow::layout();
}

void WCampaignListWindow::refreshList()
{
    std::vector<halcyx::WListItem*> rows;
    // The callbacks name the base class methods, but these are virtual, so a row event reaches the
    // derived window's override.
    for (const WideString& text : rowTexts())
        rows.push_back(new halcyx::WStdItem(halcyx::Point{0, kRowHeight}, nullptr, text,
                                            halcyx::EventCallback(this, &WCampaignListWindow::onRowSelected),
                                            halcyx::EventCallback(this, &WCampaignListWindow::onRowActivated), true,
                                            alignment_, false));
    list_->setItems(rows);
}

int32_t WCampaignListWindow::selectedIndex() const
{
    return list_->getSelectedIndex();
}

// Does nothing by default, so a derived window overrides only the row events it needs.
void WCampaignListWindow::onRowSelected(const halcyx::WindowEvent&)
{
}

void WCampaignListWindow::onRowActivated(const halcyx::WindowEvent&)
{
}

// ---- Core missions

WCampaignCoreWindow::WCampaignCoreWindow(halcyx::WWindow* editor, halcyx::UndoStack* undo)
    : WCampaignListWindow(editor, undo, 1)
{
    // Called here and not in the base constructor, because rowTexts() is pure virtual there and
    // this class's override is not yet in effect.
    refreshList();
}

std::vector<WideString> WCampaignCoreWindow::rowTexts() const
{
    std::vector<WideString> texts;
    if (campaignData)
        for (const CoreMission& mission : campaignData->coreMissions)
            texts.push_back(mission.name);
    return texts;
}

void WCampaignCoreWindow::placeSelected(float x, float y)
{
    const int32_t i = selectedIndex();
    // The size check covers a list that still shows more rows than the campaign has missions.
    if (i < 0 || !campaignData || static_cast<size_t>(i) >= campaignData->coreMissions.size())
        return;
    const CoreMission& mission = campaignData->coreMissions[static_cast<size_t>(i)];
    undo_->execute(std::make_unique<OperationChangeCorePos>(static_cast<int32_t>(x), static_cast<int32_t>(y), mission.x,
                                                            mission.y, i, editor_));
}

void WCampaignCoreWindow::nudgeSelected(uint8_t key)
{
    const int32_t i = selectedIndex();
    if (i < 0 || !campaignData || static_cast<size_t>(i) >= campaignData->coreMissions.size())
        return;
    const CoreMission& mission = campaignData->coreMissions[static_cast<size_t>(i)];
    // Works on copies, so the mission itself is untouched here and its old position can be passed
    // next to the new one.
    int32_t x = mission.x, y = mission.y;
    if (!nudged(key, x, y))
        return;
    undo_->execute(std::make_unique<OperationChangeCorePos>(x, y, mission.x, mission.y, i, editor_));
}

void WCampaignCoreWindow::onActivateMission(const halcyx::WindowEvent&)
{
    const int32_t i = selectedIndex();
    if (i < 0 || !campaignData)
        return;
    const auto* row = dynamic_cast<const halcyx::WStdItem*>(list_->itemAt(i));
    if (row == nullptr)
        return;
    // Looks the mission up by the row's text rather than its index; a name that is not found
    // leaves the party where it is.
    if (const CoreMission* mission = campaignData->findCoreMission(row->text())) {
        campaignData->partyX = static_cast<float>(mission->x);
        campaignData->partyY = static_cast<float>(mission->y);
        // No undo operation runs here, so the repaint has to be requested directly.
        editor_->invalidate();
    }
}

// ---- Weight lists

WCampaignWeightWindow::WCampaignWeightWindow(halcyx::WWindow* editor, halcyx::UndoStack* undo, int32_t kind,
                                             int32_t alignment)
    : WCampaignListWindow(editor, undo, alignment), kind_(kind)
{
}

void WCampaignWeightWindow::onRowSelected(const halcyx::WindowEvent&)
{
    // The weights the editor reports for the map cells depend on the selected row, so a new
    // selection needs a repaint.
    editor_->invalidate();
}

void WCampaignWeightWindow::applyBrush(float x, float y, uint8_t button)
{
    const int32_t i = selectedIndex();
    // A cell size of 0 would make the divisions below meaningless.
    if (i < 0 || !campaignData || campaignData->cellSize == 0)
        return;
    const float size = static_cast<float>(campaignData->cellSize);
    // The cast drops the fraction: with cells of 50, x = 130 gives 2.6 and so column 2.
    const auto column = static_cast<int32_t>(x / size);
    const auto row = static_cast<int32_t>(y / size);
    undo_->execute(std::make_unique<OperationChangeCampaignGrid>(column, row, kind_, i, button == 1, editor_));
}

const std::vector<int32_t>* WCampaignWeightWindow::weights(int32_t column, int32_t row) const
{
    // The grid is indexed by column first, then row, and each column's own length is checked. The
    // returned pointer refers into the campaign's tile, so use it at once and do not keep it
    // across a change to the grid.
    if (!campaignData || column < 0 || row < 0 || static_cast<size_t>(column) >= campaignData->grid.size())
        return nullptr;
    const auto& cells = campaignData->grid[static_cast<size_t>(column)];
    if (static_cast<size_t>(row) >= cells.size())
        return nullptr;
    const CampaignTile& tile = cells[static_cast<size_t>(row)];
    // Any kind other than 0 or 1 selects the landscape weights.
    return kind_ == 0 ? &tile.specialWeights : kind_ == 1 ? &tile.forceWeights : &tile.landscapeWeights;
}

int32_t WCampaignWeightWindow::selectedWeightAt(int32_t column, int32_t row) const
{
    const int32_t i = selectedIndex();
    const std::vector<int32_t>* list = weights(column, row);
    // A cell's list may be shorter than the row list; a record without an entry there also gives
    // -1, which keeps it distinct from a stored weight of 0.
    if (i < 0 || list == nullptr || static_cast<size_t>(i) >= list->size())
        return -1;
    return (*list)[static_cast<size_t>(i)];
}

int32_t WCampaignWeightWindow::totalWeightAt(int32_t column, int32_t row) const
{
    const std::vector<int32_t>* list = weights(column, row);
    // Summed in 64 bits and then clamped: two weights of 2000000000 add up to 4000000000 and
    // return 2147483647 instead of overflowing.
    int64_t total = 0;
    if (list != nullptr)
        for (int32_t weight : *list)
            total += weight;
    return static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

// Kind 0 must match the records listed by rowTexts(), since row i is used as the index into the
// cell's specialWeights.
WCampaignSpecialWindow::WCampaignSpecialWindow(halcyx::WWindow* editor, halcyx::UndoStack* undo)
    : WCampaignWeightWindow(editor, undo, 0, 0)
{
    refreshList();
}

std::vector<WideString> WCampaignSpecialWindow::rowTexts() const
{
    std::vector<WideString> texts;
    if (campaignData)
        for (const SpecialMission& mission : campaignData->specialMissions)
            texts.push_back(mission.name);
    return texts;
}

WCampaignRandomWindow::WCampaignRandomWindow(halcyx::WWindow* editor, halcyx::UndoStack* undo)
    : WCampaignWeightWindow(editor, undo, 1, 0)
{
    refreshList();
}

std::vector<WideString> WCampaignRandomWindow::rowTexts() const
{
    std::vector<WideString> texts;
    if (campaignData)
        for (const RandomForce& force : campaignData->randomForces)
            texts.push_back(force.name);
    return texts;
}

WCampaignLandscapeWindow::WCampaignLandscapeWindow(halcyx::WWindow* editor, halcyx::UndoStack* undo)
    : WCampaignWeightWindow(editor, undo, 2, 1)
{
    refreshList();
}

std::vector<WideString> WCampaignLandscapeWindow::rowTexts() const
{
    // The landscapes are plain names already, so the whole list is copied as the row texts.
    return campaignData ? campaignData->landscapes : std::vector<WideString>();
}

} // namespace kyv
