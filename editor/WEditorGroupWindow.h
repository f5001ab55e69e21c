#pragma once
// The world editor's tile group panel, over the map's automatic (building)
// group table or its manual (user) one: lists the named groups with their
// state, selects a group's tiles (an undo step), switches groups on, and on
// the manual table makes, fills, empties and deletes groups.
#include <cstdint>

#include "halcyx/string/WideString.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {
class ButtonPressEvent;
class UndoStack;
class WButton;
class WListBox;
class WindowEvent;
} // namespace halcyx

namespace kyv {

class WEditorMap;

class WEditorGroupWindow : public halcyx::WWindow {
public:
    // The panel's buttons.
    enum Button : int32_t { AddButton, RemoveButton, SelectButton, EnableAllButton, NewButton, DeleteButton, ButtonCount };

    // The panel over the rectangle for the automatic table (automatic) or the manual one;
    // selections go on the undo stack, the map view is redrawn (neither owned).
    WEditorGroupWindow(halcyx::WWindow* parent, WEditorMap* mapView, const halcyx::Rect& rect,
                       halcyx::UndoStack* undoStack, bool automatic);
    ~WEditorGroupWindow() override;

    bool isTransparent() const override { return true; }
    void layout() override;

    // Rebuilds the rows: "<index>(On) <name>" or "<index>(Off) <name>" for every named group.
    void refreshList();
    // The first group from 0 to 1023 of the table with the name; 0 when none.
    int32_t findGroupByName(const halcyx::WideString& name) const;
    // Makes the group of a row's text current; with activate the group is also switched on.
    void pickRow(const halcyx::WideString& text, bool activate);

    void addSelectedTiles();
    void removeSelectedTiles();
    void selectTilesInGroup();
    void enableAllGroups();
    void newGroup();
    void deleteGroup();

    bool isAutomatic() const { return automatic_; }
    int32_t currentGroup() const { return current_; }
    halcyx::WListBox* list() const { return list_; }
    // A button; null for the manual-only buttons on the automatic panel.
    halcyx::WButton* button(int32_t which) const;

private:
    // The number of group slots looked at.
    int32_t groupCount() const;
    // Switches the current group on (and its sub-groups).
    void enableCurrent();
    // Switches a group and its sub-groups on, in a sweep of its own stamp.
    void enable(int32_t group);
    void onButton(const halcyx::ButtonPressEvent& event);
    void onRowSelected(const halcyx::WindowEvent& event);
    void onRowActivated(const halcyx::WindowEvent& event);
    void redrawMap();

    WEditorMap* mapView_;
    halcyx::UndoStack* undoStack_;
    bool automatic_;
    int32_t current_ = -1;
    // The stamp of the last switch-on sweep; each sweep takes a new one (below 0, no frame's).
    int32_t sweepStamp_ = 0;
    halcyx::WButton* buttons_[ButtonCount] = {};
    halcyx::WListBox* list_ = nullptr;
};

} // namespace kyv
