/*
 * Runs the campaign editor window: a map pane, edit modes with a tool window each, brush boxes,
 * menus and shortcuts, working on the global campaign. Map clicks go to the current mode's tool
 * window, and weights and tints for map cells are answered from it. The tool windows share one
 * undo stack, whose modified state drives the star after the file name and the question about
 * saving before New, Open or Quit. Menu choices and shortcut keys meet in the same command
 * methods. New and Open replace the campaign object and reset the stack.
 */
#include "campaign/editor/WCampaignMain.h"

#include <algorithm>
#include <map>
#include <string>

#include "game/campaign/CampaignData.h"
#include "campaign/editor/CampaignOperations.h"
#include "campaign/editor/WCampaignToolWindows.h"
#include "common/ContentPath.h"
#include "common/WKYVStatus.h"
#include "halcyx/event/KeyCodes.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WCheckBox.h"
#include "halcyx/gui/WFPSBox.h"
#include "halcyx/gui/WFileDialog.h"
#include "halcyx/gui/WGroupBox.h"
#include "halcyx/gui/WInputBox.h"
#include "halcyx/gui/WIntBox.h"
#include "halcyx/gui/WMessageBox.h"
#include "halcyx/gui/WPullDown.h"
#include "halcyx/gui/WPullDownItem.h"
#include "halcyx/gui/WPullDownSeperator.h"
#include "halcyx/gui/WText.h"
#include "halcyx/gui/WUndoOptionsDialog.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/image/Image.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"
#include "halcyx/undo/DirtyChangedEvent.h"
#include "halcyx/undo/UndoStack.h"
#include "halcyx/window/ExitCode.h"
#include "halcyx/window/WindowEvent.h"
#include "main_menu/WMainMenu.h"

namespace kyv {

using halcyx::Rect;
using halcyx::WideString;

int32_t WCampaignMain::editorLabelX = 215;
// What requestClose runs once the editor has closed. It is static because it has to outlive the
// window; when it is empty, nothing follows the close.
std::function<void()> WCampaignMain::titleScreen;

namespace {

constexpr const char* kNewFile = "campaigns/.cam";
// The arrow codes must stay consecutive, since handleKey tests them as one range. The mode keys
// count up from kKeyF1.
constexpr uint8_t kKeyLeft = 24, kKeyRight = 25, kKeyUp = 26, kKeyDown = 27, kKeyF1 = 129;

// CmdImportTable has to stay last: the import items add a section of 0 to 7 to it, so a command
// placed after it would share a value with one of them.
enum Command : int32_t {
    CmdNone = 0,
    CmdNew,
    CmdOpen,
    CmdSave,
    CmdSaveAs,
    CmdQuit,
    CmdUndo,
    CmdRedo,
    CmdBlockUndo,
    CmdBlockRedo,
    CmdUndoOptions,
    CmdShowTotals,
    CmdImportImage,
    CmdImportTable, // + section
};

// One row of a menu. With CmdNone it becomes a separator and its texts are not used.
struct MenuEntry {
    const char* caption;
    const char* key;
    int32_t command;
};

// The items of the menu open now, with their commands.
std::map<const halcyx::WWindow*, int32_t>& menuCommands()
{
    // One map serves every editor of the process. The window pointers are keys to compare with an
    // event's source and are not followed.
    static std::map<const halcyx::WWindow*, int32_t> commands;
    return commands;
}

// The order must match the mode numbers, because a box's index is what onModeBoxChanged passes to
// setMode.
const char* const kModeNames[WCampaignMain::ModeCount] = {"Pos", "Core", "Special", "Random", "Landscape"};

// Dialogs hang from the root window, or from the window itself when it has no root.
halcyx::WWindow* dialogParent(halcyx::WWindow* window)
{
    halcyx::WWindow* root = window->getRoot();
    return root != nullptr ? root : window;
}

// The content path of a path chosen in a file dialog; false, with an error box, outside the content folders.
bool contentPath(halcyx::WWindow* editor, const WideString& chosen, WideString& content)
{
    return contentPathOfChoice(dialogParent(editor), chosen, content);
}

} // namespace

// ---- Construction

void WCampaignMain::registerWithTitleScreen()
{
    // The main menu gets just this function, so it need not know the editor class. The way back is
    // stored before the window is built, ready for requestClose.
    WMainMenu::campaignEditorStarter = [](halcyx::WWindow* parent, std::function<void()> back) {
        titleScreen = std::move(back);
        new WCampaignMain(parent);
    };
}

// The order of construction matters. The undo stack comes before the tool windows, which take its
// raw pointer. The labels, map pane, mode boxes and tool windows must exist before onParentResized
// places them. newCampaign comes last, because it shows a tool window and writes the file label.
WCampaignMain::WCampaignMain(halcyx::WWindow* parent)
    : WWindow(parent, Rect{0, 0, parent ? parent->width() : 800, parent ? parent->height() : 600})
{
    undoStack_ = std::make_unique<halcyx::UndoStack>(halcyx::EventCallback(this, &WCampaignMain::onDirtyChanged),
                                                     UndoBytes, -1);
    fileName_ = WideString(kNewFile);
    setFocus();

    const char* const menus[] = {"File", "Edit", "View", "Tools"};
    using Open = void (WCampaignMain::*)(const halcyx::ButtonPressEvent&);
    const Open handlers[] = {&WCampaignMain::openFileMenu, &WCampaignMain::openEditMenu, &WCampaignMain::openViewMenu,
                             &WCampaignMain::openToolsMenu};
    for (int32_t i = 0; i < 4; ++i)
        new halcyx::WButton(this, Rect{10 + 50 * i, 2, 60 + 50 * i, 22}, halcyx::EventCallback(this, handlers[i]),
                            WideString(menus[i]));
    // The value is static, so it is put back in case it was changed while an earlier editor was
    // open.
    editorLabelX = 215;
    fileLabel_ = new halcyx::WText(this, Rect{}, fileName_, 1);
    infoLabel_ = new halcyx::WText(this, Rect{}, WideString(), 1);
    mapView_ = new WWorldWindow(this, Rect{}, true, nullptr, this);
    modeGroup_ = new halcyx::WGroupBox(this, Rect{});
    for (int32_t i = 0; i < ModeCount; ++i)
        modeBoxes_[static_cast<size_t>(i)] =
            new halcyx::WCheckBox(modeGroup_, Rect{5 + 100 * i, 5, 105 + 100 * i, 25},
                                  halcyx::EventCallback(this, &WCampaignMain::onModeBoxChanged),
                                  WideString(kModeNames[i]), false);
    modeGroup_->selectCheckBox(modeBoxes_[PosMode]);
    // The brush is static too: the boxes start with the values left by the last editor, not with
    // fixed defaults.
    const int32_t values[3] = {CampaignBrush::width, CampaignBrush::height, CampaignBrush::strength};
    for (int32_t i = 0; i < 3; ++i)
        brushBoxes_[static_cast<size_t>(i)] =
            new halcyx::WIntBox(this, Rect{535 + 35 * i, 27, 565 + 35 * i, 47}, values[i],
                                halcyx::EventCallback(this, &WCampaignMain::onBrushChanged));
    posWindow_ = new WCampaignPosWindow(this, undoStack_.get());
    coreWindow_ = new WCampaignCoreWindow(this, undoStack_.get());
    weightWindows_[0] = new WCampaignSpecialWindow(this, undoStack_.get());
    weightWindows_[1] = new WCampaignRandomWindow(this, undoStack_.get());
    weightWindows_[2] = new WCampaignLandscapeWindow(this, undoStack_.get());
    fpsBox_ = new halcyx::WFPSBox(this);

    // The labels, map pane, mode group and tool windows were made without a place of their own;
    // this first layout gives them one.
    onParentResized(halcyx::Point{width(), height()});
    newCampaign();
}

// The menu map outlives the window, so its item pointers are dropped here. A later window at the
// same address could otherwise be taken for an old menu item.
WCampaignMain::~WCampaignMain()
{
    menuCommands().clear();
    undoStack_.reset();
}

// The weight modes have consecutive numbers from SpecialMode on, so the difference is the index 0
// to 2 into weightWindows_. Callers that use the result directly must pass a valid mode, since
// others give null.
halcyx::WWindow* WCampaignMain::toolWindow(int32_t mode) const
{
    switch (mode) {
    case PosMode: return posWindow_;
    case CoreMode: return coreWindow_;
    case SpecialMode:
    case RandomMode:
    case LandscapeMode: return weightWindows_[static_cast<size_t>(mode - SpecialMode)];
    default: return nullptr;
    }
}

// Null tells the callers that the mode edits no weights.
WCampaignWeightWindow* WCampaignMain::weightWindow(int32_t mode) const
{
    return mode >= SpecialMode && mode <= LandscapeMode ? weightWindows_[static_cast<size_t>(mode - SpecialMode)]
                                                        : nullptr;
}

// ---- Window

void WCampaignMain::onParentResized(const halcyx::Point& size)
{
    if (mapView_ != nullptr) {
        // Stops arrow-key scrolling under way; otherwise the flags wait for onKeyRelease to clear
        // them.
        mapView_->setScrollKeyLeft(false);
        mapView_->setScrollKeyRight(false);
        mapView_->setScrollKeyUp(false);
        mapView_->setScrollKeyDown(false);
    }
    setSize(size);
    const int32_t w = size.x;
    const int32_t h = size.y;
    fileLabel_->setRect(Rect{editorLabelX, 0, w - 180, 20});
    infoLabel_->setRect(Rect{w - 175, 0, w - 70, 20});
    mapView_->setRect(Rect{200, 52, w - 4, h - 4});
    modeGroup_->setRect(Rect{0, 22, w - 5, 52});
    // The tool windows all lie in the same strip left of the map, which is why setMode hides them
    // before it shows one.
    for (int32_t mode = 0; mode < ModeCount; ++mode)
        toolWindow(mode)->setRect(Rect{0, 52, 200, h});
    fpsBox_->moveTo(halcyx::Point{w - 65, 0});
}

void WCampaignMain::draw(halcyx::DrawContext& context)
{
    halcyx::Style* s = style();
    if (s == nullptr)
        return;
    s->fillArea(context, Rect{0, 0, width(), height()}, s->panelFaceColor(), true);
    const Rect m = mapView_->rect();
    // The frame is drawn 2 pixels outside the pane, so the pane does not cover it. It fits into
    // the 4 pixels onParentResized leaves free at the right and bottom.
    s->drawSunkenPanel(context, Rect{m.left - 2, m.top - 2, m.right + 2, m.bottom + 2}, false);
    for (const halcyx::WText* label : {fileLabel_, infoLabel_}) {
        const Rect r = label->rect();
        context.rect(Rect{r.left - 2, r.top + 1, r.right + 2, r.bottom - 1}, halcyx::Color32::rgb(120, 120, 120), false);
    }
}

// Cancel, or a save that fails, returns false and leaves the editor as it was. The tool windows
// are hidden only after that question is settled.
bool WCampaignMain::canClose()
{
    if (undoStack_->isModified() && !askSaveChanges())
        return false;
    hideToolWindows();
    return true;
}

void WCampaignMain::requestClose(int32_t)
{
    if (!canClose())
        return;
    // The editor goes, so nothing piles up under the title screen that replaces it.
    const std::function<void()> next = titleScreen;
    close(halcyx::kExitCancel); // may delete this
    // A local copy is run because the callback may lead to a new editor, whose starter assigns
    // titleScreen again while the call is still going on.
    if (next)
        next();
}

bool WCampaignMain::onKeyPress(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers)
{
    if (handleKey(keyCode, character, modifiers))
        redrawMap();
    return true;
}

bool WCampaignMain::onKeyRelease(uint8_t keyCode, uint8_t, halcyx::KeyModifiers)
{
    // The modifiers are not looked at, so scrolling also stops when Ctrl or Alt went down before
    // the arrow key was let go.
    switch (keyCode) {
    case kKeyLeft: mapView_->setScrollKeyLeft(false); break;
    case kKeyRight: mapView_->setScrollKeyRight(false); break;
    case kKeyUp: mapView_->setScrollKeyUp(false); break;
    case kKeyDown: mapView_->setScrollKeyDown(false); break;
    default: break;
    }
    return true;
}

void WCampaignMain::redrawMap()
{
    mapView_->invalidate();
}

// ---- The map pane's questions

void WCampaignMain::onMapPress(float x, float y, uint8_t button, halcyx::KeyModifiers)
{
    onMapClick(x, y, button);
}

void WCampaignMain::onMapClick(float x, float y, uint8_t button)
{
    // The two position modes ignore the button, while the brush is given it. weightWindow cannot
    // be null in the three cases that use it.
    switch (editMode_) {
    case PosMode: posWindow_->placeParty(x, y); break;
    case CoreMode: coreWindow_->placeSelected(x, y); break;
    case SpecialMode:
    case RandomMode:
    case LandscapeMode: weightWindow(editMode_)->applyBrush(x, y, button); break;
    default: break;
    }
}

int32_t WCampaignMain::selectedWeightAt(int32_t column, int32_t row)
{
    WCampaignWeightWindow* window = weightWindow(editMode_);
    // -1 stands for a mode without weights, as 0 is a real weight.
    return window != nullptr ? window->selectedWeightAt(column, row) : -1;
}

int32_t WCampaignMain::totalWeightAt(int32_t column, int32_t row)
{
    WCampaignWeightWindow* window = weightWindow(editMode_);
    return window != nullptr ? window->totalWeightAt(column, row) : -1;
}

// Runs from green at 0 over yellow at 50 to red at 100; the factor 0.02 turns each span of 50 into
// 0..1. Weight 25 gives (0.5, 1, 0) and weight 75 gives (1, 0.5, 0). Modes without weights get
// white, which leaves the map its own colours if the tint is multiplied in.
halcyx::ColorVector WCampaignMain::weightColor(int32_t weight) const
{
    if (weightWindow(editMode_) == nullptr)
        return halcyx::ColorVector(1.0f, 1.0f, 1.0f);
    const halcyx::ColorVector green(0.0f, 1.0f, 0.0f), yellow(1.0f, 1.0f, 0.0f), red(1.0f, 0.0f, 0.0f);
    const float factor = 0.02f;
    if (weight >= 50) {
        const float t = static_cast<float>(weight - 50) * factor;
        return halcyx::ColorVector(yellow.r + t * (red.r - yellow.r), yellow.g + t * (red.g - yellow.g),
                                   yellow.b + t * (red.b - yellow.b));
    }
    const float t = static_cast<float>(weight) * factor;
    return halcyx::ColorVector(green.r + t * (yellow.r - green.r), green.g + t * (yellow.g - green.g),
                               green.b + t * (yellow.b - green.b));
}

halcyx::ColorVector WCampaignMain::cellTint(int32_t column, int32_t row)
{
    const int32_t value = selectedWeightAt(column, row);
    const int32_t total = totalWeightAt(column, row);
    if (mapView_->showRawWeights)
        return weightColor(total);
    // A cell whose weights total 0 shows the share 0.
    if (total == 0)
        return weightColor(0);
    // The division is done in floats, as whole numbers would turn any share below the full total
    // into 0. Weight 20 of a total of 80 gives 25, halfway from green to yellow. In a mode without
    // weights both values are -1, but weightColor returns white before it looks at the share.
    return weightColor(static_cast<int32_t>(static_cast<float>(value) / static_cast<float>(total) * 100.0f));
}

// ---- Modes and keys

void WCampaignMain::hideToolWindows()
{
    for (int32_t mode = 0; mode < ModeCount; ++mode)
        toolWindow(mode)->hide();
}

// Calling this with the current mode is also the way to refill that mode's list after the campaign
// data changed. A mode outside the range leaves all tool windows hidden.
void WCampaignMain::setMode(int32_t mode)
{
    hideToolWindows();
    editMode_ = mode;
    if (mode >= 0 && mode < ModeCount) {
        modeGroup_->selectCheckBox(modeBoxes_[static_cast<size_t>(mode)]);
        toolWindow(mode)->show();
        if (mode == CoreMode)
            coreWindow_->refreshList();
        else if (WCampaignWeightWindow* window = weightWindow(mode))
            window->refreshList();
    }
    invalidate();
}

void WCampaignMain::onModeBoxChanged(const halcyx::WindowEvent& event)
{
    for (int32_t mode = 0; mode < ModeCount; ++mode)
        if (event.source == modeBoxes_[static_cast<size_t>(mode)])
            setMode(mode);
    invalidate();
}

// The values are passed on as typed; a stroke limits width and height itself when it is made.
// Strength is read at each redo, so a new value also applies to an older stroke that is redone.
void WCampaignMain::onBrushChanged(const halcyx::WindowEvent& event)
{
    for (int32_t i = 0; i < 3; ++i) {
        halcyx::WIntBox* box = brushBoxes_[static_cast<size_t>(i)];
        if (event.source != box)
            continue;
        if (i == 0)
            CampaignBrush::setWidth(box->getValue());
        else if (i == 1)
            CampaignBrush::setHeight(box->getValue());
        else
            CampaignBrush::setStrength(box->getValue());
    }
}

// The weight modes have no single point to move, so the key does nothing there.
void WCampaignMain::nudgeSelection(uint8_t key)
{
    if (editMode_ == PosMode)
        posWindow_->nudgeParty(key);
    else if (editMode_ == CoreMode)
        coreWindow_->nudgeSelected(key);
}

// Ctrl is tried first, then Alt, then the plain keys. A combination that matches nothing falls
// through to the next step, so Alt with an arrow still scrolls and Ctrl with F2 still changes the
// mode. The result tells onKeyPress whether to redraw the map.
bool WCampaignMain::handleKey(uint8_t keyCode, uint8_t, halcyx::KeyModifiers modifiers)
{
    const bool ctrl = (modifiers & halcyx::kModCtrl) != 0;
    const bool alt = (modifiers & halcyx::kModAlt) != 0;
    const bool arrow = keyCode >= kKeyLeft && keyCode <= kKeyDown;
    if (ctrl) {
        if (arrow) {
            nudgeSelection(keyCode);
            return false;
        }
        switch (keyCode) {
        case 'N': onNew(); return true;
        case 'O': onOpen(); return true;
        case 'Q': requestClose(halcyx::kExitCancel); return true;
        case 'S': onSave(); return true;
        case 'Y': undoStack_->redo(); return true;
        case 'Z': undoStack_->undo(); return true;
        default: break;
        }
    }
    if (alt) {
        if (keyCode == 'Y') {
            undoStack_->redoGroup();
            return true;
        }
        if (keyCode == 'Z') {
            undoStack_->undoGroup();
            return true;
        }
    }
    if (arrow) {
        if (keyCode == kKeyLeft)
            mapView_->setScrollKeyLeft(true);
        else if (keyCode == kKeyRight)
            mapView_->setScrollKeyRight(true);
        else if (keyCode == kKeyUp)
            mapView_->setScrollKeyUp(true);
        else
            mapView_->setScrollKeyDown(true);
        return false;
    }
    // Code 129 gives mode 0 and code 131 gives mode 2, the special missions.
    if (keyCode >= kKeyF1 && keyCode < kKeyF1 + ModeCount)
        setMode(keyCode - kKeyF1);
    return false;
}

// ---- File commands

void WCampaignMain::showFileName()
{
    fileLabel_->setText(undoStack_->isModified() ? fileName_ + WideString("*") : fileName_);
}

void WCampaignMain::onDirtyChanged(const halcyx::DirtyChangedEvent&)
{
    showFileName();
}

// The old campaign is destroyed here, so no reference into it may be kept across this call. The
// new one must be in place before setMode shows a tool window. The stack is reset because its
// operations act on the global campaign and would otherwise change the new one.
void WCampaignMain::newCampaign()
{
    campaignData = std::make_unique<CampaignData>();
    setMode(PosMode);
    fileName_ = WideString(kNewFile);
    undoStack_->reset(false);
    showFileName();
}

void WCampaignMain::onNew()
{
    if (undoStack_->isModified() && !askSaveChanges())
        return;
    newCampaign();
}

void WCampaignMain::onOpen()
{
    if (undoStack_->isModified() && !askSaveChanges())
        return;
    open();
}

bool WCampaignMain::open()
{
    // The dialog starts from the current name. If it is cancelled, or the choice lies outside the
    // content folders, the present campaign stays loaded.
    WideString chosen = fileName_;
    WideString path;
    if (!halcyx::WFileDialog::askOpen(dialogParent(this), chosen, WideString("Open")) ||
        !contentPath(this, chosen, path))
        return false;
    return openFile(path);
}

bool WCampaignMain::openFile(const WideString& path)
{
    // Reading starts from a blank campaign, so nothing of the old one can mix in. The old one is
    // gone from here on: a failed read ends with a blank campaign, not with the previous one.
    newCampaign();
    fileName_ = path;
    bool read = false;
    {
        // The inner block removes the status window before a message box can open. Without a
        // window manager the read runs with neither.
        std::unique_ptr<WKYVStatus> wait = manager() ? std::make_unique<WKYVStatus>(this) : nullptr;
        read = campaignData->readFromFile(fileName_, wait.get(), false, true, false);
    }
    if (!read) {
        if (manager())
            halcyx::WMessageBox::showError(dialogParent(this), WideString("Failed read!"));
        newCampaign();
        return false;
    }
    undoStack_->reset(false);
    // newCampaign has already switched to the party position mode, so this shows that tool window
    // again, now over the loaded data.
    setMode(editMode_);
    showFileName();
    redrawMap();
    return true;
}

bool WCampaignMain::save(bool askName)
{
    WideString path = fileName_;
    // A name that is not on disk yet, such as the one a new campaign starts with, makes a plain
    // Save behave like Save As.
    if (askName || !halcyx::fileManager.exists(path)) {
        WideString chosen = path;
        if (!halcyx::WFileDialog::askSave(dialogParent(this), chosen, WideString("Save As")) ||
            !contentPath(this, chosen, path))
            return false;
        fileName_ = path;
    }
    return saveFile(fileName_);
}

bool WCampaignMain::saveFile(const WideString& path)
{
    // The name is taken over before the write, so the label shows it even when the write fails.
    fileName_ = path;
    bool written = false;
    {
        std::unique_ptr<WKYVStatus> wait = manager() ? std::make_unique<WKYVStatus>(this) : nullptr;
        written = campaignData->writeToFile(fileName_, wait.get(), false);
    }
    if (!written) {
        if (manager())
            halcyx::WMessageBox::showError(dialogParent(this), WideString("Failed write!"));
        showFileName();
        return false;
    }
    // Reached only after a successful write. After a failure the modified state stays as it was,
    // so unsaved changes still lead to the question on closing.
    undoStack_->markSaved();
    showFileName();
    return true;
}

// True means the caller may go on. No goes on without saving, Cancel stops, and any other answer
// saves first; a save that fails or is cancelled stops the caller too.
bool WCampaignMain::askSaveChanges()
{
    const int32_t answer =
        halcyx::WMessageBox::ask(dialogParent(this), WideString("Campaign Changed!"), WideString("Save Changes?"),
                                 halcyx::kExitYes | halcyx::kExitNo | halcyx::kExitCancel);
    if (answer == halcyx::kExitNo)
        return true;
    if (answer == halcyx::kExitCancel)
        return false;
    return save(false);
}

// ---- Imports

void WCampaignMain::onImportImage()
{
    const int32_t size = halcyx::WInputBox::askInt(dialogParent(this), WideString("Tile Size [50..100]"),
                                                   static_cast<int32_t>(campaignData->cellSize));
    // Limited while still signed, so a negative entry becomes the smallest size instead of a huge
    // unsigned one. The range in the dialog's title is just text.
    campaignData->cellSize = static_cast<uint32_t>(std::clamp<int32_t>(
        size, static_cast<int32_t>(CampaignData::MinCellSize), static_cast<int32_t>(CampaignData::MaxCellSize)));
    WideString chosen("campaigns/maps/.png");
    WideString path;
    if (!halcyx::WFileDialog::askOpen(dialogParent(this), chosen, WideString("Open")) ||
        !contentPath(this, chosen, path))
        return;
    importImage(path);
}

bool WCampaignMain::importImage(const WideString& path)
{
    halcyx::RefPtr<halcyx::Image> picture = halcyx::imageFormatManager.loadImage(path);
    // Leaves before anything is changed, so a picture that cannot be loaded keeps the present map.
    if (!picture)
        return false;
    undoStack_->resetModified();
    campaignData->cutMapPicture(*picture);
    // Gives up this reference to the map picture before the second one is loaded, so that both
    // need not be in memory together.
    picture = nullptr;
    WideString folder, name;
    halcyx::splitPath(path, &folder, &name, nullptr);
    // Folder "campaigns/maps" and name "north" give "campaigns/maps/north_move.png". Without a
    // folder no slash is put in front.
    WideString movePath = folder.isEmpty() ? name : folder + WideString("/") + name;
    movePath += WideString("_move.png");
    // The movement picture is optional: when it cannot be loaded, the import still succeeds and
    // setMovementPicture is not called.
    if (halcyx::RefPtr<halcyx::Image> movement = halcyx::imageFormatManager.loadImage(movePath)) {
        campaignData->setMovementPicture(*movement);
    }
    showFileName();
    invalidate();
    return true;
}

void WCampaignMain::onImportTable(int32_t section)
{
    WideString chosen("tables/campaign.txt");
    WideString path;
    if (!halcyx::WFileDialog::askOpen(dialogParent(this), chosen, WideString("Open")) ||
        !contentPath(this, chosen, path))
        return;
    importTable(section, path);
}

// The section is the number the Tools menu added to CmdImportTable. Sections 6 and 7 give back a
// success flag, which decides whether the error box appears.
void WCampaignMain::importTable(int32_t section, const WideString& path)
{
    CampaignData& campaign = *campaignData;
    if (section == 6 || section == 7) {
        const bool read = section == 6 ? campaign.importRecruitsPool(path) : campaign.importQuarterMaster(path);
        if (!read && manager())
            halcyx::WMessageBox::showError(dialogParent(this), WideString("an error occured"));
        undoStack_->resetModified();
    } else {
        undoStack_->resetModified();
        switch (section) {
        case 0: campaign.importAll(path); break;
        case 1: campaign.importCores(path); break;
        case 2: campaign.importSpecials(path); break;
        case 3: campaign.importForces(path); break;
        case 4: campaign.importLandscapes(path); break;
        case 5: campaign.importPrefabs(path); break;
        default: break;
        }
    }
    // The list of the mode shown takes in what was imported at once.
    setMode(editMode_);
    showFileName();
    invalidate();
}

// ---- Menus

namespace {

// Each item is entered in the menu map with its command, which is how onMenuCommand later finds
// out what was chosen. With checked at -1 the items show their shortcut; 0 or 1 makes them check
// items in that state, without a shortcut text.
void buildMenu(WCampaignMain* editor, int32_t left, int32_t right, const std::vector<MenuEntry>& entries,
               const std::vector<WideString>& captions, const halcyx::EventCallback& action, int32_t checked = -1)
{
    // Entries of the menu opened before must go first, as their items no longer count.
    menuCommands().clear();
    // The left edges passed in (10, 60, 110, 160) are those of the four menu buttons, 10 + 50 * i,
    // and 22 is the buttons' lower edge.
    auto* menu = new halcyx::WPullDown(editor, Rect{left, 22, right, 40});
    for (size_t i = 0; i < entries.size(); ++i) {
        const MenuEntry& e = entries[i];
        if (e.command == CmdNone) {
            menu->addItem(new halcyx::WPullDownSeperator(halcyx::Point{0, 8}));
            continue;
        }
        // Captions are matched by row, separators included; an empty or absent one falls back to
        // the entry's own text.
        const WideString caption = i < captions.size() && !captions[i].isEmpty() ? captions[i] : WideString(e.caption);
        halcyx::WPullDownItem* item =
            checked >= 0 ? halcyx::WPullDownItem::WPullDownItemWithValue(halcyx::Point{0, 18}, nullptr, caption,
                                                                         checked != 0, halcyx::EventCallback(), action,
                                                                         true)
                         : halcyx::WPullDownItem::WPullDownItemWithKey(halcyx::Point{0, 18}, nullptr, caption,
                                                                       WideString(e.key), halcyx::EventCallback(),
                                                                       action, true);
        menuCommands()[item] = e.command;
        menu->addItem(item);
    }
}

} // namespace

void WCampaignMain::openFileMenu(const halcyx::ButtonPressEvent&)
{
    buildMenu(this, 10, 190,
              {{"New", "Ctrl+N", CmdNew},
               {"", "", CmdNone},
               {"Open", "Ctrl+O", CmdOpen},
               {"Save", "Ctrl+S", CmdSave},
               {"Save As", "", CmdSaveAs},
               {"", "", CmdNone},
               {"Quit", "Ctrl+Q", CmdQuit}},
              {}, halcyx::EventCallback(this, &WCampaignMain::onMenuCommand));
}

void WCampaignMain::openEditMenu(const halcyx::ButtonPressEvent&)
{
    // One slot for each row, of which two are filled. With a party move on top of the stack the
    // first reads "Undo Change Player Pos".
    std::vector<WideString> captions(6);
    captions[0] = WideString("Undo ") + undoStack_->undoDescription();
    captions[1] = WideString("Redo ") + undoStack_->redoDescription();
    buildMenu(this, 60, 350,
              {{"Undo ", "Ctrl+Z", CmdUndo},
               {"Redo ", "Ctrl+Y", CmdRedo},
               {"Block Undo", "Alt+Z", CmdBlockUndo},
               {"Block Redo", "Alt+Y", CmdBlockRedo},
               {"", "", CmdNone},
               {"Undo Options ...", "", CmdUndoOptions}},
              captions, halcyx::EventCallback(this, &WCampaignMain::onMenuCommand));
}

void WCampaignMain::openViewMenu(const halcyx::ButtonPressEvent&)
{
    // Passing 0 or 1 makes this a check item that shows the present state; choosing it flips the
    // flag in runCommand.
    buildMenu(this, 110, 350, {{"Show Totals", "", CmdShowTotals}}, {},
              halcyx::EventCallback(this, &WCampaignMain::onMenuCommand), mapView_->showRawWeights ? 1 : 0);
}

void WCampaignMain::openToolsMenu(const halcyx::ButtonPressEvent&)
{
    buildMenu(this, 160, 400,
              {{"Import Image", "", CmdImportImage},
               {"", "", CmdNone},
               {"Import Data", "", CmdImportTable + 0},
               {"", "", CmdNone},
               {"Import Core", "", CmdImportTable + 1},
               {"Import Special", "", CmdImportTable + 2},
               {"Import Random", "", CmdImportTable + 3},
               {"Import Landscape", "", CmdImportTable + 4},
               {"Import Prefabs", "", CmdImportTable + 5},
               {"Import Recruits", "", CmdImportTable + 6},
               {"Import QM List", "", CmdImportTable + 7}},
              {}, halcyx::EventCallback(this, &WCampaignMain::onMenuCommand));
}

void WCampaignMain::onMenuCommand(const halcyx::WindowEvent& event)
{
    const auto found = menuCommands().find(event.source);
    // An event from an item that is not in the map, such as one of a menu already used, is
    // ignored.
    if (found == menuCommands().end())
        return;
    const int32_t command = found->second;
    // The command is copied out first because clearing the map ends the iterator. Clearing before
    // the command runs keeps a second event of the same menu from starting it again, and leaves
    // the map free for a new menu.
    menuCommands().clear();
    runCommand(command);
}

void WCampaignMain::runCommand(int32_t command)
{
    switch (command) {
    case CmdNew: onNew(); break;
    case CmdOpen: onOpen(); break;
    case CmdSave: onSave(); break;
    case CmdSaveAs: onSaveAs(); break;
    case CmdQuit: requestClose(halcyx::kExitCancel); break;
    case CmdUndo: undoStack_->undo(); break;
    case CmdRedo: undoStack_->redo(); break;
    case CmdBlockUndo: undoStack_->undoGroup(); break;
    case CmdBlockRedo: undoStack_->redoGroup(); break;
    case CmdUndoOptions: halcyx::WUndoOptionsDialog::run(dialogParent(this), undoStack_.get()); break;
    case CmdShowTotals: mapView_->showRawWeights = !mapView_->showRawWeights; break;
    case CmdImportImage: onImportImage(); break;
    default:
        // Takes the section back out of the command, so CmdImportTable + 5 becomes section 5, the
        // prefabs. Other unknown numbers do nothing here.
        if (command >= CmdImportTable && command <= CmdImportTable + 7)
            onImportTable(command - CmdImportTable);
        break;
    }
    redrawMap();
}

} // namespace kyv
