#pragma once
// The campaign editor: the world map of the global campaign in the travel
// view's editor mode, five editing modes with their tool windows in the left
// column, the brush boxes, the File, Edit, View and Tools menus (campaign
// files, undo, totals, table and picture imports) and the keys. Every change
// on the map is an undo operation on the editor's own stack.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "campaign/map/WWorldWindow.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {
class ButtonPressEvent;
class DirtyChangedEvent;
class UndoStack;
class WCheckBox;
class WFPSBox;
class WGroupBox;
class WIntBox;
class WText;
class WindowEvent;
} // namespace halcyx

namespace kyv {

class WCampaignPosWindow;
class WCampaignCoreWindow;
class WCampaignWeightWindow;

class WCampaignMain : public halcyx::WWindow, public WorldWindowEditor {
public:
    // Editing modes.
    enum Mode : int32_t { PosMode = 0, CoreMode, SpecialMode, RandomMode, LandscapeMode, ModeCount };
    // The undo stack's byte limit.
    static constexpr int32_t UndoBytes = 1000000;
    // The x of the file label's left edge.
    static int32_t editorLabelX;
    // Builds the title screen when the editor closes (set by whoever starts the editor); null: none.
    static std::function<void()> titleScreen;
    // Lets the title screen's content tools start the editor (the program calls it at start-up).
    static void registerWithTitleScreen();

    // Covers the parent and starts with a new, empty campaign.
    explicit WCampaignMain(halcyx::WWindow* parent);
    ~WCampaignMain() override;

    // ---- Window
    void draw(halcyx::DrawContext& context) override;
    // False when the campaign is modified and the save question is not answered so that it may go.
    bool canClose() override;
    // When it may close: closes with Cancel and builds the title screen.
    void requestClose(int32_t code) override;
    uint8_t onMouseMove(const halcyx::Point&, halcyx::KeyModifiers) override { return 1; }
    uint8_t onMousePress(const halcyx::Point&, uint8_t, halcyx::KeyModifiers) override { return 1; }
    uint8_t onMouseRelease(const halcyx::Point&, uint8_t, halcyx::KeyModifiers) override { return 1; }
    uint8_t onMouseWheel(const halcyx::Point&, float, halcyx::KeyModifiers) override { return 1; }
    bool onKeyPress(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers) override;
    bool onKeyRelease(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers) override;
    void onParentResized(const halcyx::Point& size) override;

    // ---- The map pane's questions
    void onMapPress(float x, float y, uint8_t button, halcyx::KeyModifiers modifiers) override;
    halcyx::ColorVector cellTint(int32_t column, int32_t row) override;
    int32_t cellValue(int32_t column, int32_t row) override { return selectedWeightAt(column, row); }
    int32_t cellTotal(int32_t column, int32_t row) override { return totalWeightAt(column, row); }
    // A map click by mode: party, core mission or brush.
    void onMapClick(float x, float y, uint8_t button);
    // The selected record's weight in the cell in the weight modes; -1 otherwise or without a selection.
    int32_t selectedWeightAt(int32_t column, int32_t row);
    // The cell's total of the mode's weights; -1 outside the weight modes.
    int32_t totalWeightAt(int32_t column, int32_t row);
    // Green at 0 through yellow at 50 to red at 100 in the weight modes, unclamped; white otherwise.
    halcyx::ColorVector weightColor(int32_t weight) const;

    // ---- Modes and keys
    void setMode(int32_t mode);
    int32_t mode() const { return editMode_; }
    // Handles a key; true when the map needs a redraw.
    bool handleKey(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers);
    // Ctrl + arrow: the party or the selected core mission moves a pixel.
    void nudgeSelection(uint8_t key);

    // ---- File commands
    void newCampaign();
    bool open();
    bool save(bool askName);
    bool askSaveChanges();
    void onNew();
    void onOpen();
    void onSave() { save(false); }
    void onSaveAs() { save(true); }
    // Reads the campaign file (editing, its map taken as it stands); false, the campaign new, when it fails.
    bool openFile(const halcyx::WideString& path);
    // Writes the campaign file in full form; false when it fails (the old file is kept).
    bool saveFile(const halcyx::WideString& path);

    // ---- Imports
    // Asks the cell size (held to 50..100, kept even when the file dialog is cancelled), then the picture.
    void onImportImage();
    // Cuts the picture file into cells and takes "<name>_move.png" beside it as the movement picture;
    // false when the picture does not load.
    bool importImage(const halcyx::WideString& path);
    // The table imports: asks for the file, imports, clears the history and marks the campaign modified.
    void onImportTable(int32_t section);
    // Runs one table import on the file (sections: 0 all, 1 cores, 2 specials, 3 forces, 4 landscapes,
    // 5 prefabs, 6 recruits, 7 quarter-master).
    void importTable(int32_t section, const halcyx::WideString& path);

    // ---- Parts
    halcyx::UndoStack& undoStack() { return *undoStack_; }
    WWorldWindow* mapView() const { return mapView_; }
    const halcyx::WideString& fileName() const { return fileName_; }
    halcyx::WText* fileLabel() const { return fileLabel_; }
    halcyx::WText* infoLabel() const { return infoLabel_; }
    WCampaignPosWindow* posWindow() const { return posWindow_; }
    WCampaignCoreWindow* coreWindow() const { return coreWindow_; }
    // The weight window of a weight mode; null for the others.
    WCampaignWeightWindow* weightWindow(int32_t mode) const;
    halcyx::WIntBox* brushBox(int32_t index) const { return brushBoxes_[static_cast<size_t>(index)]; }
    halcyx::WCheckBox* modeBox(int32_t mode) const { return modeBoxes_[static_cast<size_t>(mode)]; }

private:
    void openFileMenu(const halcyx::ButtonPressEvent& event);
    void openEditMenu(const halcyx::ButtonPressEvent& event);
    void openViewMenu(const halcyx::ButtonPressEvent& event);
    void openToolsMenu(const halcyx::ButtonPressEvent& event);
    void onMenuCommand(const halcyx::WindowEvent& event);
    void runCommand(int32_t command);
    void onDirtyChanged(const halcyx::DirtyChangedEvent& event);
    void onModeBoxChanged(const halcyx::WindowEvent& event);
    void onBrushChanged(const halcyx::WindowEvent& event);
    void hideToolWindows();
    void showFileName();
    void redrawMap();
    halcyx::WWindow* toolWindow(int32_t mode) const;

    std::unique_ptr<halcyx::UndoStack> undoStack_;
    halcyx::WideString fileName_;
    halcyx::WText* fileLabel_ = nullptr;
    halcyx::WText* infoLabel_ = nullptr;
    WWorldWindow* mapView_ = nullptr;
    halcyx::WGroupBox* modeGroup_ = nullptr;
    std::array<halcyx::WCheckBox*, ModeCount> modeBoxes_{};
    std::array<halcyx::WIntBox*, 3> brushBoxes_{};
    WCampaignPosWindow* posWindow_ = nullptr;
    WCampaignCoreWindow* coreWindow_ = nullptr;
    std::array<WCampaignWeightWindow*, 3> weightWindows_{};
    halcyx::WFPSBox* fpsBox_ = nullptr;
    int32_t editMode_ = PosMode;
};

} // namespace kyv
