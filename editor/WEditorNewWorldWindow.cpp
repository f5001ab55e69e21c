/*
 * Builds the dialog that asks for a new level's name, size, floor height and fill tiles, and makes
 * the level on OK. Name and floor height take effect as they change, in the current World's header
 * and in the map view, while the two sizes are read only in onOk. Fill tiles travel through the
 * editor's shared placement list: the constructor resets tilePlacementLast, the tile palette loads
 * a set, and onOk tests tilePlacementLast to decide whether to fill.
 */
#include "editor/WEditorNewWorldWindow.h"

#include <algorithm>

#include "editor/EditorState.h"
#include "editor/WEditorMain.h"
#include "editor/WEditorMap.h"
#include "editor/WEditorTileWindow.h"
#include "game/world/World.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WEditBox.h"
#include "halcyx/gui/WIntBox.h"
#include "halcyx/gui/WText.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/ExitCode.h"

namespace kyv {

using halcyx::Rect;
using halcyx::WideString;

namespace {

// Whole regions in an extent, cut to the largest side first: 1000 units give 1000 / 256 = 3, and
// 6000 are cut to 5120 and give 20. There is no lower bound here; sideFor raises a 0 to one
// region.
int32_t regionsOf(int32_t extent)
{
    return std::min(extent, WEditorNewWorldWindow::kMaxRegions * WEditorNewWorldWindow::kRegionSize) /
           WEditorNewWorldWindow::kRegionSize;
}

} // namespace

WEditorNewWorldWindow::WEditorNewWorldWindow(halcyx::WWindow* parent, WEditorMap* mapView, const Rect& rect)
    : WDialog(parent, rect, WideString("New Level")), mapView_(mapView)
{
    // Drops earlier picks, so that onOk does not fill the new level with tiles picked before the
    // dialog opened.
    tilePlacementLast = 0;
    const int32_t w = width();
    halcyx::IntegerBox bounds;
    if (World::current)
        bounds = World::current->map().bounds();
    const int32_t left = halcyx::Style::AlignLeft;
    new halcyx::WText(this, Rect{5, 25, w - 5, 43}, WideString("World Name"), left);
    nameBox_ = new halcyx::WEditBox(this, Rect{5, 45, w - 5, 63}, WideString(),
                                    halcyx::EventCallback(this, &WEditorNewWorldWindow::onNameChanged));
    new halcyx::WText(this, Rect{5, 70, w - 5, 88}, WideString("Map Width (regions):"), left);
    widthBox_ = new halcyx::WIntBox(this, Rect{5, 90, w - 5, 108}, regionsOf(bounds.maximum.x - bounds.minimum.x),
                                    halcyx::EventCallback());
    new halcyx::WText(this, Rect{5, 115, w - 5, 133}, WideString("Map Height (regions):"), left);
    heightBox_ = new halcyx::WIntBox(this, Rect{5, 135, w - 5, 153}, regionsOf(bounds.maximum.z - bounds.minimum.z),
                                     halcyx::EventCallback());
    new halcyx::WText(this, Rect{5, 160, w - 5, 178}, WideString("Default Y:"), left);
    // The box shows the floor height less 128, so the view's initial 127 reads -1, the value also
    // used without a map view.
    defaultYBox_ = new halcyx::WIntBox(this, Rect{5, 180, w - 5, 198}, mapView_ ? mapView_->floorHeight - 128 : -1,
                                       halcyx::EventCallback(this, &WEditorNewWorldWindow::onDefaultYChanged));
    new halcyx::WText(this, Rect{5, 205, w - 5, 223}, WideString("Current Fill Tile Set:"), left);
    fillSetText_ = new halcyx::WText(this, Rect{5, 225, w - 5, 243}, WideString("None"), left);
    new halcyx::WButton(this, Rect{5, 250, w - 5, 270},
                        halcyx::EventCallback(this, &WEditorNewWorldWindow::onChangeFillSet),
                        WideString("Change Fill Tile Set"));
    new halcyx::WButton(this, Rect{5, 275, w - 5, 295}, halcyx::EventCallback(this, &WEditorNewWorldWindow::onNoFillSet),
                        WideString("No Fill Tile Set"));
    new halcyx::WButton(this, Rect{w - 65, height() - 25, w - 5, height() - 5},
                        halcyx::EventCallback(this, &WEditorNewWorldWindow::onOk), WideString("OK"));
}

WEditorNewWorldWindow::~WEditorNewWorldWindow() = default;

// Turns the shown value back into a height and moves it towards 127 to a whole step of 13. Typing
// 20 gives 148, which is 21 above 127, so the remainder 8 comes off and leaves 140; typing -5
// gives 123, whose remainder is -4, and leaves 127. The limits apply after the step.
int32_t WEditorNewWorldWindow::floorHeightFor(int32_t shown)
{
    int32_t h = shown + 128;
    h = h - ((h - 127) % 13);
    return std::max(std::min(h, 166), 115);
}

int32_t WEditorNewWorldWindow::sideFor(int32_t regions)
{
    // Multiplied in 64 bits so that a huge typed count cannot overflow before the limits apply: 0
    // becomes 256 and 25 becomes 5120.
    const int64_t side = static_cast<int64_t>(regions) * kRegionSize;
    return static_cast<int32_t>(std::max<int64_t>(std::min<int64_t>(side, kMaxRegions * kRegionSize), kRegionSize));
}

void WEditorNewWorldWindow::onNameChanged(const halcyx::TextChangedEvent&)
{
    if (World::current)
        World::current->header.nameKey = nameBox_->text();
}

void WEditorNewWorldWindow::onDefaultYChanged(const halcyx::TextChangedEvent&)
{
    const int32_t h = floorHeightFor(defaultYBox_->getValue());
    if (mapView_)
        mapView_->floorHeight = h;
    // Shows the height really used: a typed 20 becomes 140 and reads 12.
    defaultYBox_->setValue(h - 128);
}

void WEditorNewWorldWindow::onChangeFillSet(const halcyx::ButtonPressEvent&)
{
    WEditorTileWindow* palette = editorMain ? editorMain->tilePanel() : nullptr;
    if (palette == nullptr)
        return;
    // Set before loadTileSet, whose file dialog starts at the palette's path.
    palette->setTileSetPath(WideString("tile sets/floors/ .tse"));
    palette->loadTileSet();
    WideString name, extension;
    halcyx::splitPath(palette->tileSetPath(), nullptr, &name, &extension);
    fillSetText_->setText(halcyx::makePath(WideString(), name, extension));
}

void WEditorNewWorldWindow::onNoFillSet(const halcyx::ButtonPressEvent&)
{
    fillSetText_->setText(WideString());
    tilePlacementLast = 0;
}

void WEditorNewWorldWindow::onOk(const halcyx::ButtonPressEvent&)
{
    halcyx::IntegerBox bounds;
    if (World::current)
        bounds = World::current->map().bounds();
    // The typed name goes to the new level (the World it was typed into is replaced).
    const WideString name = nameBox_->text();
    // Only the vertical limits of the old bounds are kept; x and z start at 0.
    const halcyx::IntegerBox next{{0, bounds.minimum.y, 0},
                                  {sideFor(widthBox_->getValue()), bounds.maximum.y, sideFor(heightBox_->getValue())}};
    if (editorMain)
        editorMain->resetDocument(next);
    if (World::current)
        World::current->header.nameKey = name;
    // Comes after resetDocument, because the fill covers the bounds of the map that is current by
    // then. tilePlacementLast is the index of the last used slot, and 0 counts as no fill set.
    if (tilePlacementLast > 0 && mapView_)
        mapView_->fillLevelWithFloor();
    close(halcyx::kExitOk);
}

} // namespace kyv
