#pragma once
// The world editor's Zone mode panel: lists the world's zones and edits the
// selected one (name, colour, sound-zone flag, height and the two corners
// picked in the map view), each change an OperationEditZone on the undo
// stack; adding and removing zones clears the history.
#include <cstdint>

#include "game/world/WorldZone.h"
#include "halcyx/math/Integer3.h"
#include "halcyx/undo/UndoOperation.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {
class ButtonPressEvent;
class CheckBoxChangeEvent;
class ColorChangedEvent;
class TextChangedEvent;
class UndoStack;
class WButton;
class WCheckBox;
class WColorPickButton;
class WEditBox;
class WGroupBox;
class WIntBox;
class WListBox;
class WText;
class WindowEvent;
} // namespace halcyx

namespace kyv {

class WEditorMap;
class WHeightSlider;

class WEditorZoneWindow : public halcyx::WWindow {
public:
    // The panel over the rectangle, editing through the undo stack; the map view
    // and the height slider are redrawn and moved by it (none owned).
    WEditorZoneWindow(halcyx::WWindow* parent, const halcyx::Rect& rect, halcyx::UndoStack* undoStack,
                      WEditorMap* mapView, WHeightSlider* heightSlider);
    ~WEditorZoneWindow() override;

    bool isTransparent() const override { return true; }
    // A frame two pixels outside the list.
    void draw(halcyx::DrawContext& context) override;
    // Keeps the lower fields at their distance from the bottom edge; the list takes the rest.
    void layout() override;

    // Rebuilds the rows, keeps the selected row (at most the last, row 0 when none) and shows its zone.
    void refresh();
    // Sets the Top or Bottom corner of the selected zone from a map point (map units).
    void setCornerFromMap(const halcyx::Integer3& point);
    // Moves the height slider and the map view to the selected zone.
    void goToZone();
    // Appends a new zone and selects it; clears the undo history.
    void addZone();
    // Erases the selected zone; clears the undo history.
    void removeZone();
    // The selected zone's index, -1 when none.
    int32_t selectedZone() const;
    // Selects a row (as a click does) and shows its zone.
    void selectZone(int32_t index);

    halcyx::WListBox* list() const { return list_; }
    halcyx::WText* cornerText() const { return cornerText_; }
    halcyx::WIntBox* heightBox() const { return heightBox_; }
    halcyx::WEditBox* nameBox() const { return nameBox_; }
    halcyx::WColorPickButton* colourButton() const { return colourButton_; }
    halcyx::WCheckBox* soundZoneBox() const { return soundZone_; }
    halcyx::WCheckBox* topBox() const { return top_; }
    halcyx::WCheckBox* bottomBox() const { return bottom_; }
    WEditorMap* mapView() const { return mapView_; }

private:
    // The selected zone's record in the world, null when none.
    WorldZone* selectedRecord() const;
    // Records an edit of the selected zone: the copy handed over is its new state.
    void edit(const WorldZone& changed);
    void onButton(const halcyx::ButtonPressEvent& event);
    void onRowSelected(const halcyx::WindowEvent& event);
    void onRowActivated(const halcyx::WindowEvent& event);
    void onHeight(const halcyx::TextChangedEvent& event);
    void onName(const halcyx::TextChangedEvent& event);
    void onColour(const halcyx::ColorChangedEvent& event);
    void onSoundZone(const halcyx::CheckBoxChangeEvent& event);

    halcyx::UndoStack* undoStack_;
    WEditorMap* mapView_;
    WHeightSlider* heightSlider_;
    // Set while the controls show a zone, so their reports record nothing.
    bool showing_ = false;
    halcyx::WButton* add_ = nullptr;
    halcyx::WButton* remove_ = nullptr;
    halcyx::WListBox* list_ = nullptr;
    halcyx::WText* cornerText_ = nullptr;
    halcyx::WGroupBox* cornerGroup_ = nullptr;
    halcyx::WCheckBox* top_ = nullptr;
    halcyx::WCheckBox* bottom_ = nullptr;
    halcyx::WText* heightLabel_ = nullptr;
    halcyx::WIntBox* heightBox_ = nullptr;
    halcyx::WText* nameLabel_ = nullptr;
    halcyx::WEditBox* nameBox_ = nullptr;
    halcyx::WText* colourLabel_ = nullptr;
    halcyx::WColorPickButton* colourButton_ = nullptr;
    halcyx::WCheckBox* soundZone_ = nullptr;
};

// A change of one zone of the world, by its index in the world's list.
class OperationEditZone : public halcyx::UndoOperation {
public:
    OperationEditZone(WEditorZoneWindow* panel, int32_t index, const WorldZone& newZone, const WorldZone& oldZone);
    halcyx::WideString description() const override;
    int32_t sizeInBytes() const override;
    bool changesDocument() const override { return true; }
    void redo() override;
    void undo() override;

private:
    void apply(const WorldZone& zone);

    WEditorZoneWindow* panel_;
    int32_t index_;
    WorldZone newZone_;
    WorldZone oldZone_;
};

} // namespace kyv
