#pragma once
// The world editor's main window: the document (the current World, edited
// in place and saved as a mission), its undo history and modified marker,
// the File, Edit, View and Tools menus, the status line, the eight mode
// boxes with one tool panel per mode, the map view and the height slider.
// The client's editor mode builds it over the client's window and runs it
// modally; a granted close builds the title screen over the root window.
#include <cstdint>
#include <functional>
#include <memory>

#include "halcyx/event/EventHandler.h"
#include "halcyx/math/Integer3.h"
#include "halcyx/math/IntegerBox.h"
#include "halcyx/string/String.h"
#include "halcyx/undo/UndoStack.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {
class MapObjectCore;
class ButtonPressEvent;
class ColorChangedEvent;
class DirtyChangedEvent;
class Event;
class TextChangedEvent;
class WButton;
class WCheckBox;
class WColorPickButton;
class WFPSBox;
class WGroupBox;
class WIntBox;
class WText;
class CheckBoxChangeEvent;
class WindowEvent;
} // namespace halcyx

namespace kyv {

class Client;
class CursorMoveEvent;
class WEditorGroupWindow;
class WEditorMap;
class WEditorNewWorldWindow;
class WEditorSelectWindow;
class WEditorTileWindow;
class WEditorZoneWindow;
class WEditorEntityWindow;
class WEditorEditWindow;
class WEditorLevelWindow;
class WHeightSlider;
class WMinimapDlg;

class WEditorMain : public halcyx::WWindow {
public:
    // The editor modes, in the order of the mode boxes.
    enum Mode : int32_t {
        SelectMode = 0,
        TileMode = 1,
        EntityMode = 2,
        EntityEditMode = 3,
        AutoGroupMode = 4,
        ManGroupMode = 5,
        LevelMode = 6,
        ZoneMode = 7,
        ModeCount = 8,
    };
    // The path of an untitled document.
    static const char* const UntitledPath;
    // The file naming the mission the Open dialog starts at (key "def_mission").
    static const char* const DefaultMissionFile;

    // Over the parent's whole area, with an empty untitled 2560 x 2560 level in Tile mode.
    WEditorMain(halcyx::WWindow* parent, Client* client);
    ~WEditorMain() override;

    // Builds the title screen over the root window (given) when the editor grants a close.
    using MainMenuMaker = std::function<void(halcyx::WWindow* root)>;
    // Registers with the client the factory that builds this window for the editor mode, and what builds the
    // title screen.
    static void registerWithClient(MainMenuMaker mainMenu = nullptr);
    // The map view mode of an editor mode (-1 outside 0..7), and the editor mode of an F key (1-12; -1 none).
    static int32_t mapModeOf(int32_t mode);
    static int32_t modeOfFunctionKey(int32_t number);

    // ---- Window
    void draw(halcyx::DrawContext& context) override;
    // Asks to save a modified document; false when the user cancels or the save fails.
    bool canClose() override;
    // A granted close builds the title screen over the root window; the editor itself stays.
    void requestClose(int32_t code) override;
    // Sweeps destroyed entities; edge scrolling in full screen.
    void onUpdate() override;
    uint8_t onMouseWheel(const halcyx::Point& point, float delta, halcyx::KeyModifiers modifiers) override;
    // Every key no child consumed: runs handleKey and redraws the map view when it asks; always consumed.
    // While a dialog other than the editor or a window holding it runs modally, the key does nothing.
    bool onKeyPress(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers) override;
    // Releasing an arrow key stops the view's scrolling that way; always consumed.
    bool onKeyRelease(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers) override;
    // Whether a modal window other than the editor or one of its ancestors is on top.
    bool underDialog() const;
    // The editor command of a key (clipboard, document, moves, scrolling, height, grid, modes); true asks for a redraw.
    bool handleKey(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers);
    // The 'b' key's visit of a placed tile: a floor tile outside the camera bounds becomes an exit.
    static void markTileOutsideCamera(halcyx::MapObjectCore& tile);
    // Lays the children out for the new size; key scrolling stops.
    void onParentResized(const halcyx::Point& size) override;

    // ---- Modes, panels and status
    // Hides every panel, shows the mode's panel and sets the map view's mode.
    void setMode(int32_t mode);
    // Hides every mode panel and the "..." button; resets the map view's interaction.
    void hidePanels();
    // The selection text, the "..." button and the properties panel from the entity selection.
    void updateSelectionStatus();
    // Shows a tile file's name (no folder, no extension) in the tile status text.
    void showTileName(const halcyx::String& path);
    // The checked mode box (-1 none).
    int32_t currentMode() const;
    // Show or hide one mode's panel (the mode switch calls them); showing re-reads what the panel shows.
    void showSelectPanel();
    void showZonePanel();
    void showAutoGroupPanel();
    void showManualGroupPanel();
    void hideAutoGroupPanel();
    void hideManualGroupPanel();
    // The level panel loaded from the world; hiding it disarms its camera picks.
    void showLevelPanel();
    void hideLevelPanel();

    // ---- Document
    // A new empty document over the bounds (map units).
    void resetDocument(const halcyx::IntegerBox& bounds);
    // "Save Changes?": true when the caller may go on.
    bool askSaveChanges();
    // Writes the mission, asking for a name when asked or untitled; true when written.
    bool save(bool askName);
    // Reads a mission chosen in the Open dialog (tiles only: no entities); true when loaded.
    bool open(bool tilesOnly);
    // Loads a mission by content path without a dialog; true when loaded.
    bool load(const halcyx::WideString& path, bool tilesOnly);
    // Writes the mission to a content path (the save step after the dialog); true when written.
    bool writeTo(const halcyx::WideString& path);
    // The content path of a dialog's native path; false (an error box shown) for one outside the content folders.
    bool toContentPath(const halcyx::WideString& native, halcyx::WideString& content);
    void newDocument();
    void openDocument();
    void openTilesOnly();
    void saveDocument();
    void saveDocumentAs();
    // ---- Edit
    void undo();
    void redo();
    void blockUndo();
    void blockRedo();
    void undoOptions();
    void cut();
    void copy();
    void paste();
    void selectAll();
    void unselect();
    void deleteEntities();
    void deleteLeakedEntities();
    // ---- Tools
    void rebuildOcclusion();
    void rebuildGroups();
    // Edit > Resize Map: the "Resize Level" dialog.
    void resizeMap();
    // Lets the user pick another entity file for the one selected entity.
    void chooseEntityFile();
    // Draws the whole map into a JPEG picture beside the document.
    void makePicture();
    // Reads a mission sound file the user picks and rebuilds the ambient sounds and music from it.
    void importSoundsFile();
    // Replaces the sound zones by those of a ".szn" file the user picks; a file that does not read
    // whole changes nothing.
    void importSoundZones();
    // Writes the sound zones beside the mission, as "<mission>.szn".
    void exportSoundZones();
    // Writes every actor by team and player, with level and experience, to "user/dump_actors.txt".
    void dumpActors();
    // Sets or clears a render flag on the selected tiles, through the undo stack.
    void setRenderFlag(uint16_t flag, bool on);
    // ---- Tile list tools
    // Re-sorts the draw order of the map's regions.
    void resortTiles();
    // Writes the tile list, one name a line, and its count to a text file the user picks.
    void outputTileList();
    // Drops the tiles no placed tile uses from the tile list.
    void updateTilesUsed();
    // Marks the placed tiles outside the camera bounds as border tiles.
    void refreshBorderGrids();
    // Copies every tile file the map uses into the "min_tile_set/" tree of the content folder.
    void copyMinTileSet();

    // ---- View switches (the View menu's entries in order; separators left out)
    enum ViewSwitch : int32_t {
        ViewOrigin,
        ViewRegion,
        ViewCameraBoundary,
        ViewPlaceHeight,
        ViewTileGrid,
        ViewPlacementBB,
        ViewSelectedTileBB,
        ViewGraphic,
        ViewBBox,
        ViewPoly,
        ViewZones,
        ViewInvisibleEntities,
        ViewInvisibleTiles,
        ViewLevelGhosting,
        ViewLevelColorGhosting,
        ViewFlags,
        ViewLevelHiding,
        ViewReveal,
        ViewStippleReveal,
        ViewRoofPopping,
        ViewFloorHiding,
        ViewOcclusion,
        ViewAaSprites,
        ViewAaTiles,
        ViewDynamicLight,
        ViewSmoothShade,
        ViewDynamicShadow,
        ViewTileInfo,
        ViewSwitchCount,
    };
    // The menu caption of a switch.
    static const char* viewCaption(int32_t which);
    // Whether a switch is on (Stipple Reveal: the map's view mode is 1).
    static bool viewSwitch(int32_t which);
    // Flips a switch and copies it into the map drawing; redraws the map view but for the tile info pop-up.
    void toggleView(int32_t which);
    // Copies the settings' view switches into the map drawing's options.
    static void applyViewOptions();
    // Opens a "Mini Map" dialog over the map view (not modal).
    WMinimapDlg* showMiniMap();

    // ---- Menus (each press builds the menu afresh)
    void openFileMenu(const halcyx::ButtonPressEvent& event);
    void openEditMenu(const halcyx::ButtonPressEvent& event);
    void openViewMenu(const halcyx::ButtonPressEvent& event);
    void openToolsMenu(const halcyx::ButtonPressEvent& event);

    // ---- Handlers
    void onCursorMoved(const CursorMoveEvent& event);
    void onHeightChanged(const halcyx::WindowEvent& event);
    void onGridResolution(const halcyx::TextChangedEvent& event);
    void onBackgroundColor(const halcyx::ColorChangedEvent& event);
    void onModeBox(const halcyx::CheckBoxChangeEvent& event);
    void onModifiedChanged(const halcyx::DirtyChangedEvent& event);
    void onEntityFileButton(const halcyx::ButtonPressEvent& event);
    // Menu item actions.
    void onMenuCommand(const halcyx::WindowEvent& event);

    // Stores a typed grid resolution (99 and above: no snapping, shown as 1; 0 as 1).
    void setGridResolution(int32_t value);

    // ---- Parts
    halcyx::UndoStack& undoStack() { return *undoStack_; }
    Client* client() const { return client_; }
    WEditorMap* mapView() const { return mapView_; }
    WHeightSlider* heightSlider() const { return heightSlider_; }
    WEditorTileWindow* tilePanel() const { return tilePanel_; }
    WEditorSelectWindow* selectPanel() const { return selectPanel_; }
    WEditorZoneWindow* zonePanel() const { return zonePanel_; }
    WEditorGroupWindow* autoGroupPanel() const { return autoGroupPanel_; }
    WEditorGroupWindow* manualGroupPanel() const { return manualGroupPanel_; }
    WEditorEntityWindow* entityPanel() const { return entityPanel_; }
    WEditorEditWindow* editPanel() const { return editPanel_; }
    WEditorLevelWindow* levelPanel() const { return levelPanel_; }
    halcyx::WText* titleText() const { return titleText_; }
    // The document's whole path with "*" while modified; the title's box shows its end when it is too narrow.
    const halcyx::WideString& title() const { return title_; }
    halcyx::WText* tileStatusText() const { return tileStatusText_; }
    halcyx::WText* selectionStatusText() const { return selectionStatusText_; }
    halcyx::WText* cursorText() const { return cursorText_; }
    halcyx::WButton* entityFileButton() const { return entityFileButton_; }
    halcyx::WIntBox* gridBox() const { return gridBox_; }
    halcyx::WCheckBox* modeBox(int32_t mode) const;
    halcyx::WWindow* panel(int32_t mode) const;
    WEditorNewWorldWindow* newWorldWindow() const { return newWorld_; }
    const halcyx::WideString& documentPath() const { return documentPath_; }
    const halcyx::WideString& browsePath() const { return browsePath_; }
    void setBrowsePath(const halcyx::WideString& path) { browsePath_ = path; }

private:
    // The file names of the tile picks, and the picks pointed at those names in the current map's tile list.
    static std::vector<halcyx::String> pickNames();
    static void repointPicks(const std::vector<halcyx::String>& names);
    // The menu's items: caption, key text and command number (0: separator).
    struct MenuEntry {
        const char* caption;
        const char* key;
        int32_t command;
        int8_t check = -1; // a check item's mark (0 or 1); -1 a plain item
    };
    void buildMenu(int32_t x, int32_t width, const std::vector<MenuEntry>& entries,
                   const std::vector<halcyx::WideString>& captions);
    void runCommand(int32_t command);
    // The editor mode of the map view's mode.
    int32_t modeFromMap() const;
    // Runs a menu command.
    void showTitle();
    void redrawMap();

    Client* client_;
    std::unique_ptr<halcyx::UndoStack> undoStack_;
    halcyx::WideString browsePath_;
    halcyx::WideString documentPath_;
    halcyx::WideString title_;
    halcyx::WText* titleText_ = nullptr;
    halcyx::WText* tileStatusText_ = nullptr;
    halcyx::WText* selectionStatusText_ = nullptr;
    halcyx::WText* cursorText_ = nullptr;
    halcyx::WButton* entityFileButton_ = nullptr;
    halcyx::WText* gridLabel_ = nullptr;
    halcyx::WIntBox* gridBox_ = nullptr;
    halcyx::WColorPickButton* swatch_ = nullptr;
    halcyx::WFPSBox* fpsBox_ = nullptr;
    WEditorMap* mapView_ = nullptr;
    WHeightSlider* heightSlider_ = nullptr;
    halcyx::WGroupBox* modeGroup_ = nullptr;
    halcyx::WCheckBox* modeBoxes_[ModeCount] = {};
    halcyx::WWindow* panels_[ModeCount] = {};
    WEditorTileWindow* tilePanel_ = nullptr;
    WEditorSelectWindow* selectPanel_ = nullptr;
    WEditorZoneWindow* zonePanel_ = nullptr;
    WEditorGroupWindow* autoGroupPanel_ = nullptr;
    WEditorGroupWindow* manualGroupPanel_ = nullptr;
    WEditorEntityWindow* entityPanel_ = nullptr;
    WEditorEditWindow* editPanel_ = nullptr;
    WEditorLevelWindow* levelPanel_ = nullptr;
    WEditorNewWorldWindow* newWorld_ = nullptr;
    halcyx::WButton* menuButtons_[4] = {};
};

} // namespace kyv
