#pragma once
// The campaign editor's tool windows, one per editing mode, shown one at a
// time in the editor's left column: the empty party-position panel, and the
// four lists (core missions, special missions, random forces, landscapes)
// whose selected row the map clicks act on. Each turns a click or a
// Ctrl + arrow key into an undo operation on the editor's stack.
#include <cstdint>

#include "halcyx/window/WWindow.h"

namespace halcyx {
class UndoStack;
class WListBox;
class WindowEvent;
} // namespace halcyx

namespace kyv {

// The party-position mode: an empty panel.
class WCampaignPosWindow : public halcyx::WWindow {
public:
    WCampaignPosWindow(halcyx::WWindow* editor, halcyx::UndoStack* undo);
    bool isTransparent() const override { return true; }
    // The party goes to the map point ("Change Player Pos").
    void placeParty(float x, float y);
    // The party moves one pixel by the arrow key (24 left, 25 right, 26 up, 27 down).
    void nudgeParty(uint8_t key);

private:
    halcyx::WWindow* editor_;
    halcyx::UndoStack* undo_;
};

// A tool window holding one list of the campaign's records.
class WCampaignListWindow : public halcyx::WWindow {
public:
    WCampaignListWindow(halcyx::WWindow* editor, halcyx::UndoStack* undo, int32_t alignment);
    void draw(halcyx::DrawContext& context) override;
    bool isTransparent() const override { return true; }
    void layout() override;
    // Rebuilds the rows from the campaign; the selection is dropped.
    void refreshList();
    // The selected row's index, or -1.
    int32_t selectedIndex() const;
    halcyx::WListBox* list() const { return list_; }

protected:
    // The row texts, one per record.
    virtual std::vector<halcyx::WideString> rowTexts() const = 0;
    virtual void onRowSelected(const halcyx::WindowEvent& event);
    virtual void onRowActivated(const halcyx::WindowEvent& event);

    halcyx::WWindow* editor_;
    halcyx::UndoStack* undo_;
    halcyx::WListBox* list_ = nullptr;
    int32_t alignment_;
};

// The core missions: a click or Ctrl + arrow moves the selected one; a double click puts the party on it.
class WCampaignCoreWindow : public WCampaignListWindow {
public:
    WCampaignCoreWindow(halcyx::WWindow* editor, halcyx::UndoStack* undo);
    // The selected mission goes to the point, truncated to whole pixels ("Change Core Pos").
    void placeSelected(float x, float y);
    // The selected mission moves one pixel by the arrow key.
    void nudgeSelected(uint8_t key);
    // The party stands on the named mission; no history.
    void onActivateMission(const halcyx::WindowEvent& event);

protected:
    std::vector<halcyx::WideString> rowTexts() const override;
    void onRowSelected(const halcyx::WindowEvent&) override {}
    void onRowActivated(const halcyx::WindowEvent& event) override { onActivateMission(event); }
};

// The weight lists: a click brushes the selected record's weight in the cells around it.
class WCampaignWeightWindow : public WCampaignListWindow {
public:
    // kind: 0 specials, 1 forces, 2 landscapes.
    WCampaignWeightWindow(halcyx::WWindow* editor, halcyx::UndoStack* undo, int32_t kind, int32_t alignment);
    // Button 1 raises the weights, any other lowers them ("Change Campaign Grid").
    void applyBrush(float x, float y, uint8_t button);
    // The selected record's weight in the cell; -1 without a selection or outside the grid.
    int32_t selectedWeightAt(int32_t column, int32_t row) const;
    // The sum of the cell's weights of this kind; 0 outside the grid.
    int32_t totalWeightAt(int32_t column, int32_t row) const;
    int32_t kind() const { return kind_; }

protected:
    void onRowSelected(const halcyx::WindowEvent& event) override;
    const std::vector<int32_t>* weights(int32_t column, int32_t row) const;
    int32_t kind_;
};

class WCampaignSpecialWindow : public WCampaignWeightWindow {
public:
    WCampaignSpecialWindow(halcyx::WWindow* editor, halcyx::UndoStack* undo);

protected:
    std::vector<halcyx::WideString> rowTexts() const override;
};

class WCampaignRandomWindow : public WCampaignWeightWindow {
public:
    WCampaignRandomWindow(halcyx::WWindow* editor, halcyx::UndoStack* undo);

protected:
    std::vector<halcyx::WideString> rowTexts() const override;
};

class WCampaignLandscapeWindow : public WCampaignWeightWindow {
public:
    WCampaignLandscapeWindow(halcyx::WWindow* editor, halcyx::UndoStack* undo);

protected:
    std::vector<halcyx::WideString> rowTexts() const override;
};

} // namespace kyv
