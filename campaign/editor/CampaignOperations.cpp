/*
 * Applies and reverts the campaign editor's map edits on the global campaign. Position changes
 * carry both the old and the new coordinates, so redo and undo just write one pair or the other. A
 * brush stroke starts without old values: redo saves each weight it meets before changing it, and
 * undo writes them back through the same cell walk, so redo has to run first. Without a campaign
 * the data step is skipped, but the editor is still asked to redraw.
 */
#include "campaign/editor/CampaignOperations.h"

#include <algorithm>

#include "game/campaign/CampaignData.h"
#include "halcyx/window/WWindow.h"

namespace kyv {

using halcyx::WideString;

int32_t CampaignBrush::width = 5;
int32_t CampaignBrush::height = 5;
int32_t CampaignBrush::strength = 5;

void CampaignBrush::setWidth(int32_t value)
{
    width = value;
}

void CampaignBrush::setHeight(int32_t value)
{
    height = value;
}

void CampaignBrush::setStrength(int32_t value)
{
    strength = value;
}

namespace {

// An operation may be built without an editor; then just the data changes.
void redraw(halcyx::WWindow* editor)
{
    if (editor != nullptr)
        editor->invalidate();
}

} // namespace

// ---- Party position

OperationChangePlayerPos::OperationChangePlayerPos(float newX, float newY, float oldX, float oldY,
                                                   halcyx::WWindow* editor)
    : newX_(newX), newY_(newY), oldX_(oldX), oldY_(oldY), editor_(editor)
{
}

WideString OperationChangePlayerPos::description() const
{
    return WideString("Change Player Pos");
}

void OperationChangePlayerPos::redo()
{
    if (campaignData) {
        campaignData->partyX = newX_;
        campaignData->partyY = newY_;
    }
    redraw(editor_);
}

void OperationChangePlayerPos::undo()
{
    if (campaignData) {
        campaignData->partyX = oldX_;
        campaignData->partyY = oldY_;
    }
    redraw(editor_);
}

// ---- Core mission position

OperationChangeCorePos::OperationChangeCorePos(int32_t newX, int32_t newY, int32_t oldX, int32_t oldY,
                                               int32_t missionIndex, halcyx::WWindow* editor)
    : newX_(newX), newY_(newY), oldX_(oldX), oldY_(oldY), missionIndex_(missionIndex), editor_(editor)
{
}

WideString OperationChangeCorePos::description() const
{
    return WideString("Change Core Pos");
}

// Redo and undo share this. The mission is found by index, so an index outside the present list
// leaves the data as it is.
void OperationChangeCorePos::place(int32_t x, int32_t y)
{
    if (campaignData && missionIndex_ >= 0 && static_cast<size_t>(missionIndex_) < campaignData->coreMissions.size()) {
        campaignData->coreMissions[static_cast<size_t>(missionIndex_)].x = x;
        campaignData->coreMissions[static_cast<size_t>(missionIndex_)].y = y;
    }
    redraw(editor_);
}

void OperationChangeCorePos::redo()
{
    place(newX_, newY_);
}

void OperationChangeCorePos::undo()
{
    place(oldX_, oldY_);
}

// ---- Brush stroke

OperationChangeCampaignGrid::OperationChangeCampaignGrid(int32_t column, int32_t row, int32_t kind, int32_t itemIndex,
                                                         bool raise, halcyx::WWindow* editor)
    : column_(column), row_(row), width_(std::clamp(CampaignBrush::width, 0, CampaignBrush::MaxEdge)),
      height_(std::clamp(CampaignBrush::height, 0, CampaignBrush::MaxEdge)), kind_(kind), itemIndex_(itemIndex),
      raise_(raise), saved_(static_cast<size_t>(width_) + 1, std::vector<int32_t>(static_cast<size_t>(height_) + 1, 0)),
      editor_(editor)
{
}

WideString OperationChangeCampaignGrid::description() const
{
    return WideString("Change Campaign Grid");
}

// 53 plus four bytes for each saved weight. A 5 by 5 brush keeps 6 by 6 entries, one spare each
// way, so it reports 53 + 36 * 4 = 197.
int32_t OperationChangeCampaignGrid::sizeInBytes() const
{
    if (saved_.empty() || saved_.front().empty())
        return 53;
    return 53 + static_cast<int32_t>(saved_.size() * saved_.front().size() * 4);
}

// Centre 10 with size 5 gives 8 to 13, five cells with the centre in the middle; size 4 gives 8 to
// 12, with the extra cell before the centre. A size of 0 or less gives an empty range.
void OperationChangeCampaignGrid::area(int32_t centre, int32_t size, int32_t& first, int32_t& end)
{
    first = centre - size / 2;
    end = size <= 0 ? first : centre + size / 2 + (size % 2 != 0 ? 1 : 0);
}

template <class Visit> void OperationChangeCampaignGrid::forEachCell(Visit visit)
{
    // The index is cast to an unsigned type below, so a negative one has to stop here.
    if (!campaignData || itemIndex_ < 0)
        return;
    int32_t firstColumn = 0, endColumn = 0, firstRow = 0, endRow = 0;
    area(column_, width_, firstColumn, endColumn);
    area(row_, height_, firstRow, endRow);
    auto& grid = campaignData->grid;
    // The loop start is clipped but firstColumn is not, which keeps saved_ relative to the brush:
    // at column 1 with width 5, firstColumn is -1 and grid column 0 uses saved column 1.
    for (int32_t c = std::max(firstColumn, 0); c < endColumn && static_cast<size_t>(c) < grid.size(); ++c) {
        auto& column = grid[static_cast<size_t>(c)];
        for (int32_t r = std::max(firstRow, 0); r < endRow && static_cast<size_t>(r) < column.size(); ++r) {
            CampaignTile& tile = column[static_cast<size_t>(r)];
            std::vector<int32_t>& list = kind_ == Specials ? tile.specialWeights
                                         : kind_ == Forces ? tile.forceWeights
                                                           : tile.landscapeWeights;
            // A cell whose list does not hold the item is passed over.
            if (static_cast<size_t>(itemIndex_) >= list.size())
                continue;
            visit(list[static_cast<size_t>(itemIndex_)],
                  saved_[static_cast<size_t>(c - firstColumn)][static_cast<size_t>(r - firstRow)]);
        }
    }
}

void OperationChangeCampaignGrid::redo()
{
    // Summed wide: any strength the box gives adds without overflow before the weight is held to 0..100.
    const int64_t step = raise_ ? int64_t{CampaignBrush::strength} : -int64_t{CampaignBrush::strength};
    // Each redo saves afresh what undo will restore. Raising 98 by 5 stops at 100, and undo gives
    // back 98, not 95.
    forEachCell([step](int32_t& weight, int32_t& saved) {
        saved = weight;
        weight = static_cast<int32_t>(std::max<int64_t>(std::min<int64_t>(int64_t{weight} + step, 100), 0));
    });
    redraw(editor_);
}

void OperationChangeCampaignGrid::undo()
{
    // Meets the same cells as redo as long as the grid and its weight lists keep their sizes.
    forEachCell([](int32_t& weight, int32_t& saved) { weight = saved; });
    redraw(editor_);
}

} // namespace kyv
