/*
 * Builds the panel of mission-wide settings, loads its controls from the current world and writes
 * each edit back. Camera bounds, game type and player limit go through operations on the undo
 * stack, whose redo and undo store a value and, for the two header numbers, show it in the control
 * again. The clock, the speech file and the setup dialogs change the world directly and then reset
 * the stack, while the three mission flags only mark it changed. A camera pick takes two steps: a
 * button arms it, and the next map point handed to pickCameraBound uses it up.
 */
#include "editor/WEditorLevelWindow.h"

#include <algorithm>

#include "editor/EditorState.h"
#include "editor/WEditorMain.h"
#include "editor/WMinimapSetup.h"
#include "editor/WPlayerSetup.h"
#include "editor/WSpeechSetup.h"
#include "editor/WTeamSetup.h"
#include "game/world/World.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WCheckBox.h"
#include "halcyx/gui/WFileDialog.h"
#include "halcyx/gui/WIntBox.h"
#include "halcyx/gui/WPullDownList.h"
#include "halcyx/gui/WText.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/style/Style.h"
#include "halcyx/undo/UndoStack.h"
#include "halcyx/window/WindowEvent.h"
#include "editor/trigger/WTriggerMenu.h"

namespace kyv {

using halcyx::Rect;
using halcyx::WideString;

namespace {

// The pull-down gets one entry for each type from 0 to 4, in order, so an entry's index is the
// number stored in the header.
constexpr int32_t kGameTypeCount = 5;
// The height (world units) of the plane a picked corner is carried onto.
constexpr float kPickPlane = 32.0f;

// Copies all four floats over the current map's bounds. With no current world the step has no
// effect.
void setCameraBounds(const OperationChangeCameraBounds::Bounds& b)
{
    if (World::current)
        std::copy(b.begin(), b.end(), World::current->map().lighting.cameraBounds);
}

} // namespace

// ---- Undo operations

OperationChangeCameraBounds::OperationChangeCameraBounds(const Bounds& oldBounds, const Bounds& newBounds)
    : old_(oldBounds), new_(newBounds)
{
}

WideString OperationChangeCameraBounds::description() const
{
    return WideString("Change Camera Bounds");
}

// Both sets of bounds are arrays held inside the object, so sizeof covers everything the step
// keeps.
int32_t OperationChangeCameraBounds::sizeInBytes() const
{
    return static_cast<int32_t>(sizeof(*this));
}

bool OperationChangeCameraBounds::changesDocument() const
{
    return true;
}

void OperationChangeCameraBounds::redo()
{
    setCameraBounds(new_);
}

void OperationChangeCameraBounds::undo()
{
    setCameraBounds(old_);
}

OperationChangeHeaderNumber::OperationChangeHeaderNumber(int32_t oldValue, int32_t newValue)
    : old_(oldValue), new_(newValue)
{
}

bool OperationChangeHeaderNumber::changesDocument() const
{
    return true;
}

// Redo and undo differ only in the value they hand to apply, so a derived class writes its
// store-and-show code once.
void OperationChangeHeaderNumber::redo()
{
    apply(new_);
}

void OperationChangeHeaderNumber::undo()
{
    apply(old_);
}

// Keeps a plain pointer to the panel's list, so the list must live as long as the step can still
// be undone or redone. Null is allowed and skips the display.
OperationChangeGameType::OperationChangeGameType(int32_t oldType, int32_t newType, halcyx::WPullDownList* list)
    : OperationChangeHeaderNumber(oldType, newType), list_(list)
{
}

WideString OperationChangeGameType::description() const
{
    return WideString("Change Game Type");
}

int32_t OperationChangeGameType::sizeInBytes() const
{
    return static_cast<int32_t>(sizeof(*this));
}

// The list's index equals the type number, so no lookup is needed: undoing a change from 1 to 3
// stores 1 and selects entry 1.
void OperationChangeGameType::apply(int32_t type)
{
    if (World::current)
        World::current->header.gameType = type;
    if (list_)
        list_->setSelectedIndex(type);
}

OperationChangeMaxPlayers::OperationChangeMaxPlayers(int32_t oldCount, int32_t newCount, halcyx::WIntBox* box)
    : OperationChangeHeaderNumber(oldCount, newCount), box_(box)
{
}

WideString OperationChangeMaxPlayers::description() const
{
    return WideString("Change Max Players");
}

int32_t OperationChangeMaxPlayers::sizeInBytes() const
{
    return static_cast<int32_t>(sizeof(*this));
}

// When the edit came from the box, the box already holds the count; after an undo or redo this
// call is what brings the box back in line with the header.
void OperationChangeMaxPlayers::apply(int32_t count)
{
    if (World::current)
        World::current->header.maxPlayers = count;
    if (box_)
        box_->setValue(count);
}

// ---- The panel

WEditorLevelWindow::WEditorLevelWindow(halcyx::WWindow* parent, const Rect& rect, halcyx::UndoStack* stack)
    : WWindow(parent, rect), stack_(stack)
{
    // May be null, as the panel can be built before a world exists. The boxes then start unticked,
    // the start hour shows 9 and the player limit 2, until showPanel loads real values.
    const World* world = World::current.get();
    const int32_t w = width();
    const int32_t left = halcyx::Style::AlignLeft;
    // Makes a button whose press calls the given member of this panel. No pointer to it is kept,
    // since no method here reads the buttons later.
    const auto button = [this](const Rect& r, auto handler, const char* caption) {
        return new halcyx::WButton(this, r, halcyx::EventCallback(this, handler), WideString(caption));
    };
    // Makes a tick box 20 pixels high with a 5 pixel margin on each side. It is returned so that
    // the panel can set it in showPanel and recognise it as an event's source.
    const auto check = [this](int32_t y, auto handler, const char* caption, bool checked) {
        auto* box = new halcyx::WCheckBox(this, Rect{5, y, width() - 5, y + 20}, halcyx::EventCallback(this, handler),
                                          WideString(caption), checked);
        // "Nuke Triggers on Exit" centred across the whole box ran over the tick.
        box->placeCaptionBesideTick();
        return box;
    };
    new halcyx::WText(this, Rect{5, 5, w - 5, 23}, WideString("Camera Bounds"), left);
    button(Rect{5, 25, w / 2 - 2, 45}, &WEditorLevelWindow::onSetTop, "Set Top");
    button(Rect{w / 2 + 2, 25, w - 5, 45}, &WEditorLevelWindow::onSetBottom, "Set Bottom");
    forceStartHour_ = check(50, &WEditorLevelWindow::onForceStartHour, "Force Start Hour",
                            world && world->forceStartHour != 0);
    new halcyx::WText(this, Rect{5, 72, w - 5, 90}, WideString("Start Hour"), left);
    startHour_ = new halcyx::WIntBox(this, Rect{5, 90, w - 5, 108}, world ? world->startHour : 9,
                                     halcyx::EventCallback(this, &WEditorLevelWindow::onStartHour));
    new halcyx::WText(this, Rect{5, 112, w - 5, 130}, WideString("Game Type"), left);
    gameType_ = new halcyx::WPullDownList(this, Rect{5, 130, w - 5, 150},
                                          halcyx::EventCallback(this, &WEditorLevelWindow::onGameType));
    std::vector<WideString> names;
    for (int32_t i = 0; i < kGameTypeCount; ++i)
        names.push_back(gameTypeDisplayName(i));
    gameType_->setEntries(names);
    // The longest caption of the panel takes its margins too.
    new halcyx::WText(this, Rect{2, 154, w - 2, 172}, WideString("Max Players (Multiplayer)"), left);
    maxPlayers_ = new halcyx::WIntBox(this, Rect{5, 172, w - 5, 190}, world ? world->header.maxPlayers : 2,
                                      halcyx::EventCallback(this, &WEditorLevelWindow::onMaxPlayers));
    // The three flag boxes share one handler, which tells them apart by the pointers stored here.
    nukeTriggers_ = check(195, &WEditorLevelWindow::onMissionFlag, "Nuke Triggers on Exit",
                          world && world->missionFlagB != 0);
    bunker_ = check(217, &WEditorLevelWindow::onMissionFlag, "Is Bunker", world && world->missionFlagC != 0);
    vehicles_ = check(239, &WEditorLevelWindow::onMissionFlag, "Allow Vehicles", world && world->missionFlagD != 0);
    int32_t y = 265;
    button(Rect{5, y, w - 5, y + 20}, &WEditorLevelWindow::onMinimap, "Minimap...");
    // Braced initialisers are evaluated left to right, so y has already grown by 24 when y + 20 is
    // read. The button tops are 265, 289, 313, 337, 361 and 385, and the speech file line starts
    // at 415. Plain function arguments would not promise this order.
    button(Rect{5, y += 24, w - 5, y + 20}, &WEditorLevelWindow::onTeams, "Team...");
    button(Rect{5, y += 24, w - 5, y + 20}, &WEditorLevelWindow::onPlayers, "Player...");
    button(Rect{5, y += 24, w - 5, y + 20}, &WEditorLevelWindow::onSpeechFile, "Speech File...");
    button(Rect{5, y += 24, w - 5, y + 20}, &WEditorLevelWindow::onSpeech, "Speech...");
    button(Rect{5, y += 24, w - 5, y + 20}, &WEditorLevelWindow::onTriggers, "Triggers...");
    speechFileLine_ = new halcyx::WText(this, Rect{5, y + 30, w - 5, y + 48}, WideString(), left);
}

WEditorLevelWindow::~WEditorLevelWindow() = default;

bool WEditorLevelWindow::isTransparent() const
{
    return true;
}

// Without a world the panel still shows, with its controls as they were. The tick boxes are set
// with notification on, so onForceStartHour and onMissionFlag may run in the middle of this
// method.
void WEditorLevelWindow::showPanel()
{
    show();
    if (!World::current)
        return;
    World& world = *World::current;
    speechFileLine_->setText(world.header.speechFile);
    // Read every flag first: a notified handler may change what the later boxes would read.
    const bool force = world.forceStartHour != 0;
    const bool nuke = world.missionFlagB != 0;
    const bool bunker = world.missionFlagC != 0;
    const bool vehicles = world.missionFlagD != 0;
    forceStartHour_->setChecked(force, true);
    nukeTriggers_->setChecked(nuke, true);
    bunker_->setChecked(bunker, true);
    vehicles_->setChecked(vehicles, true);
    startHour_->setValue(world.startHour);
    maxPlayers_->setValue(world.header.maxPlayers);
    gameType_->setSelectedIndex(world.header.gameType);
}

void WEditorLevelWindow::disarmPicks()
{
    topPick_ = false;
    bottomPick_ = false;
}

// Carries the map point to the screen and back onto the plane at kPickPlane, then moves one corner
// there. The top pick sets the second corner (x2, z2), the bottom pick the first (x1, z1). When
// both are armed the top one wins, and both are disarmed afterwards. Without an armed pick or a
// world nothing happens.
void WEditorLevelWindow::pickCameraBound(const halcyx::Integer3& mapPoint)
{
    if ((!topPick_ && !bottomPick_) || !World::current)
        return;
    halcyx::MapManager& map = World::current->map();
    const halcyx::IsoProjection& projection = map.projection();
    const halcyx::Vector3 at = projection.unprojectFloat(projection.projectUnscaled(mapPoint), kPickPlane);
    OperationChangeCameraBounds::Bounds old;
    std::copy(map.lighting.cameraBounds, map.lighting.cameraBounds + 4, old.begin());
    OperationChangeCameraBounds::Bounds next = old;
    if (topPick_) {
        next[2] = at.x;
        next[3] = at.z;
    } else {
        next[0] = at.x;
        next[1] = at.z;
    }
    // A picked corner may land beyond the other one, so each pair is sorted to keep x1 <= x2 and
    // z1 <= z2. From {10, 10, 20, 20}, a top pick at x 5, z 30 gives {10, 10, 5, 30}, which is
    // stored as {5, 10, 10, 30}.
    const OperationChangeCameraBounds::Bounds ordered{std::min(next[0], next[2]), std::min(next[1], next[3]),
                                                      std::max(next[0], next[2]), std::max(next[1], next[3])};
    if (stack_)
        stack_->execute(std::make_unique<OperationChangeCameraBounds>(old, ordered));
    disarmPicks();
}

// Only arms the pick and leaves the other one alone, so both can be armed at once.
void WEditorLevelWindow::onSetTop(const halcyx::ButtonPressEvent&)
{
    topPick_ = true;
}

void WEditorLevelWindow::onSetBottom(const halcyx::ButtonPressEvent&)
{
    bottomPick_ = true;
}

// Common end of both clock edits. Neither has an undo operation, so the stack is reset once the
// map's render data and the main window are brought up to date.
void WEditorLevelWindow::clockChanged()
{
    if (World::current)
        World::current->map().rebuildRenderData();
    if (editorMain)
        editorMain->invalidate();
    if (stack_)
        stack_->resetModified();
}

void WEditorLevelWindow::resetHistory()
{
    if (stack_)
        stack_->resetModified();
}

// Ticking the box starts the clock; unticking stores 0 and does not touch the running clock.
void WEditorLevelWindow::onForceStartHour(const halcyx::CheckBoxChangeEvent& event)
{
    if (!World::current)
        return;
    World& world = *World::current;
    world.forceStartHour = event.checked ? 1 : 0;
    if (world.forceStartHour)
        world.startClock();
    clockChanged();
}

// Limits the typed hour to the range -1 to 23 and writes the result back to the box: 30 becomes 23
// and -7 becomes -1. The clock restarts only while Force Start Hour is ticked; otherwise the hour
// is just stored.
void WEditorLevelWindow::onStartHour(const halcyx::TextChangedEvent&)
{
    if (!World::current)
        return;
    World& world = *World::current;
    const int32_t hour = std::max(std::min(startHour_->getValue(), 23), -1);
    world.startHour = hour;
    startHour_->setValue(hour);
    if (forceStartHour_->isChecked())
        world.startClock();
    clockChanged();
}

// The header still holds the old type here, because the handler stores nothing itself and leaves
// that to the operation. The old value must therefore be read before the step runs.
void WEditorLevelWindow::onGameType(const halcyx::WindowEvent&)
{
    if (!World::current || !stack_)
        return;
    stack_->execute(std::make_unique<OperationChangeGameType>(World::current->header.gameType,
                                                              gameType_->getSelectedIndex(), gameType_));
}

void WEditorLevelWindow::onMaxPlayers(const halcyx::TextChangedEvent&)
{
    if (!World::current || !stack_)
        return;
    stack_->execute(std::make_unique<OperationChangeMaxPlayers>(World::current->header.maxPlayers,
                                                                maxPlayers_->getValue(), maxPlayers_));
}

// Finds the flag by the box that sent the event and ignores any other source. A value equal to the
// stored one returns early, so the notifications from showPanel do not mark the mission changed.
void WEditorLevelWindow::onMissionFlag(const halcyx::CheckBoxChangeEvent& event)
{
    if (!World::current)
        return;
    World& world = *World::current;
    uint8_t* flag = event.source == nukeTriggers_ ? &world.missionFlagB
                    : event.source == bunker_     ? &world.missionFlagC
                    : event.source == vehicles_   ? &world.missionFlagD
                                                  : nullptr;
    if (flag == nullptr)
        return;
    const uint8_t value = event.checked ? 1 : 0;
    if (*flag == value)
        return;
    *flag = value;
    // The mission stores the flag: the history stays, and a quit asks before dropping it.
    if (stack_)
        stack_->markChanged();
}

// The dialog's result is not looked at, so the history is reset however it ends. The team, player,
// speech and trigger dialogs work the same way.
void WEditorLevelWindow::onMinimap(const halcyx::ButtonPressEvent&)
{
    auto* setup = new WMinimapSetup(dialogParent(this));
    setup->runModal();
    resetHistory();
}

void WEditorLevelWindow::onTeams(const halcyx::ButtonPressEvent&)
{
    auto* dialog = new WTeamSetup(dialogParent(this), Rect{100, 100, 500, 500});
    runTriggerDialog(*dialog);
    resetHistory();
}

void WEditorLevelWindow::onPlayers(const halcyx::ButtonPressEvent&)
{
    auto* dialog = new WPlayerSetup(dialogParent(this), Rect{100, 100, 500, 500});
    runTriggerDialog(*dialog);
    resetHistory();
}

// A cancelled dialog, or a choice that has no content path, leaves the world untouched. Without a
// main window the chosen path is stored as it came. The header, the shown line and the loader must
// all get the same path.
void WEditorLevelWindow::onSpeechFile(const halcyx::ButtonPressEvent&)
{
    if (!World::current)
        return;
    WideString chosen = World::current->header.speechFile;
    if (!halcyx::WFileDialog::askOpen(dialogParent(this), chosen, WideString("Select speech file")))
        return;
    WideString path = chosen;
    if (editorMain != nullptr && !editorMain->toContentPath(chosen, path))
        return;
    World::current->header.speechFile = path;
    speechFileLine_->setText(path);
    World::current->loadSpeechFile(path);
    resetHistory();
}

void WEditorLevelWindow::onSpeech(const halcyx::ButtonPressEvent&)
{
    auto* dialog = new WSpeechSetup(dialogParent(this));
    runTriggerDialog(*dialog);
    resetHistory();
}

// The menu works on the world's own trigger list through a pointer, so it needs a current world,
// and that world has to stay in place until the dialog returns.
void WEditorLevelWindow::onTriggers(const halcyx::ButtonPressEvent&)
{
    if (!World::current)
        return;
    auto* menu = new WTriggerMenu(dialogParent(this), Rect{50, 50, 750, 550}, &World::current->triggers);
    runTriggerDialog(*menu);
    resetHistory();
}

} // namespace kyv
