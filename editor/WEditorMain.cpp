/*
 * Lays out the world editor's main window and runs it: menus, status band, map view, height slider
 * and one side panel per mode. Keys pass through onKeyPress to handleKey, menu items through the
 * menuCommands table to runCommand; both lead to the same document methods or to operations on the
 * undo stack, which several panels share. setMode changes the visible panel and the map view's
 * mode together. The constructor and load both start from resetDocument, which replaces
 * World::current, so references into the old world must not be kept across it.
 */
#include "editor/WEditorMain.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>

#include "common/ContentPath.h"
#include "common/Options.h"
#include "common/WKYVMessageBox.h"
#include "common/WKYVStatus.h"
#include "editor/CursorMoveEvent.h"
#include "editor/EditorState.h"
#include "editor/EntityOperations.h"
#include "editor/HeightBandColor.h"
#include "editor/TileOperations.h"
#include "editor/WEditorGroupWindow.h"
#include "editor/WEditorLevelWindow.h"
#include "editor/WEditorEditWindow.h"
#include "editor/WEditorEntityWindow.h"
#include "editor/WEditorMap.h"
#include "editor/WEditorNewWorldWindow.h"
#include "editor/WEditorResizeWorldWindow.h"
#include "editor/WEditorSelectWindow.h"
#include "editor/WEditorTileWindow.h"
#include "editor/WEditorZoneWindow.h"
#include "editor/WHeightSlider.h"
#include "editor/toolbar/FolderRows.h"
#include "game/entity/Entity.h"
#include "game/gui/NotAvailable.h"
#include "game/net/Client.h"
#include "game/widgets/WEntityList.h"
#include "game/world/World.h"
#include "game/world/XMission.h"
#include "halcyx/event/KeyCodes.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/font/Font.h"
#include "halcyx/gui/ColorChangedEvent.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WCheckBox.h"
#include "halcyx/gui/WColorPickButton.h"
#include "halcyx/gui/WFPSBox.h"
#include "halcyx/gui/WFileDialog.h"
#include "halcyx/gui/WGroupBox.h"
#include "halcyx/gui/WIntBox.h"
#include "halcyx/gui/WMessageBox.h"
#include "halcyx/gui/WPullDown.h"
#include "halcyx/gui/WPullDownItem.h"
#include "halcyx/gui/WPullDownSeperator.h"
#include "halcyx/gui/WText.h"
#include "halcyx/gui/WUndoOptionsDialog.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/display/Display.h"
#include "halcyx/window/WWindowManager.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapViewOptions.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/string/Exception.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"
#include "halcyx/text/Dictionary.h"
#include "halcyx/undo/DirtyChangedEvent.h"
#include "halcyx/window/ExitCode.h"
#include "halcyx/window/WindowEvent.h"

namespace kyv {

using halcyx::Rect;
using halcyx::WideString;

// Stands for a document that has no name yet. save asks for a name when no file exists at the
// document's path, so this path leads to the Save As dialog as long as no file bears it.
const char* const WEditorMain::UntitledPath = "missions/.mis";
// A dictionary file whose def_mission entry gives the first path offered in the Open dialog;
// UntitledPath takes over when the entry is empty.
const char* const WEditorMain::DefaultMissionFile = "user/def_mission.txt";

namespace {

// The engine's key codes the keyboard commands use.
constexpr uint8_t kKeyDelete = 14;
constexpr uint8_t kKeyLeft = 24;
constexpr uint8_t kKeyRight = 25;
constexpr uint8_t kKeyUp = 26;
constexpr uint8_t kKeyDown = 27;
constexpr uint8_t kKeyPageUp = 28;
constexpr uint8_t kKeyPageDown = 29;
constexpr uint8_t kKeyHome = 30;
constexpr uint8_t kKeyEnd = 31;
// The function keys follow one another, so F1 to F9 are 129 to 137; handleKey relies on this to
// turn a code into a number.
constexpr uint8_t kKeyF1 = 129;
// Keypad digits run from here to 153, so the code less this value is the digit.
constexpr uint8_t kKeyPad0 = 144;

constexpr int32_t kBufferLimit = 1000000;
constexpr int32_t kPanelWidth = 200;
constexpr int32_t kTopBand = 22;
// The mode boxes fill the band between kTopBand and this line, 30 pixels high; the map view and
// the side panels start below it.
constexpr int32_t kPanelTop = 52;

// The menus' commands.
enum Command : int32_t {
    // Marks a separator: buildMenu adds a line instead of an item for it.
    CmdNone = 0,
    CmdNew,
    CmdOpen,
    CmdOpenTiles,
    CmdSave,
    CmdSaveAs,
    CmdQuit,
    CmdUndo,
    CmdRedo,
    CmdBlockUndo,
    CmdBlockRedo,
    CmdUndoOptions,
    CmdCut,
    CmdCopy,
    CmdPaste,
    CmdSelectAll,
    CmdUnSelect,
    CmdDeleteEntities,
    CmdDeleteLeaked,
    CmdResizeMap,
    CmdRebuildOcclusion,
    CmdRebuildGroups,
    CmdResortTiles,
    CmdOutputTileList,
    CmdCopyMinTileSet,
    CmdMakePicture,
    CmdImportSounds,
    CmdImportSoundZones,
    CmdExportSoundZones,
    CmdUpdateTilesUsed,
    CmdRefreshBorders,
    CmdDumpActors,
    CmdShowMiniMap,
    // The render flag entries, set and clear in menu order; then the view switches.
    CmdRenderFlagFirst = 100,
    // runCommand tells the groups apart by range. Render flag entries take 100 to 113 and view
    // switches start at 200, so the plain commands above must stay below 100.
    CmdViewFirst = 200,
};

// The Tools menu's render flag entries: caption, flag and whether it is set.
struct RenderFlagEntry {
    const char* caption;
    uint16_t flag;
    bool on;
};
// An entry's index is its command's offset from CmdRenderFlagFirst, so the order here is also the
// menu order. The 0x20 and 0x40 bits forbid something, which is why their "Allow" rows clear the
// bit. The count 14 is repeated in openToolsMenu and runCommand.
constexpr RenderFlagEntry kRenderFlagEntries[14] = {
    {"Allow Shadow", 0x20, false}, {"Dont Allow Shadow", 0x20, true}, {"Allow Popping", 0x40, false},
    {"Dont Allow Popping", 0x40, true}, {"Etherial", 0x01, true},  {"Not Etherial", 0x01, false},
    {"Window", 0x04, true},         {"Not Window", 0x04, false},      {"Climbable", 0x10, true},
    {"Not Climbable", 0x10, false}, {"Invisible", 0x80, true},        {"Not Invisible", 0x80, false},
    {"Exit", 0x100, true},          {"Not Exit", 0x100, false}};

// The items of the menu open now, with their commands.
std::map<const halcyx::WWindow*, int32_t>& menuCommands()
{
    // The item pointers serve only as keys and are not followed here. The table outlives any
    // editor, so buildMenu, onMenuCommand and the destructor each empty it, to keep pointers of
    // old items from matching.
    static std::map<const halcyx::WWindow*, int32_t> commands;
    return commands;
}

// Indexed by the editor mode, so the order must match the mode numbers used for modeBoxes_ and
// panels_.
const char* const kModeNames[WEditorMain::ModeCount] = {"Select",    "Tile",       "Entity", "Entity Edit",
                                                        "Auto Group", "Man Group", "Level",  "Zone"};

// Decides whether cut, copy, paste, select and unselect act on entities or on tiles. A null view
// counts as tiles.
bool inEntityMode(const WEditorMap* view)
{
    return view != nullptr && (view->mode == WEditorMap::EntityPlace || view->mode == WEditorMap::EntitySelect);
}

// Map units, four to a world unit: 2560 along x and z is 640 world units.
halcyx::IntegerBox defaultBounds()
{
    return halcyx::IntegerBox{{0, 0, 0}, {2560, 0, 2560}};
}

// Takes the middle of the box in map units and scales it to world units, while y is passed in
// world units already. For the default bounds, (0 + 2560) / 2 = 1280 gives 320.0 for both x and z.
halcyx::Vector3 centreOf(const halcyx::IntegerBox& b, float y)
{
    return halcyx::Vector3(static_cast<float>((b.minimum.x + b.maximum.x) / 2) * 0.25f, y,
                           static_cast<float>((b.minimum.z + b.maximum.z) / 2) * 0.25f);
}

// What lowestTileHeight answers for a map without tiles.
constexpr int32_t kNoTiles = std::numeric_limits<int32_t>::max();

// The answer is in map units. The search starts from kNoTiles, so a map without tiles returns that
// value, and callers must test for it before scaling.
int32_t lowestTileHeight(halcyx::MapManager& map)
{
    int32_t lowest = kNoTiles;
    map.forEachTile([&](halcyx::MapObjectCore& tile) { lowest = std::min(lowest, tile.box.minimum.y); });
    return lowest;
}

} // namespace

// ---- Construction

WEditorMain::WEditorMain(halcyx::WWindow* parent, Client* client)
    : WWindow(parent, Rect{0, 0, parent ? parent->width() : 800, parent ? parent->height() : 600}), client_(client)
{
    // Made before the panels, since several of them take its pointer. Its callback ends in
    // showTitle, which writes to titleText_, so nothing should change the modified state until
    // that text exists.
    undoStack_ = std::make_unique<halcyx::UndoStack>(halcyx::EventCallback(this, &WEditorMain::onModifiedChanged),
                                                     kBufferLimit, -1);

    halcyx::Dictionary defaults;
    defaults.load(WideString(DefaultMissionFile));
    browsePath_ = defaults.value(WideString("def_mission"));
    if (browsePath_.isEmpty())
        browsePath_ = WideString(UntitledPath);
    documentPath_ = browsePath_;

    // These view options are shared by the whole program; the destructor turns them off again.
    halcyx::mapViewOptions.editorView = true;
    halcyx::mapViewOptions.editorRunning = true;
    halcyx::mapViewOptions.levelColours = heightBandColours();
    applyViewOptions();
    World::worldEditorOpen = true;
    setFocus();

    const char* const menus[] = {"File", "Edit", "View", "Tools"};
    using Open = void (WEditorMain::*)(const halcyx::ButtonPressEvent&);
    // Same order as the captions above. The buttons start at x 10, 60, 110 and 160, and the open
    // methods pass the same x to buildMenu so that each menu drops below its button.
    const Open handlers[] = {&WEditorMain::openFileMenu, &WEditorMain::openEditMenu, &WEditorMain::openViewMenu,
                             &WEditorMain::openToolsMenu};
    for (int32_t i = 0; i < 4; ++i)
        menuButtons_[i] = new halcyx::WButton(this, Rect{10 + 50 * i, 0, 60 + 50 * i, kTopBand},
                                              halcyx::EventCallback(this, handlers[i]), WideString(menus[i]));

    // The rectangles of the top band are only starting values; onParentResized sets the real ones
    // at the end of the constructor.
    titleText_ = new halcyx::WText(this, Rect{215, 0, 400, 20}, WideString(), halcyx::Style::AlignLeft);
    tileStatusText_ = new halcyx::WText(this, Rect{400, 0, 500, 20}, WideString(), halcyx::Style::AlignLeft);
    // Shares its place with tileStatusText_. setMode shows the tile text in Tile mode and this one
    // in the two entity modes.
    selectionStatusText_ = new halcyx::WText(this, Rect{400, 0, 500, 20}, WideString(), halcyx::Style::AlignLeft);
    entityFileButton_ = new halcyx::WButton(this, Rect{500, 3, 517, 17},
                                            halcyx::EventCallback(this, &WEditorMain::onEntityFileButton),
                                            WideString("..."));
    cursorText_ = new halcyx::WText(this, Rect{520, 0, 600, 20}, WideString(), halcyx::Style::AlignLeft);
    gridLabel_ = new halcyx::WText(this, Rect{600, 0, 650, 20}, WideString("Grid Res:"), halcyx::Style::AlignLeft);
    // kNoSnap is a marker rather than a step to show, so the box displays 1 for it, as
    // setGridResolution does too.
    const uint16_t step = World::current ? World::current->map().snapStep() : 1;
    gridBox_ = new halcyx::WIntBox(this, Rect{650, 0, 670, 20}, step == kNoSnap ? 1 : step,
                                   halcyx::EventCallback(this, &WEditorMain::onGridResolution));
    swatch_ = new halcyx::WColorPickButton(this, Rect{670, 2, 710, 18}, mapBackgroundColor,
                                           halcyx::EventCallback(this, &WEditorMain::onBackgroundColor), WideString());

    // The view must exist before the panels, because both group panels and the zone panel take its
    // pointer. The zone panel needs the slider as well.
    mapView_ = new WEditorMap(this, client_, Rect{kPanelWidth, kPanelTop, width() - 34, height() - 4},
                              halcyx::EventCallback(this, &WEditorMain::onCursorMoved));
    heightSlider_ = new WHeightSlider(this, Rect{width() - 32, 2, width() - 2, height() - 2},
                                      halcyx::EventCallback(this, &WEditorMain::onHeightChanged));

    modeGroup_ = new halcyx::WGroupBox(this, Rect{0, kTopBand, width() - 35, kPanelTop});
    for (int32_t i = 0; i < ModeCount; ++i)
        modeBoxes_[i] = new halcyx::WCheckBox(modeGroup_, Rect{100 * i, 0, 100 * (i + 1), kPanelTop - kTopBand},
                                              halcyx::EventCallback(this, &WEditorMain::onModeBox),
                                              WideString(kModeNames[i]), false);
    modeGroup_->selectCheckBox(modeBoxes_[TileMode]);
    // The top band's coordinates, grid caption and "..." and the mode boxes' captions in the style's light font:
    // it holds them in their fixed boxes ("Grid Res:" in 50 pixels, "Entity Edit" centred clear of its tick, and
    // "Zone" inside the group's end at 800 pixels).
    if (halcyx::Font* lite = style() != nullptr ? style()->liteFont() : nullptr) {
        for (halcyx::WWindow* text : {static_cast<halcyx::WWindow*>(cursorText_), static_cast<halcyx::WWindow*>(gridLabel_),
                                      static_cast<halcyx::WWindow*>(entityFileButton_)})
            text->setFont(lite);
        for (halcyx::WCheckBox* box : modeBoxes_)
            box->captionLabel()->setFont(lite);
    }

    const Rect column{0, kPanelTop, kPanelWidth, height()};
    // Makes one panel per mode and stores it twice: in panels_ for hiding, showing and resizing by
    // index, and in a typed member for calls of its own methods. The last branch catches the
    // remaining mode, Level. All start hidden, and setMode shows the right one.
    for (int32_t i = 0; i < ModeCount; ++i) {
        if (i == TileMode) {
            tilePanel_ = new WEditorTileWindow(this, column);
            panels_[i] = tilePanel_;
        } else if (i == SelectMode) {
            selectPanel_ = new WEditorSelectWindow(this, column, undoStack_.get());
            panels_[i] = selectPanel_;
        } else if (i == AutoGroupMode) {
            autoGroupPanel_ = new WEditorGroupWindow(this, mapView_, column, undoStack_.get(), true);
            panels_[i] = autoGroupPanel_;
        } else if (i == EntityMode) {
            entityPanel_ = new WEditorEntityWindow(this, column);
            panels_[i] = entityPanel_;
        } else if (i == EntityEditMode) {
            editPanel_ = new WEditorEditWindow(this, column, undoStack_.get());
            panels_[i] = editPanel_;
        } else if (i == ManGroupMode) {
            manualGroupPanel_ = new WEditorGroupWindow(this, mapView_, column, undoStack_.get(), false);
            panels_[i] = manualGroupPanel_;
        } else if (i == ZoneMode) {
            zonePanel_ = new WEditorZoneWindow(this, column, undoStack_.get(), mapView_, heightSlider_);
            panels_[i] = zonePanel_;
        } else {
            levelPanel_ = new WEditorLevelWindow(this, column, undoStack_.get());
            panels_[i] = levelPanel_;
        }
        panels_[i]->moveTo(halcyx::Point{0, kPanelTop});
        panels_[i]->hide();
    }
    fpsBox_ = new halcyx::WFPSBox(this);
    fpsBox_->moveTo(halcyx::Point{width() - 75, 0});

    // Runs the layout once by hand, since the rectangles above are provisional. It touches the
    // panels, the view, the slider and the frame rate box, so it has to come after all of them.
    onParentResized(halcyx::Point{width(), height()});
    editorMain = this;
    if (World::current)
        World::current->map().viewMode = 0;
    // Comes last because it switches the mode, refreshes the panels and moves the view, and so
    // needs the finished window.
    resetDocument(defaultBounds());
}

WEditorMain::~WEditorMain()
{
    // Cleared only when it still points here, so that the pointer to another editor is not lost.
    if (editorMain == this)
        editorMain = nullptr;
    World::worldEditorOpen = false;
    halcyx::mapViewOptions.editorView = false;
    halcyx::mapViewOptions.editorRunning = false;
    halcyx::mapViewOptions.levelColours = nullptr;
    selectedEntities.clear();
    menuCommands().clear();
    // Freed in the destructor's body, before the base window is taken down: steps on the stack
    // hold plain pointers to controls, such as the level panel's game type list.
    undoStack_.reset();
}

namespace {

// The static inside the function is built on first use, so registration does not depend on the
// order in which globals are set up. It stays empty until registerWithClient fills it.
WEditorMain::MainMenuMaker& mainMenuMaker()
{
    static WEditorMain::MainMenuMaker maker;
    return maker;
}

} // namespace

// Hands the client a way to make an editor, with the client as both parent and client, and keeps
// the maker that requestClose calls to bring up the main menu.
void WEditorMain::registerWithClient(MainMenuMaker mainMenu)
{
    mainMenuMaker() = std::move(mainMenu);
    Client::setEditorFactory([](Client& client) -> halcyx::WWindow* { return new WEditorMain(&client, &client); });
}

// Several editor modes share one map mode: Select, Auto Group and Man Group all give TileSelect.
// The way back is therefore not unique, and modeFromMap takes the first match. A mode out of range
// gives -1.
int32_t WEditorMain::mapModeOf(int32_t mode)
{
    static constexpr int32_t modes[ModeCount] = {WEditorMap::TileSelect, WEditorMap::TilePlace,
                                                 WEditorMap::EntityPlace, WEditorMap::EntitySelect,
                                                 WEditorMap::TileSelect, WEditorMap::TileSelect,
                                                 WEditorMap::LevelPoint, WEditorMap::ZonePoint};
    return mode >= 0 && mode < ModeCount ? modes[mode] : -1;
}

// The number starts at 1 for F1; slot 0 only fills the table. Anything outside 1 to 9 gives -1.
int32_t WEditorMain::modeOfFunctionKey(int32_t number)
{
    // F8 selects Level like F7; Zone is on F9.
    static constexpr int32_t modes[] = {-1, SelectMode, TileMode, EntityMode, EntityEditMode, AutoGroupMode,
                                        ManGroupMode, LevelMode, LevelMode, ZoneMode};
    return number >= 1 && number <= 9 ? modes[number] : -1;
}

halcyx::WCheckBox* WEditorMain::modeBox(int32_t mode) const
{
    return mode >= 0 && mode < ModeCount ? modeBoxes_[mode] : nullptr;
}

halcyx::WWindow* WEditorMain::panel(int32_t mode) const
{
    return mode >= 0 && mode < ModeCount ? panels_[mode] : nullptr;
}

// Reads the mode from the ticked box instead of keeping a separate variable, so the two cannot
// disagree. Gives -1 when none of the mode boxes is selected.
int32_t WEditorMain::currentMode() const
{
    for (int32_t i = 0; i < ModeCount; ++i)
        if (modeGroup_->selected() == modeBoxes_[i])
            return i;
    return -1;
}

// ---- Window

void WEditorMain::draw(halcyx::DrawContext& context)
{
    halcyx::Style* s = style();
    if (s)
        s->fillArea(context, Rect{0, 0, width(), height()}, s->color(halcyx::Style::WindowFillColor), true);
    const Rect m = mapView_->rect();
    if (s)
        s->drawSunkenPanel(context, Rect{m.left - 2, m.top - 2, m.right + 2, m.bottom + 2}, false);
    // selectionStatusText_ is left out because it lies on the same rectangle as tileStatusText_,
    // which already gets the grey backing.
    for (const halcyx::WText* text : {titleText_, tileStatusText_, cursorText_}) {
        const Rect r = text->rect();
        context.rect(Rect{r.left - 2, r.top + 1, r.right + 2, r.bottom - 1}, halcyx::Color32::rgb(120, 120, 120),
                     true);
    }
}

// Returns false when the user cancels or the save does not succeed, and the editor then stays as
// it is. On true the panels are already hidden, which also disarms the camera picks and drops the
// palette preview.
bool WEditorMain::canClose()
{
    if (undoStack_->isModified() && !askSaveChanges())
        return false;
    hidePanels();
    return true;
}

// The exit code is not used. canClose runs first, so the question about saving comes even when no
// main menu maker is registered; the maker gets the root window.
void WEditorMain::requestClose(int32_t)
{
    if (canClose() && mainMenuMaker())
        mainMenuMaker()(getRoot());
}

void WEditorMain::onUpdate()
{
    if (World::current)
        World::current->entities().purgeDestroyedEntities();
    if (World::current && World::current->map().levelsChanged) {
        // The mark is cleared before the redraw is asked for, so one change of levels leads to one
        // request here.
        World::current->map().levelsChanged = 0;
        mapView_->invalidate();
    }
    // In full screen the mouse resting on a screen edge scrolls the map, as in the game.
    const halcyx::Display* display = manager() != nullptr ? manager()->display() : nullptr;
    if (display != nullptr && display->isFullscreen()) {
        const halcyx::Point m = mousePos();
        // The flags are set anew on each update, so scrolling ends as soon as the mouse leaves the
        // edge. With a width of 800 the right edge counts from x 799.
        mapView_->setEdgeLeft(m.x <= 0);
        mapView_->setEdgeUp(m.y <= 0);
        mapView_->setEdgeRight(m.x >= width() - 1);
        mapView_->setEdgeDown(m.y >= height() - 1);
    }
}

// The sum is cut to a whole number toward zero: height 10 with a delta of 1.0 becomes 11, and a
// delta of 0.5 leaves it at 10.
uint8_t WEditorMain::onMouseWheel(const halcyx::Point&, float delta, halcyx::KeyModifiers)
{
    heightSlider_->setHeight(static_cast<int32_t>(static_cast<float>(heightSlider_->getHeight()) + delta));
    return 1;
}

// Reports the key as used in each case; the result of handleKey only decides whether the map is
// redrawn.
bool WEditorMain::onKeyPress(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers)
{
    // A key the dialog on top left unused walks on through the window tree; it stops here, so
    // typing at a dialog never edits, scrolls or switches the map behind it.
    if (underDialog())
        return true;
    if (handleKey(keyCode, character, modifiers))
        mapView_->invalidate();
    return true;
}

// Compares the topmost modal window with the editor and each of its parents. A match means that
// the editor is part of what runs modally, so its keys stay active; with no match, some dialog
// lies over it.
bool WEditorMain::underDialog() const
{
    const halcyx::WWindow* top = manager() != nullptr ? manager()->modalTop() : nullptr;
    if (top == nullptr)
        return false;
    // The editor itself, or a window holding it, running modally leaves the editor in charge.
    for (const halcyx::WWindow* w = this; w != nullptr; w = w->parent())
        if (w == top)
            return false;
    return true;
}

// Does not test for a dialog as onKeyPress does, so scrolling that began before a dialog opened
// can still stop when the arrow key is let go and the release reaches this window.
bool WEditorMain::onKeyRelease(uint8_t keyCode, uint8_t, halcyx::KeyModifiers)
{
    switch (keyCode) {
    case kKeyLeft: mapView_->setScrollLeft(false); break;
    case kKeyRight: mapView_->setScrollRight(false); break;
    case kKeyUp: mapView_->setScrollUp(false); break;
    case kKeyDown: mapView_->setScrollDown(false); break;
    default: break;
    }
    return true;
}

// Works from the most specific case to the most general: character commands, Ctrl on selected
// tiles, Ctrl letters, Ctrl on selected entities, grid digits, Alt, then plain keys. An early
// return ends the walk, so moving a block changes which command wins. The result says whether the
// caller must redraw the map; false also covers steps that take care of it themselves.
bool WEditorMain::handleKey(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers)
{
    if (!World::current)
        return false;
    World& world = *World::current;
    halcyx::MapManager& map = world.map();
    const bool shift = (modifiers & halcyx::kModShift) != 0;
    const bool ctrl = (modifiers & halcyx::kModCtrl) != 0;
    const bool alt = (modifiers & halcyx::kModAlt) != 0;
    const int32_t mode = mapView_->mode;

    // Character commands; the later steps still see the key.
    switch (character) {
    case 'b':
        // Sets flags on tiles directly, with no undo step, so the stack is reset afterwards. The
        // render data is rebuilt to follow the changed flags.
        map.forEachTile(&WEditorMain::markTileOutsideCamera);
        undoStack_->resetModified();
        map.rebuildRenderData();
        invalidate();
        break;
    case 'e': world.entities().printEntities(); break;
    case 'l': world.entities().printLeakedEntities(); break;
    case 'r':
        // Only the plain key: a lock state or Shift in the modifier word makes it something else.
        if (modifiers == 0) {
            map.rebuildRenderData();
            invalidate();
        }
        break;
    case 'n':
        // Needs exactly one selected entity, as it is the starting point for finding the next one
        // with the same name.
        if (mode == WEditorMap::EntitySelect && selectedEntities.size() == 1) {
            undoStack_->execute(
                std::make_unique<OperationSelectEntity>(world.nextEntityWithSameName(selectedEntities.front()), false));
            // The operation may have changed the selection, so it is read afresh; the view moves
            // only when the new front handle is valid and its entity stands on the map.
            if (!selectedEntities.empty() && selectedEntities.front().isValid()) {
                Entity* entity = selectedEntities.front().get();
                if (entity->isPlacedOnMap())
                    mapView_->centerOn(entity->position);
            }
        }
        break;
    default: break;
    }

    // Ctrl+F4 has to be caught before the function keys below, which would switch the mode. The
    // callback holds the map view by pointer, so the view must outlive the list window.
    if (ctrl && keyCode == kKeyF1 + 3) {
        WEditorMap* view = mapView_;
        new WEntityList(dialogParent(this), [view](const halcyx::Vector3& at) { view->centerOn(at); });
        return true;
    }

    // With no tile selected this block is skipped, and Ctrl with an arrow falls through to the
    // plain scrolling below.
    if ((mode == WEditorMap::TileSelect || mode == WEditorMap::TilePlace) && ctrl && map.countSelected() > 0) {
        // Tiles move by one grid step, in map units: with a resolution of 4, Ctrl+Right moves them
        // by 4 along x. Without snapping the step is 1. Home and End use a fixed 12 instead.
        const int32_t g = map.snapStep() == kNoSnap ? 1 : map.snapStep();
        halcyx::Integer3 by;
        bool move = true;
        switch (keyCode) {
        case kKeyDelete:
            undoStack_->execute(std::make_unique<OperationDeleteTiles>());
            return true;
        case kKeyLeft: by = halcyx::Integer3(-g, 0, 0); break;
        case kKeyRight: by = halcyx::Integer3(g, 0, 0); break;
        case kKeyUp: by = halcyx::Integer3(0, 0, g); break;
        case kKeyDown: by = halcyx::Integer3(0, 0, -g); break;
        case kKeyPageUp: by = halcyx::Integer3(0, g, 0); break;
        case kKeyPageDown: by = halcyx::Integer3(0, -g, 0); break;
        case kKeyHome: by = halcyx::Integer3(0, 12, 0); break;
        case kKeyEnd: by = halcyx::Integer3(0, -12, 0); break;
        // Other keys make no move and go on to the Ctrl letters, so Ctrl+C still copies while
        // tiles are selected.
        default: move = false; break;
        }
        if (move) {
            undoStack_->execute(std::make_unique<OperationMoveTiles>(by));
            return true;
        }
    }

    if (ctrl) {
        switch (keyCode) {
        case 'A': selectAll(); return true;
        case 'C': copy(); return true;
        case 'U': unselect(); return true;
        case 'V': paste(); return true;
        case 'X': cut(); return true;
        default: break;
        }
    }

    if ((mode == WEditorMap::EntityPlace || mode == WEditorMap::EntitySelect) && ctrl && !selectedEntities.empty()) {
        // World units: 0.25 is one map unit, and Shift makes the step ten times finer.
        const float step = shift ? 0.025f : 0.25f;
        halcyx::Vector3 by;
        bool move = true;
        switch (keyCode) {
        case kKeyDelete:
            undoStack_->execute(std::make_unique<OperationDeleteEntity>());
            return true;
        case kKeyLeft: by = halcyx::Vector3(-step, 0.0f, 0.0f); break;
        case kKeyRight: by = halcyx::Vector3(step, 0.0f, 0.0f); break;
        case kKeyUp: by = halcyx::Vector3(0.0f, 0.0f, step); break;
        case kKeyDown: by = halcyx::Vector3(0.0f, 0.0f, -step); break;
        case kKeyPageUp: by = halcyx::Vector3(0.0f, step, 0.0f); break;
        case kKeyPageDown: by = halcyx::Vector3(0.0f, -step, 0.0f); break;
        default: move = false; break;
        }
        if (move) {
            undoStack_->execute(std::make_unique<OperationMoveEntity>(by));
            return true;
        }
    }

    if (ctrl) {
        switch (keyCode) {
        case 'N': newDocument(); return true;
        case 'O': openDocument(); return true;
        case 'S': saveDocument(); return true;
        case 'Q': requestClose(halcyx::kExitCancel); return true;
        // Calls the stack directly instead of the redo method of this class, as returning true
        // already brings the redraw.
        case 'Y': undoStack_->redo(); return true;
        case 'Z': undoStack_->undo(); return true;
        default: break;
        }
    }

    // The grid resolution: a typed digit or a keypad digit, '0' stored as 1.
    if (character >= '0' && character <= '9')
        setGridResolution(character - '0');
    else if (keyCode >= kKeyPad0 && keyCode <= kKeyPad0 + 9)
        setGridResolution(keyCode - kKeyPad0);

    // Tested after the Ctrl blocks, so Ctrl+Alt+Z ends at the single undo above and does not reach
    // the group undo.
    if (alt) {
        switch (keyCode) {
        case 'Y': undoStack_->redoGroup(); return true;
        case 'Z': undoStack_->undoGroup(); return true;
        default: break;
        }
    }

    switch (keyCode) {
    // Only switches the scrolling on; it lasts until onKeyRelease or onParentResized switches it
    // off. False is returned because the key itself changed nothing in the picture.
    case kKeyLeft: mapView_->setScrollLeft(true); return false;
    case kKeyRight: mapView_->setScrollRight(true); return false;
    case kKeyUp: mapView_->setScrollUp(true); return false;
    case kKeyDown: mapView_->setScrollDown(true); return false;
    case kKeyPageUp: heightSlider_->setHeight(heightSlider_->getHeight() + 1); return true;
    case kKeyPageDown: heightSlider_->setHeight(heightSlider_->getHeight() - 1); return true;
    case kKeyHome: heightSlider_->setHeight(heightSlider_->getHeight() + 13); return true;
    case kKeyEnd: heightSlider_->setHeight(heightSlider_->getHeight() - 13); return true;
    default: break;
    }
    // F1 to F9 become 1 to 9. setMode redraws the map on its own, hence false.
    if (keyCode >= kKeyF1 && keyCode < kKeyF1 + 9) {
        setMode(modeOfFunctionKey(keyCode - kKeyF1 + 1));
        return false;
    }
    return false;
}

// Marks a floor tile that does not lie fully within the camera bounds or the heights 0 to 255. The
// bounds are in world units and times 4 in map units: a left edge of 320.0 is 1280, so a tile
// starting at x 1276 counts as outside. The flag is only set here, not cleared on tiles that lie
// inside.
void WEditorMain::markTileOutsideCamera(halcyx::MapObjectCore& tile)
{
    if (!World::current)
        return;
    const float* camera = World::current->map().lighting.cameraBounds;
    const halcyx::IntegerBox& b = tile.box;
    const bool inside = b.minimum.x >= halcyx::toIntChecked(camera[0] * 4.0f) &&
        b.maximum.x <= halcyx::toIntChecked(camera[2] * 4.0f) && b.minimum.z >= halcyx::toIntChecked(camera[1] * 4.0f) &&
        b.maximum.z <= halcyx::toIntChecked(camera[3] * 4.0f) && b.minimum.y >= 0 && b.maximum.y <= 255;
    if (inside)
        return;
    const halcyx::Integer3 size(b.maximum.x - b.minimum.x, b.maximum.y - b.minimum.y, b.maximum.z - b.minimum.z);
    // Only flat tiles of one floor step by one floor step, 1 high, are marked; walls and other
    // shapes outside the bounds keep their flags.
    if (size == halcyx::Integer3(WEditorMap::kFloorStep, 1, WEditorMap::kFloorStep))
        tile.flags |= halcyx::MapObjectCore::FlagExitGrid;
}

// Stops key scrolling, takes the new size and places all parts from it. The right-hand controls
// keep fixed distances from the right edge, and the title and status share what is left. For a
// width of 1280, middle is 500: the title spans 215 to 500 and the status 505 to 1000, with the
// file button over its last pixels at 982 to 999.
void WEditorMain::onParentResized(const halcyx::Point& size)
{
    mapView_->setScrollUp(false);
    mapView_->setScrollDown(false);
    mapView_->setScrollLeft(false);
    mapView_->setScrollRight(false);
    setSize(size);
    const int32_t w = size.x;
    const int32_t h = size.y;
    const int32_t middle = (w - 280) / 2;
    titleText_->setRect(Rect{215, 0, middle, 20});
    tileStatusText_->setRect(Rect{middle + 5, 0, w - 280, 20});
    selectionStatusText_->setRect(Rect{middle + 5, 0, w - 280, 20});
    entityFileButton_->setRect(Rect{w - 298, 3, w - 281, 17});
    cursorText_->setRect(Rect{w - 275, 0, w - 160, 20});
    gridLabel_->setRect(Rect{w - 155, 0, w - 105, 20});
    gridBox_->setRect(Rect{w - 100, 0, w - 80, 20});
    swatch_->setRect(Rect{w - 75, 2, w - 35, 18});
    fpsBox_->moveTo(halcyx::Point{w - 75, 0});
    mapView_->setRect(Rect{kPanelWidth, kPanelTop, w - 34, h - 4});
    heightSlider_->setRect(Rect{w - 32, 2, w - 2, h - 2});
    modeGroup_->setRect(Rect{0, kTopBand, w - 35, kPanelTop});
    for (halcyx::WWindow* p : panels_)
        if (p)
            p->setRect(Rect{0, kPanelTop, kPanelWidth, h});
}

// ---- Modes and status

void WEditorMain::hidePanels()
{
    // Hides whatever may be showing, so callers need not know the current mode. hideLevelPanel is
    // still called below because it also disarms the camera picks, which a plain hide would leave
    // waiting for a map point.
    for (halcyx::WWindow* p : panels_)
        if (p)
            p->hide();
    tileStatusText_->hide();
    selectionStatusText_->hide();
    hideAutoGroupPanel();
    hideManualGroupPanel();
    hideLevelPanel();
    mapView_->resetInteraction();
    entityFileButton_->hide();
    // The palette's preview lives only while the palette shows.
    WEditorEntityWindow::dropPreview();
}

// Hides everything first and then shows what the mode needs, so two panels are not left on top of
// each other. A mode out of range, such as -1 from modeFromMap, ends with no panel and leaves the
// map view's mode as it was.
void WEditorMain::setMode(int32_t mode)
{
    hidePanels();
    if (mode < 0 || mode >= ModeCount) {
        mapView_->invalidate();
        return;
    }
    // The button chooses a new file for one entity, so it needs exactly one in the selection.
    if (mode == EntityEditMode && selectedEntities.size() == 1)
        entityFileButton_->show();
    mapView_->mode = mapModeOf(mode);
    // Keeps the tick in step when the mode came from a key or from a loaded document instead of a
    // click.
    modeGroup_->selectCheckBox(modeBoxes_[mode]);
    panels_[mode]->show();
    switch (mode) {
    case SelectMode: showSelectPanel(); break;
    case AutoGroupMode: showAutoGroupPanel(); break;
    case ManGroupMode: showManualGroupPanel(); break;
    case ZoneMode: showZonePanel(); break;
    case LevelMode: showLevelPanel(); break;
    default: break;
    }
    if (mode == EntityEditMode && editPanel_)
        editPanel_->refresh();
    if (mode == EntityMode && entityPanel_)
        entityPanel_->showPanel();
    if (mode == TileMode)
        tileStatusText_->show();
    if (mode == EntityMode || mode == EntityEditMode)
        selectionStatusText_->show();
    mapView_->invalidate();
}

// The panel's values are read from the world each time it shows, since they may have changed while
// it was hidden.
void WEditorMain::showSelectPanel()
{
    selectPanel_->show();
    selectPanel_->readWorld();
}

void WEditorMain::showLevelPanel()
{
    levelPanel_->showPanel();
}

// The picks are disarmed so that one armed earlier cannot take a map point after the panel has
// gone.
void WEditorMain::hideLevelPanel()
{
    if (levelPanel_ == nullptr)
        return;
    levelPanel_->disarmPicks();
    levelPanel_->hide();
}

void WEditorMain::resizeMap()
{
    auto* dialog = new WEditorResizeWorldWindow(dialogParent(this), Rect{0, 0, 300, 110}, undoStack_.get());
    dialog->centerInParent();
    dialog->runModal();
    redrawMap();
}

void WEditorMain::showZonePanel()
{
    zonePanel_->show();
    zonePanel_->refresh();
}

// The rows are rebuilt before the panel shows, as groups may have changed in the meantime.
void WEditorMain::showAutoGroupPanel()
{
    autoGroupPanel_->refreshList();
    autoGroupPanel_->show();
}

void WEditorMain::showManualGroupPanel()
{
    manualGroupPanel_->refreshList();
    manualGroupPanel_->show();
}

void WEditorMain::hideAutoGroupPanel()
{
    autoGroupPanel_->hide();
}

void WEditorMain::hideManualGroupPanel()
{
    manualGroupPanel_->hide();
}

// Shows the file path for one entity, a count for more and nothing for an empty selection. The
// file button is hidden first, so only the single case brings it back. An invalid handle leaves
// the text blank, and chooseEntityFile tests the handle again before using it.
void WEditorMain::updateSelectionStatus()
{
    entityFileButton_->hide();
    WideString text;
    if (selectedEntities.size() == 1) {
        EntityHandle handle = selectedEntities.front();
        if (handle.isValid())
            text = handle.get()->entPath();
        entityFileButton_->show();
    } else if (selectedEntities.size() > 1) {
        char buffer[48];
        std::snprintf(buffer, sizeof buffer, "%d Entities Selected", static_cast<int32_t>(selectedEntities.size()));
        text = WideString(buffer);
    }
    selectionStatusText_->setText(text);
    if (editPanel_)
        editPanel_->refresh();
    mapView_->invalidate();
}

void WEditorMain::showTileName(const halcyx::String& path)
{
    WideString name;
    // Only the name part is asked for; the null arguments leave out the other parts of the path.
    halcyx::splitPath(halcyx::pathText(path), nullptr, &name, nullptr);
    tileStatusText_->setText(name);
}

// Builds the title from the path and the stack's modified state. It must be called by hand after a
// change of documentPath_, because the stack's event covers only the modified state.
void WEditorMain::showTitle()
{
    title_ = undoStack_->isModified() ? documentPath_ + WideString("*") : documentPath_;
    titleText_->setText(title_);
}

void WEditorMain::redrawMap()
{
    mapView_->invalidate();
}

// ---- Handlers

void WEditorMain::onCursorMoved(const CursorMoveEvent& event)
{
    char buffer[48];
    // Three 32-bit numbers with signs take at most 33 characters, and with brackets, commas and
    // the closing zero 38, so 48 are enough.
    std::snprintf(buffer, sizeof buffer, "[%d,%d,%d]", event.x, event.y, event.z);
    cursorText_->setText(WideString(buffer));
    if (!World::current)
        return;
    World& world = *World::current;
    // The event counts in map units; a quarter of that is the world position, so x 48 is 12.0.
    const halcyx::Vector3 at(static_cast<float>(event.x) * 0.25f, static_cast<float>(event.y) * 0.25f,
                             static_cast<float>(event.z) * 0.25f);
    // The palette's preview follows the cursor. Where it cannot be placed it is taken off the map,
    // and its spot is marked for redrawing while it still stands there, before the removal.
    if (palettePreview.isValid() && !palettePreview.get()->isDestroyed()) {
        if (world.placeEntity(palettePreview, at)) {
            palettePreview.get()->updateMapPlacement();
        } else if (palettePreview.get()->isPlacedOnMap()) {
            world.map().invalidateObjectIfDrawn(*palettePreview.get());
            world.map().removeObject(*palettePreview.get());
        }
    }
    if (mapView_->mode != WEditorMap::EntitySelect || !mapView_->entityDrag)
        return;
    // Gets one entry per selected entity in the same order, since the operation receives only this
    // list. An invalid handle adds a zero entry, because skipping it would shift the later ones
    // onto the wrong entities.
    std::vector<halcyx::Vector3> displacements;
    for (size_t i = 0; i < selectedEntities.size(); ++i) {
        EntityHandle handle = selectedEntities[i];
        if (!handle.isValid()) {
            displacements.push_back(halcyx::Vector3());
            continue;
        }
        Entity* entity = handle.get();
        const halcyx::Vector3 old = entity->position;
        // The offset keeps the grip point of each entity under the cursor; one without a stored
        // offset is put at the cursor itself.
        const halcyx::Vector3 offset = i < mapView_->dragOffsets.size() ? mapView_->dragOffsets[i] : halcyx::Vector3();
        const halcyx::Vector3 target(at.x - offset.x, at.y - offset.y, at.z - offset.z);
        if (!world.placeEntity(handle, target))
            entity->position = old;
        displacements.push_back(halcyx::Vector3(entity->position.x - old.x, entity->position.y - old.y,
                                                entity->position.z - old.z));
        // Each entity goes back to where it was, as the operation below makes the real move, and
        // leaving it would move it twice. With old x 10, cursor 12 and offset 0.5, the target is
        // 11.5 and the displacement 1.5; the shift back is -1.5, and the step then moves it by
        // 1.5.
        shiftEntity(handle, halcyx::Vector3(old.x - entity->position.x, old.y - entity->position.y,
                                            old.z - entity->position.z));
    }
    undoStack_->execute(std::make_unique<OperationMoveEntity>(displacements));
}

void WEditorMain::onHeightChanged(const halcyx::WindowEvent&)
{
    if (!World::current)
        return;
    // The view stays where the author works; only its height follows the slider.
    halcyx::Vector3 at = mapView_->viewOrigin();
    // The slider counts in map units, so height 13 puts the view at 3.25 world units.
    at.y = static_cast<float>(heightSlider_->getHeight()) * 0.25f;
    mapView_->centerOn(at);
}

// Zero and negative values are stored as 1, and larger ones are capped at kNoSnap: 0 gives 1 and 5
// stays 5. The box then shows what was stored, with kNoSnap again shown as 1.
void WEditorMain::setGridResolution(int32_t value)
{
    const int32_t stored = std::clamp(value, 0, 0xFFFF) == 0 ? 1 : std::min(value, kNoSnap);
    if (World::current)
        World::current->map().setSnapStep(static_cast<uint16_t>(stored));
    gridBox_->setValue(stored == kNoSnap ? 1 : stored);
}

// The number is cut to 16 bits before it is checked, so 65541 arrives as 5 and 65536 as 0, which
// is then stored as 1.
void WEditorMain::onGridResolution(const halcyx::TextChangedEvent& event)
{
    setGridResolution(static_cast<int32_t>(static_cast<uint16_t>(event.intValue)));
}

void WEditorMain::onBackgroundColor(const halcyx::ColorChangedEvent& event)
{
    mapBackgroundColor = event.color;
    invalidate();
}

void WEditorMain::onModeBox(const halcyx::CheckBoxChangeEvent& event)
{
    for (int32_t i = 0; i < ModeCount; ++i)
        if (event.source == modeBoxes_[i]) {
            setMode(i);
            return;
        }
}

void WEditorMain::onModifiedChanged(const halcyx::DirtyChangedEvent&)
{
    showTitle();
}

void WEditorMain::onEntityFileButton(const halcyx::ButtonPressEvent&)
{
    chooseEntityFile();
}

// Changes only the first selected entity. The selection is tested after the dialog, so an empty
// one or an invalid handle ends the method with nothing changed.
void WEditorMain::chooseEntityFile()
{
    WideString path("entities/.ent");
    if (!halcyx::WFileDialog::askOpen(this, path, WideString("Select new entPath")))
        return;
    WideString content;
    if (!toContentPath(path, content) || selectedEntities.empty() || !selectedEntities.front().isValid())
        return;
    selectedEntities.front().get()->setEntPath(content);
    // The mission stores the path: a change no undo step covers.
    undoStack_->resetModified();
}

// ---- Document

std::vector<halcyx::String> WEditorMain::pickNames()
{
    // Saves the picked tiles by name, because their indices count only in the current map's tile
    // list. tilePlacementLast is the last used slot and is included; without a world the list is
    // empty.
    std::vector<halcyx::String> names;
    if (World::current)
        for (int32_t i = 0; i <= tilePlacementLast && i < kTilePlacementSlots; ++i)
            names.push_back(World::current->map().getTileName(tilePlacementList[i]));
    return names;
}

// Turns saved names back into indices of the current map, in the same slots. Index 0 stands for no
// tile, so it is kept for an empty name, while a name that is not found is added to the list.
// Slots past the saved names are not touched.
void WEditorMain::repointPicks(const std::vector<halcyx::String>& names)
{
    halcyx::MapManager& map = World::current->map();
    for (size_t i = 0; i < names.size(); ++i) {
        uint16_t index = names[i].isEmpty() ? 0 : map.findTileName(names[i]);
        if (index == 0 && !names[i].isEmpty())
            index = map.addTileName(names[i]);
        tilePlacementList[i] = index;
    }
}

void WEditorMain::resetDocument(const halcyx::IntegerBox& bounds)
{
    // The picks name tiles of the old map's tile list; the new map lists them afresh.
    const std::vector<halcyx::String> picks = pickNames();
    // The preview belongs to the world that goes.
    WEditorEntityWindow::dropPreview();
    // World::current is replaced here, so the reference below is taken only afterwards.
    recreateWorld();
    World& world = *World::current;
    tilePlacementCurrent = 0;
    // Bounds narrower than 1 along x or z are skipped, and the new world keeps its own. Otherwise
    // the grid is rebuilt after the bounds are set, so that it covers the new area.
    if (bounds.maximum.x - bounds.minimum.x >= 1 && bounds.maximum.z - bounds.minimum.z >= 1) {
        world.map().setBounds(bounds.minimum, bounds.maximum);
        world.map().rebuildGrid();
    }
    // Building the grid empties the tile list, so the picks are listed once it stands.
    repointPicks(picks);
    setGridResolution(world.map().snapStep());
    // The handles belong to entities of the world that has just gone.
    selectedEntities.clear();
    if (tilePanel_)
        tilePanel_->clearListSelection();
    // Keeps the map view's mode across documents and shows its panel again, as setMode also sets
    // the view's mode and ticks the box.
    setMode(modeFromMap());
    const halcyx::IntegerBox& b = world.map().bounds();
    const halcyx::Vector3 centre = centreOf(b, 32.0f);
    mapView_->centerOn(centre);
    mapView_->invalidate();
    // Plays a mouse move to the middle of the view, so that the cursor position is worked out for
    // the new world without waiting for the real mouse.
    mapView_->onMouseMove(halcyx::Point{mapView_->width() / 2, mapView_->height() / 2}, 0);
    // Starts with a square of 10 by 10 world units from the centre; on the default map that is
    // 320, 320 to 330, 330.
    world.map().lighting.cameraBounds[0] = centre.x;
    world.map().lighting.cameraBounds[1] = centre.z;
    world.map().lighting.cameraBounds[2] = centre.x + 10.0f;
    world.map().lighting.cameraBounds[3] = centre.z + 10.0f;
    world.loadSelectionSprite();
    documentPath_ = WideString(UntitledPath);
    // Comes after the setup, since steps from before refer to the world that has gone.
    undoStack_->reset(false);
    showTitle();
    for (WEditorGroupWindow* groups : {autoGroupPanel_, manualGroupPanel_})
        if (groups)
            groups->refreshList();
    if (zonePanel_)
        zonePanel_->refresh();
    world.setMapEnabled(true);
    // The render's viewport follows the view once the map takes part in frames.
    mapView_->layout();
}

// True means go on: after No, or after a save that succeeded. Cancel, a cancelled file dialog and
// a failed write all give false, and the caller must then leave the document alone.
bool WEditorMain::askSaveChanges()
{
    const int32_t answer =
        halcyx::WMessageBox::ask(dialogParent(this), WideString("World Editor"), WideString("Save Changes?"),
                                 halcyx::kExitYes | halcyx::kExitNo | halcyx::kExitCancel);
    if (answer == halcyx::kExitNo)
        return true;
    if (answer == halcyx::kExitCancel)
        return false;
    return save(false);
}

bool WEditorMain::toContentPath(const WideString& native, WideString& content)
{
    return contentPathOfChoice(dialogParent(this), native, content);
}

bool WEditorMain::writeTo(const WideString& path)
{
    // The selection, the panels and the palette's preview go before the mission is written, so the
    // preview is not part of the saved world. Unselecting runs as an undo step, so it has to come
    // before markSaved.
    unselect();
    hidePanels();
    World& world = *World::current;
    world.entities().purgeDestroyedEntities();
    world.resetAlignment();
    bool written = false;
    {
        // The status window needs a window manager, so it may be null. The inner block closes it
        // before the error message can appear.
        std::unique_ptr<WKYVStatus> wait = manager() ? std::make_unique<WKYVStatus>(this) : nullptr;
        written = world.saveMission(path, wait.get(), nullptr);
    }
    // A failed write leaves documentPath_ and the modified state unchanged, so the next save still
    // knows that there is something to store.
    if (!written) {
        halcyx::WMessageBox::showError(dialogParent(this), WideString("Failed write!"));
        return false;
    }
    documentPath_ = path;
    // Brings back the panel that was hidden before writing.
    setMode(modeFromMap());
    undoStack_->markSaved();
    showTitle();
    return true;
}

int32_t WEditorMain::modeFromMap() const
{
    // Auto Group and Man Group share the map mode of Select, which comes back.
    for (int32_t i = 0; i < ModeCount; ++i)
        if (mapModeOf(i) == mapView_->mode)
            return i;
    return -1;
}

bool WEditorMain::load(const WideString& path, bool tilesOnly)
{
    // resetDocument carries the picks over to its empty world, but the mission brings another tile
    // list, so the names are kept here for a second round after it has loaded.
    const std::vector<halcyx::String> picks = pickNames();
    resetDocument(defaultBounds());
    try {
        std::unique_ptr<WKYVStatus> wait = manager() ? std::make_unique<WKYVStatus>(this) : nullptr;
        World::current->openMission(path, !tilesOnly, wait.get());
    } catch (const halcyx::XRuntime& error) {
        WKYVMessageBox::showException(dialogParent(this), error);
        // The mission may have been read in part when the error came, so an empty document
        // replaces the remains.
        resetDocument(defaultBounds());
        return false;
    }
    World& world = *World::current;
    // The mission brings its own tile list: the picks are found in it (or added to it) by name.
    repointPicks(picks);
    world.loadSelectionSprite();
    const halcyx::IntegerBox& b = world.map().bounds();
    mapView_->centerOn(centreOf(b, static_cast<float>((b.minimum.y + b.maximum.y) / 2) * 0.25f));
    // A mission's map may stand at any height: the slider and the view go to
    // the foot of its lowest tile, so the map shows at once.
    const int32_t ground = lowestTileHeight(world.map());
    // Heights are in map units: a lowest tile at 40 puts the slider on 40 and the view at 10.0. A
    // map without tiles keeps the middle height set above.
    if (ground != kNoTiles) {
        heightSlider_->showHeight(ground);
        mapView_->centerOn(centreOf(b, static_cast<float>(ground) * 0.25f));
    }
    documentPath_ = path;
    undoStack_->reset(false);
    showTitle();
    autoGroupPanel_->refreshList();
    manualGroupPanel_->refreshList();
    zonePanel_->refresh();
    world.setMapEnabled(true);
    mapView_->layout();
    // Brings the grid box in line with the snap step of the loaded map.
    setGridResolution(world.map().snapStep());
    setMode(modeFromMap());
    return true;
}

// A cancelled dialog or a path outside the content returns false before the current document is
// touched. browsePath_ takes the choice before loading, so the next dialog starts there even when
// the load fails.
bool WEditorMain::open(bool tilesOnly)
{
    WideString chosen = browsePath_;
    if (!halcyx::WFileDialog::askOpen(dialogParent(this), chosen, WideString("Open")))
        return false;
    WideString path;
    if (!toContentPath(chosen, path))
        return false;
    browsePath_ = path;
    return load(path, tilesOnly);
}

void WEditorMain::newDocument()
{
    if (undoStack_->isModified() && !askSaveChanges())
        return;
    // The member points to the dialog only while it runs and is cleared right after, so it is not
    // left pointing to a closed window.
    newWorld_ = new WEditorNewWorldWindow(dialogParent(this), mapView_, Rect{0, 0, 200, 400});
    newWorld_->centerInParent();
    newWorld_->runModal();
    newWorld_ = nullptr;
}

void WEditorMain::openDocument()
{
    if (undoStack_->isModified() && !askSaveChanges())
        return;
    open(false);
    redrawMap();
}

void WEditorMain::openTilesOnly()
{
    if (undoStack_->isModified() && !askSaveChanges())
        return;
    open(true);
    // load has stored the path of the mission the tiles came from. The untitled path takes its
    // place, so that a plain save does not write over that mission.
    documentPath_ = WideString(UntitledPath);
    showTitle();
    redrawMap();
}

bool WEditorMain::save(bool askName)
{
    WideString path = documentPath_;
    // The stored path is used without a question only when a file already exists there. The dialog
    // works on a copy, and path changes only once the choice has become a content path.
    if (askName || !halcyx::fileManager.exists(path)) {
        WideString chosen = path;
        if (!halcyx::WFileDialog::askSave(dialogParent(this), chosen, WideString("Save As")))
            return false;
        if (!toContentPath(chosen, path))
            return false;
    }
    return writeTo(path);
}

void WEditorMain::saveDocument()
{
    // Tiles outside the camera bounds are marked first, so that the marks are part of the written
    // mission.
    if (World::current)
        World::current->map().markOutsideCamera();
    save(false);
}

void WEditorMain::saveDocumentAs()
{
    save(true);
}

// ---- Edit

void WEditorMain::undo()
{
    // This and the three methods below add the redraw that a call from a menu needs; handleKey
    // calls the stack directly and lets onKeyPress redraw.
    undoStack_->undo();
    redrawMap();
}

void WEditorMain::redo()
{
    undoStack_->redo();
    redrawMap();
}

void WEditorMain::blockUndo()
{
    undoStack_->undoGroup();
    redrawMap();
}

void WEditorMain::blockRedo()
{
    undoStack_->redoGroup();
    redrawMap();
}

void WEditorMain::undoOptions()
{
    halcyx::WUndoOptionsDialog::run(dialogParent(this), undoStack_.get());
}

void WEditorMain::cut()
{
    if (inEntityMode(mapView_))
        undoStack_->execute(std::make_unique<OperationCutEntity>());
    else
        undoStack_->execute(std::make_unique<OperationCut>());
    redrawMap();
}

void WEditorMain::copy()
{
    if (inEntityMode(mapView_))
        undoStack_->execute(std::make_unique<OperationCopyEntity>());
    else
        undoStack_->execute(std::make_unique<OperationCopy>());
    redrawMap();
}

// Tiles are pasted at the view's drag start, so where the last drag began decides where they land;
// the entity operation gets no position from here.
void WEditorMain::paste()
{
    if (inEntityMode(mapView_))
        undoStack_->execute(std::make_unique<OperationPasteEntity>());
    else
        undoStack_->execute(std::make_unique<OperationPaste>(mapView_->dragStart));
    redrawMap();
}

// Entity modes have no step for this, so there only the redraw takes place.
void WEditorMain::selectAll()
{
    if (!inEntityMode(mapView_))
        undoStack_->execute(std::make_unique<OperationSelectTiles>());
    redrawMap();
}

// For tiles this is a select step with an empty box and false. It goes on the undo stack, so
// writeTo, which calls it too, leaves a step there.
void WEditorMain::unselect()
{
    if (inEntityMode(mapView_))
        undoStack_->execute(std::make_unique<OperationUnSelectEntity>());
    else
        undoStack_->execute(std::make_unique<OperationSelectTiles>(halcyx::IntegerBox{}, false));
    redrawMap();
}

void WEditorMain::deleteEntities()
{
    // The selection is emptied first, because its handles would point to deleted entities. No step
    // can bring them back, so the stack is reset afterwards.
    selectedEntities.clear();
    World::current->deleteAllEntities();
    undoStack_->resetModified();
}

void WEditorMain::deleteLeakedEntities()
{
    World::current->entities().deleteLeakedEntities();
    undoStack_->resetModified();
}

// ---- Tools

void WEditorMain::rebuildOcclusion()
{
    // Any answer but Yes returns with the map unchanged.
    if (halcyx::WMessageBox::ask(dialogParent(this), WideString("Warning this is really slow!"),
                                 WideString("Do yo want to rebuild PVS?"),
                                 halcyx::kExitYes | halcyx::kExitNo) != halcyx::kExitYes)
        return;
    {
        // Stays null without a window manager and is passed on as it is. The block ends the status
        // window as soon as both steps are done.
        std::unique_ptr<WKYVStatus> wait = manager() ? std::make_unique<WKYVStatus>(this) : nullptr;
        halcyx::MapManager& map = World::current->map();
        map.sortTiles(wait.get());
        map.buildVisibility(wait.get(), map.render());
    }
}

void WEditorMain::rebuildGroups()
{
    if (halcyx::WMessageBox::ask(dialogParent(this), WideString("Warning this is really slow!"),
                                 WideString("Do yo want to rebuild group data"),
                                 halcyx::kExitYes | halcyx::kExitNo) != halcyx::kExitYes)
        return;
    {
        std::unique_ptr<WKYVStatus> wait = manager() ? std::make_unique<WKYVStatus>(this) : nullptr;
        World::current->map().buildGroups(wait.get());
    }
}

// ---- Menus

void WEditorMain::buildMenu(int32_t x, int32_t width, const std::vector<MenuEntry>& entries,
                            const std::vector<WideString>& captions)
{
    // The items of the menu opened before are no longer valid choices, so their commands are
    // dropped before new ones are entered.
    menuCommands().clear();
    auto* menu = new halcyx::WPullDown(this, Rect{x, kTopBand, x + width, kTopBand + 10});
    for (size_t i = 0; i < entries.size(); ++i) {
        const MenuEntry& e = entries[i];
        if (e.command == CmdNone) {
            menu->addItem(new halcyx::WPullDownSeperator(halcyx::Point{0, 8}));
            continue;
        }
        // captions is matched by position with separators counted; a missing or empty one falls
        // back to the entry's own text.
        const WideString caption = i < captions.size() && !captions[i].isEmpty() ? captions[i] : WideString(e.caption);
        const halcyx::EventCallback chosen(this, &WEditorMain::onMenuCommand);
        // A check of 0 or 1 makes an item with a tick off or on, and a negative one makes an item
        // with its key text at the side.
        auto* item = e.check >= 0
            ? halcyx::WPullDownItem::WPullDownItemWithValue(halcyx::Point{0, 18}, nullptr, caption, e.check != 0,
                                                            halcyx::EventCallback(), chosen, true)
            : halcyx::WPullDownItem::WPullDownItemWithKey(halcyx::Point{0, 18}, nullptr, caption, WideString(e.key),
                                                          halcyx::EventCallback(), chosen, true);
        menuCommands()[item] = e.command;
        menu->addItem(item);
    }
}

void WEditorMain::openFileMenu(const halcyx::ButtonPressEvent&)
{
    buildMenu(10, 180,
              {{"New", "Ctrl+N", CmdNew},
               {"", "", CmdNone},
               {"Open", "Ctrl+O", CmdOpen},
               {"Open Tiles Only", "", CmdOpenTiles},
               {"Save", "Ctrl+S", CmdSave},
               {"Save As", "", CmdSaveAs},
               {"", "", CmdNone},
               {"Quit", "Ctrl+Q", CmdQuit}},
              {});
}

void WEditorMain::openEditMenu(const halcyx::ButtonPressEvent&)
{
    // One slot for each of the 18 entries below, separators included. Only the first two are
    // filled, so that Undo and Redo name the step they would act on; the empty ones keep their
    // fixed captions.
    std::vector<WideString> captions(18);
    captions[0] = WideString("Undo ") + undoStack_->undoDescription();
    captions[1] = WideString("Redo ") + undoStack_->redoDescription();
    buildMenu(60, 290,
              {{"Undo ", "Ctrl+Z", CmdUndo},
               {"Redo ", "Ctrl+Y", CmdRedo},
               {"Block Undo", "Alt+Z", CmdBlockUndo},
               {"Block Redo", "Alt+Y", CmdBlockRedo},
               {"", "", CmdNone},
               {"Undo Options ...", "", CmdUndoOptions},
               {"", "", CmdNone},
               {"Cut", "Ctrl+X", CmdCut},
               {"Copy", "Ctrl+C", CmdCopy},
               {"Paste", "Ctrl+V", CmdPaste},
               {"", "", CmdNone},
               {"Select All", "Ctrl+A", CmdSelectAll},
               {"UnSelect", "Ctrl+U", CmdUnSelect},
               {"", "", CmdNone},
               {"Delete Entities", "", CmdDeleteEntities},
               {"Delete Leaked Entities", "", CmdDeleteLeaked},
               {"", "", CmdNone},
               {"Resize Map", "", CmdResizeMap}},
              captions);
}

void WEditorMain::openViewMenu(const halcyx::ButtonPressEvent&)
{
    // Separators follow these switches.
    constexpr int32_t kGroupEnds[] = {ViewTileGrid, ViewInvisibleTiles, ViewOcclusion, ViewDynamicShadow};
    std::vector<MenuEntry> entries;
    for (int32_t i = 0; i < ViewSwitchCount; ++i) {
        // The mini map entry is a command among the switches, placed just before ViewTileInfo; its
        // check is a constant 0, so it does not show a tick.
        if (i == ViewTileInfo)
            entries.push_back({"Show Mini Map", "", CmdShowMiniMap, 0});
        // The tick is read from the switch each time the menu opens, and the switch's number
        // becomes the offset from CmdViewFirst.
        entries.push_back({viewCaption(i), "", CmdViewFirst + i, static_cast<int8_t>(viewSwitch(i) ? 1 : 0)});
        if (std::find(std::begin(kGroupEnds), std::end(kGroupEnds), i) != std::end(kGroupEnds))
            entries.push_back({"", "", CmdNone});
    }
    buildMenu(110, 260, entries, {});
}

void WEditorMain::openToolsMenu(const halcyx::ButtonPressEvent&)
{
    std::vector<MenuEntry> entries = {{"New Occlusion Data", "Ctrl+O", CmdRebuildOcclusion},
                                      {"New Group Data", "", CmdRebuildGroups},
                                      {"Re-Sort tiles", "", CmdResortTiles},
                                      {"", "", CmdNone},
                                      {"Output Tile List", "", CmdOutputTileList},
                                      {"Copy Min Tile Set", "", CmdCopyMinTileSet},
                                      {"Make picture", "", CmdMakePicture},
                                      {"Import Sounds File", "", CmdImportSounds},
                                      {"Import Sound Zones", "", CmdImportSoundZones},
                                      {"Export Sound Zones", "", CmdExportSoundZones},
                                      {"", "", CmdNone},
                                      {"Update Tiles Used", "", CmdUpdateTilesUsed},
                                      {"Refresh Border/Grids", "", CmdRefreshBorders},
                                      {"", "", CmdNone}};
    // Entry i gets command 100 + i, which runCommand turns back into the same row of the table.
    for (int32_t i = 0; i < 14; ++i)
        entries.push_back({kRenderFlagEntries[i].caption, "", CmdRenderFlagFirst + i});
    entries.push_back({"Dump Actors", "", CmdDumpActors});
    buildMenu(160, 240, entries, {});
}

void WEditorMain::onMenuCommand(const halcyx::WindowEvent& event)
{
    const auto found = menuCommands().find(event.source);
    if (found == menuCommands().end())
        return;
    // The command is copied out before the table is emptied, because clearing it makes the
    // iterator invalid. The table is emptied before the command runs, so the same menu cannot
    // trigger a second one.
    const int32_t command = found->second;
    menuCommands().clear();
    runCommand(command);
}

void WEditorMain::runCommand(int32_t command)
{
    switch (command) {
    case CmdNew: newDocument(); break;
    case CmdOpen: openDocument(); break;
    case CmdOpenTiles: openTilesOnly(); break;
    case CmdSave: saveDocument(); break;
    case CmdSaveAs: saveDocumentAs(); break;
    case CmdQuit: requestClose(halcyx::kExitCancel); break;
    case CmdUndo: undo(); break;
    case CmdRedo: redo(); break;
    case CmdBlockUndo: blockUndo(); break;
    case CmdBlockRedo: blockRedo(); break;
    case CmdUndoOptions: undoOptions(); break;
    case CmdCut: cut(); break;
    case CmdCopy: copy(); break;
    case CmdPaste: paste(); break;
    case CmdSelectAll: selectAll(); break;
    case CmdUnSelect: unselect(); break;
    case CmdDeleteEntities: deleteEntities(); break;
    case CmdDeleteLeaked: deleteLeakedEntities(); break;
    case CmdResizeMap: resizeMap(); break;
    case CmdRebuildOcclusion: rebuildOcclusion(); break;
    case CmdRebuildGroups: rebuildGroups(); break;
    case CmdResortTiles: resortTiles(); break;
    case CmdOutputTileList: outputTileList(); break;
    case CmdCopyMinTileSet: copyMinTileSet(); break;
    case CmdMakePicture: makePicture(); break;
    case CmdImportSounds: importSoundsFile(); break;
    case CmdImportSoundZones: importSoundZones(); break;
    case CmdExportSoundZones: exportSoundZones(); break;
    case CmdUpdateTilesUsed: updateTilesUsed(); break;
    case CmdRefreshBorders: refreshBorderGrids(); break;
    case CmdDumpActors: dumpActors(); break;
    case CmdShowMiniMap: showMiniMap(); break;
    default:
        // Switch 3 arrives as 203 and becomes toggleView(3); command 103 picks row 3, "Dont Allow
        // Popping", and sets flag 0x40. Both upper limits are tested, so a number outside the
        // ranges does nothing and cannot read past the table.
        if (command >= CmdViewFirst && command < CmdViewFirst + static_cast<int32_t>(ViewSwitchCount))
            toggleView(command - CmdViewFirst);
        else if (command >= CmdRenderFlagFirst && command < CmdRenderFlagFirst + 14)
            setRenderFlag(kRenderFlagEntries[command - CmdRenderFlagFirst].flag,
                          kRenderFlagEntries[command - CmdRenderFlagFirst].on);
        break;
    }
}

} // namespace kyv
