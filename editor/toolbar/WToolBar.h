#pragma once
// The editors' property sheet: one row (a label and a control) per
// ToolBarParam record, gathered into groups that fold under a title bar,
// stacked and scrolled by its base. Every edit is reported to the owner as
// a ToolBarParamChangedEvent (deferred); the owner may push values back into
// the rows with updateParamValue.
#include <cstdint>
#include <memory>
#include <vector>

#include "editor/toolbar/WToolScroll.h"
#include "game/entity/stream/ToolBarParam.h"
#include "halcyx/event/EventCallback.h"

namespace halcyx {
class WPopupFrame;
class WindowEvent;
} // namespace halcyx

namespace kyv {

class ToolBarParamChangedEvent;

class WToolBar : public WToolScroll {
public:
    // Row kinds (the record's type code).
    enum Kind : int32_t {
        kNothing = 0,
        kGroup = 1,
        kCheck = 2,
        kFloat = 3,
        kInt = 4,
        kText = 5,
        kColor = 6,
        kLabel = 7,
        kInventory = 8,
        kItemList = 9,
        kSegmentColor = 10,
        kSpriteFile = 11,
        kChoice = 12,
        kEntityFile = 13,
        kHeader = 14,
        kImageFile = 15,
        kPlayer = 16,
        kQualifiedNumber = 17,
        kUnit = 18,
        kQuantity = 19,
        kLocation = 20,
        kModifier = 21,
        kRandomRange = 22,
        kMissionFile = 23,
        kSoundFile = 24,
    };
    // Geometry of the rows.
    static constexpr int32_t kTitleHeight = 17;
    static constexpr int32_t kRowHeight = 14;
    static constexpr int32_t kLabelMinWidth = 113;
    static constexpr int32_t kControlColumn = 120;
    static constexpr int32_t kCompactColumn = 40;
    static constexpr int32_t kUntitledIndent = 30;

    // An empty bar reporting edits through the callback; compact puts each control below its label.
    WToolBar(halcyx::WWindow* parent, const halcyx::Rect& rect, const halcyx::EventCallback& changeCallback,
             bool compact);
    ~WToolBar() override;

    // Replaces the rows with copies of the records and builds their controls; collapse folds every group.
    void setParams(const std::vector<ToolBarParam>& records, bool collapse);
    // Shows the record's value in the row's control without reporting a change (but a choice its
    // list cannot show gives way to the first entry, reported as the row's change); ignored for an
    // index outside the rows or a record of another kind than the row's.
    void updateParamValue(int32_t index, const ToolBarParam& record);
    // The names of the unfolded titled groups, in row order.
    void getExpandedGroups(std::vector<halcyx::WideString>& names) const;
    // Unfolds the titled groups with one of the names.
    void expandGroups(const std::vector<halcyx::WideString>& names);
    // One flag per titled group in row order, 1 for unfolded.
    void getGroupStates(std::vector<uint8_t>& states) const;
    // Unfolds (folds) the j-th titled group when flag j is set (clear).
    void setGroupStates(const std::vector<uint8_t>& states);

    // The rows, record i for row i.
    const std::vector<ToolBarParam>& rows() const { return rows_; }
    int32_t rowCount() const { return static_cast<int32_t>(rows_.size()); }
    // The control of a row (the group frame for kinds 1 and 14), or null.
    halcyx::WWindow* rowControl(int32_t index) const;
    // The index of the row whose control is the window, -1 when none.
    int32_t findRow(const halcyx::WWindow* control) const;
    // Counts the builds of the rows; change events of an earlier build are dropped.
    uint32_t rebuildCount() const { return rebuild_; }
    bool isCompact() const { return compact_; }
    // The empty first child that keeps the first group 4 pixels below the top.
    halcyx::WWindow* placeholder() const { return placeholder_; }

private:
    // Builds the controls of row i.
    void addRow(int32_t index);
    // Starts an untitled foldable group, indented, as the current group.
    void startGroup();
    // Makes a group frame as a child of the bar at the horizontal extent.
    halcyx::WPopupFrame* makeGroup(int32_t left, int32_t right, const halcyx::WideString& title, bool fixed);
    // Creates the control of the row's kind at the point of the client area; null for none.
    halcyx::WWindow* makeControl(ToolBarParam& row, halcyx::WWindow* area, const halcyx::Point& at, int32_t fullWidth);
    // A control reported a change: stores the value in its row and reports it.
    void onControlChanged(const halcyx::WindowEvent& event);
    // Stores the control's current value into the row's field.
    void readControl(ToolBarParam& row, const halcyx::WindowEvent& event);
    // Reports row i's change through the owner's callback (deferred).
    void raiseParamChanged(halcyx::WWindow* source, int32_t index);
    // The deferred delivery: passes on changes of the current build only.
    void deliverParamChanged(const ToolBarParamChangedEvent& event);
    // The titled group frames in row order.
    std::vector<halcyx::WPopupFrame*> titledGroups() const;

    // The receiver of one build's control notifications and change events:
    // replaced by every build, so what an earlier build's controls left
    // waiting is never delivered.
    class Relay;

    halcyx::EventCallback changeCallback_;
    std::unique_ptr<Relay> relay_;
    std::vector<ToolBarParam> rows_;
    halcyx::WPopupFrame* currentGroup_ = nullptr;
    halcyx::WWindow* placeholder_ = nullptr;
    bool compact_ = false;
    uint32_t rebuild_ = 0;
};

} // namespace kyv
