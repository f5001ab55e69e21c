/*
 * Lists the zones of the current world and lets the user edit the selected one through fields
 * below the list. An edit copies the selected record, changes the copy and hands it to the undo
 * stack as a step holding the old and new values; the step's apply writes one of them into the
 * world, redraws the map and refreshes the panel. Adding and removing zones change the world's
 * list directly, without a step of their own. The list widget's selected index is the link between
 * panel and world, so the rows must stay in the same order as the zones.
 */
#include "editor/WEditorZoneWindow.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "editor/WEditorMap.h"
#include "editor/WHeightSlider.h"
#include "game/world/World.h"
#include "halcyx/gui/ColorChangedEvent.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WCheckBox.h"
#include "halcyx/gui/WColorPickButton.h"
#include "halcyx/gui/WEditBox.h"
#include "halcyx/gui/WGroupBox.h"
#include "halcyx/gui/WIntBox.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WStdItem.h"
#include "halcyx/gui/WText.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"
#include "halcyx/undo/UndoStack.h"
#include "halcyx/window/WindowEvent.h"

namespace kyv {

using halcyx::Rect;
using halcyx::WideString;

namespace {

constexpr int32_t kZoneRowHeight = 18;
// The height of the fields below the list, measured from the bottom edge.
constexpr int32_t kZoneLowerPart = 200;

// Looked up afresh on every call, so the panel keeps no pointer to a world that may be replaced.
// Null while no world is loaded; callers check for that.
std::deque<WorldZone>* zoneList()
{
    return World::current ? &World::current->zones : nullptr;
}

} // namespace

// ---- The panel

WEditorZoneWindow::WEditorZoneWindow(halcyx::WWindow* parent, const Rect& rect, halcyx::UndoStack* undoStack,
                                     WEditorMap* mapView, WHeightSlider* heightSlider)
    : WWindow(parent, rect), undoStack_(undoStack), mapView_(mapView), heightSlider_(heightSlider)
{
    // Both buttons share this callback; onButton tells them apart by the event's source.
    const halcyx::EventCallback pressed(this, &WEditorZoneWindow::onButton);
    add_ = new halcyx::WButton(this, Rect{5, 5, 95, 25}, pressed, WideString("Add"));
    remove_ = new halcyx::WButton(this, Rect{105, 5, 195, 25}, pressed, WideString("Remove"));
    list_ = new halcyx::WListBox(this, Rect{7, 32, 193, 100});
    // The two corners take a line each where the panel is too narrow for both on one.
    cornerText_ = new halcyx::WText(this, Rect{5, 0, 195, 18}, WideString(), halcyx::Style::WrapLeft);
    cornerGroup_ = new halcyx::WGroupBox(this, Rect{5, 0, 195, 22});
    top_ = new halcyx::WCheckBox(cornerGroup_, Rect{0, 0, 90, 20}, halcyx::EventCallback(), WideString("Top"), true);
    bottom_ = new halcyx::WCheckBox(cornerGroup_, Rect{95, 0, 185, 20}, halcyx::EventCallback(),
                                    WideString("Bottom"), false);
    cornerGroup_->selectCheckBox(top_);
    heightLabel_ = new halcyx::WText(this, Rect{5, 0, 60, 18}, WideString("Height"), halcyx::Style::AlignLeft);
    heightBox_ = new halcyx::WIntBox(this, Rect{65, 0, 125, 18}, 0,
                                     halcyx::EventCallback(this, &WEditorZoneWindow::onHeight));
    nameLabel_ = new halcyx::WText(this, Rect{5, 0, 60, 18}, WideString("Name"), halcyx::Style::AlignLeft);
    nameBox_ = new halcyx::WEditBox(this, Rect{65, 0, 195, 18}, WideString(),
                                    halcyx::EventCallback(this, &WEditorZoneWindow::onName));
    colourLabel_ = new halcyx::WText(this, Rect{5, 0, 60, 18}, WideString("Color"), halcyx::Style::AlignLeft);
    colourButton_ = new halcyx::WColorPickButton(this, Rect{65, 0, 125, 18}, halcyx::ColorVector(1.0f, 1.0f, 1.0f),
                                                 halcyx::EventCallback(this, &WEditorZoneWindow::onColour),
                                                 WideString());
    soundZone_ = new halcyx::WCheckBox(this, Rect{5, 0, 195, 20},
                                       halcyx::EventCallback(this, &WEditorZoneWindow::onSoundZone),
                                       WideString("SoundZone"), false);
    // The rectangles above are mostly placeholders with a top of 0; this call gives the controls
    // their real places.
    layout();
}

WEditorZoneWindow::~WEditorZoneWindow() = default;

void WEditorZoneWindow::layout()
{
    const int32_t w = width();
    // The lower fields hang from this line. A height of 400 gives 200: the list ends at 182 and
    // the last field at 350. Below a height of 260 the line stays at 60, which keeps the list 10
    // high (32 to 42) instead of turning its rectangle inside out.
    const int32_t base = std::max(height() - kZoneLowerPart, 60);
    list_->setRect(Rect{7, 32, w - 7, base - 18});
    cornerText_->setRect(Rect{5, base - 10, w - 5, base + 26});
    cornerGroup_->setRect(Rect{5, base + 30, w - 5, base + 52});
    heightLabel_->setRect(Rect{5, base + 58, 60, base + 76});
    heightBox_->setRect(Rect{65, base + 58, 125, base + 76});
    nameLabel_->setRect(Rect{5, base + 82, 60, base + 100});
    nameBox_->setRect(Rect{65, base + 82, w - 5, base + 100});
    colourLabel_->setRect(Rect{5, base + 106, 60, base + 124});
    colourButton_->setRect(Rect{65, base + 106, 125, base + 124});
    soundZone_->setRect(Rect{5, base + 130, w - 5, base + 150});
    WWindow::layout();
}

void WEditorZoneWindow::draw(halcyx::DrawContext& context)
{
    // The frame lies two pixels outside the list on each side, so the list does not cover it.
    if (halcyx::Style* s = style()) {
        const Rect r = list_->rect();
        s->drawSunkenPanel(context, Rect{r.left - 2, r.top - 2, r.right + 2, r.bottom + 2}, false);
    }
}

int32_t WEditorZoneWindow::selectedZone() const
{
    return list_->getSelectedIndex();
}

// Null without a world, without a selection or when the index is past the end. The pointer leads
// into the world's own list, so it must not be kept across an erase; handlers copy the record
// before they change anything.
WorldZone* WEditorZoneWindow::selectedRecord() const
{
    std::deque<WorldZone>* zones = zoneList();
    const int32_t index = selectedZone();
    if (zones == nullptr || index < 0 || index >= static_cast<int32_t>(zones->size()))
        return nullptr;
    return &(*zones)[static_cast<size_t>(index)];
}

void WEditorZoneWindow::selectZone(int32_t index)
{
    list_->selectIndex(index, true);
    refresh();
}

// Rebuilds all rows and then fills the fields from the selected zone. It must run after every
// change to the zone list, or the row indices no longer match the zones. Without zones it stops
// after emptying the list, and the fields keep what they last showed.
void WEditorZoneWindow::refresh()
{
    std::deque<WorldZone>* zones = zoneList();
    // Read before setItems replaces the rows, so that the selection can be put back afterwards.
    const int32_t remembered = list_->getSelectedIndex();
    std::vector<halcyx::WListItem*> rows;
    if (zones != nullptr)
        for (const WorldZone& zone : *zones)
            rows.push_back(new halcyx::WStdItem(halcyx::Point{0, kZoneRowHeight}, nullptr, zone.name,
                                                halcyx::EventCallback(this, &WEditorZoneWindow::onRowSelected),
                                                halcyx::EventCallback(this, &WEditorZoneWindow::onRowActivated)));
    list_->setItems(rows);
    const int32_t count = static_cast<int32_t>(rows.size());
    if (count == 0)
        return;
    // Keeps the old position where it still exists. After the last of three zones (index 2) is
    // removed, two rows remain and index 1 is selected; with nothing selected before, the first
    // row is taken.
    list_->selectIndex(remembered < 0 ? 0 : std::min(remembered, count - 1), false);
    const WorldZone& zone = (*zones)[static_cast<size_t>(list_->getSelectedIndex())];
    // While this is set, the field handlers return at once. Otherwise a change event raised by
    // filling a field would be recorded as an edit by the user.
    showing_ = true;
    // The height is in world units, while the corner text below counts quarter units.
    heightBox_->setValue(halcyx::toIntChecked(zone.maximum.y - zone.minimum.y));
    nameBox_->setText(zone.name);
    colourButton_->setColor(zone.colour);
    soundZone_->setChecked(zone.soundZone != 0, false);
    // Room for six 32-bit numbers of up to 11 characters, 9 characters of punctuation and the
    // terminator, 76 in all.
    char text[96];
    // Corners are shown in quarter units, with one added to the maximum so that the difference
    // counts both end cells. An x range of 1.0 to 2.5 shows 4 and 11, which is 7 cells: 4 to 10.
    std::snprintf(text, sizeof text, "[%d,%d,%d] [%d,%d,%d]", halcyx::toIntChecked(zone.maximum.x * 4.0f) + 1,
                  halcyx::toIntChecked(zone.maximum.y * 4.0f) + 1, halcyx::toIntChecked(zone.maximum.z * 4.0f) + 1,
                  halcyx::toIntChecked(zone.minimum.x * 4.0f), halcyx::toIntChecked(zone.minimum.y * 4.0f),
                  halcyx::toIntChecked(zone.minimum.z * 4.0f));
    cornerText_->setText(WideString(text));
    showing_ = false;
}

void WEditorZoneWindow::addZone()
{
    std::deque<WorldZone>* zones = zoneList();
    if (zones == nullptr)
        return;
    zones->push_back(WorldZone());
    // The new row must exist before it can be selected by index; the second refresh then loads the
    // new zone's values into the fields.
    refresh();
    list_->selectIndex(static_cast<int32_t>(zones->size()) - 1, true);
    refresh();
    if (mapView_)
        mapView_->invalidate();
    // Adding and removing shift the indices that recorded zone changes name.
    undoStack_->resetModified();
}

void WEditorZoneWindow::removeZone()
{
    if (selectedRecord() == nullptr)
        return;
    // The check above also guarantees that there is a world and that the index is in range, which
    // both the dereference and the erase rely on.
    zoneList()->erase(zoneList()->begin() + selectedZone());
    refresh();
    if (mapView_)
        mapView_->invalidate();
    undoStack_->resetModified();
}

// Leaves the record itself alone and passes ownership of a new step to the undo stack. The old
// values are read from the live record here, so callers must change a copy: a record altered in
// place would give a step whose old and new values are equal.
void WEditorZoneWindow::edit(const WorldZone& changed)
{
    const WorldZone* selected = selectedRecord();
    if (selected == nullptr)
        return;
    undoStack_->execute(std::make_unique<OperationEditZone>(this, selectedZone(), changed, *selected));
}

void WEditorZoneWindow::setCornerFromMap(const halcyx::Integer3& point)
{
    const WorldZone* selected = selectedRecord();
    if (selected == nullptr)
        return;
    WorldZone zone = *selected;
    // Map points count quarter units, so point 10 becomes 2.5 in world units.
    const halcyx::Vector3 corner(static_cast<float>(point.x) * 0.25f, static_cast<float>(point.y) * 0.25f,
                                 static_cast<float>(point.z) * 0.25f);
    // The picked corner replaces the chosen one whole, and the ordering below may then swap single
    // axes. With x from 1.0 to 4.0, a top corner at 0.5 gives a range of 0.5 to 1.0; the old
    // maximum is gone.
    if (top_->isChecked())
        zone.maximum = corner;
    else
        zone.minimum = corner;
    // Each axis ordered on its own, so the minimum never lies above the maximum.
    if (zone.minimum.x > zone.maximum.x)
        std::swap(zone.minimum.x, zone.maximum.x);
    if (zone.minimum.y > zone.maximum.y)
        std::swap(zone.minimum.y, zone.maximum.y);
    if (zone.minimum.z > zone.maximum.z)
        std::swap(zone.minimum.z, zone.maximum.z);
    edit(zone);
}

void WEditorZoneWindow::goToZone()
{
    const WorldZone* selected = selectedRecord();
    if (selected == nullptr)
        return;
    const WorldZone& zone = *selected;
    // The slider takes quarter units and the map view world units: a minimum y of 1.5 sets the
    // slider to 6. Either of the two may be absent.
    if (heightSlider_)
        heightSlider_->setHeight(halcyx::toIntChecked(zone.minimum.y * 4.0f));
    if (mapView_)
        mapView_->centerOn(zone.minimum);
}

void WEditorZoneWindow::onButton(const halcyx::ButtonPressEvent& event)
{
    if (event.source == add_)
        addZone();
    else if (event.source == remove_)
        removeZone();
}

void WEditorZoneWindow::onRowSelected(const halcyx::WindowEvent&)
{
    refresh();
}

void WEditorZoneWindow::onRowActivated(const halcyx::WindowEvent&)
{
    goToZone();
}

void WEditorZoneWindow::onHeight(const halcyx::TextChangedEvent& event)
{
    const WorldZone* selected = selectedRecord();
    if (showing_ || selected == nullptr)
        return;
    WorldZone zone = *selected;
    // The bottom stays put and the top moves: a minimum y of 1.5 and an entered 3 give a maximum y
    // of 4.5.
    zone.maximum.y = zone.minimum.y + static_cast<float>(event.intValue);
    edit(zone);
}

void WEditorZoneWindow::onName(const halcyx::TextChangedEvent&)
{
    const WorldZone* selected = selectedRecord();
    if (showing_ || selected == nullptr)
        return;
    WorldZone zone = *selected;
    zone.name = nameBox_->text();
    edit(zone);
}

void WEditorZoneWindow::onColour(const halcyx::ColorChangedEvent& event)
{
    const WorldZone* selected = selectedRecord();
    if (showing_ || selected == nullptr)
        return;
    WorldZone zone = *selected;
    zone.colour = event.color;
    edit(zone);
}

void WEditorZoneWindow::onSoundZone(const halcyx::CheckBoxChangeEvent& event)
{
    const WorldZone* selected = selectedRecord();
    if (showing_ || selected == nullptr)
        return;
    WorldZone zone = *selected;
    zone.soundZone = event.checked ? 1 : 0;
    edit(zone);
}

// ---- The undo step

OperationEditZone::OperationEditZone(WEditorZoneWindow* panel, int32_t index, const WorldZone& newZone,
                                     const WorldZone& oldZone)
    : panel_(panel), index_(index), newZone_(newZone), oldZone_(oldZone)
{
}

WideString OperationEditZone::description() const
{
    return WideString("Zone Change");
}

int32_t OperationEditZone::sizeInBytes() const
{
    // A fixed size, so longer zone names do not raise the figure.
    return static_cast<int32_t>(sizeof(*this));
}

void OperationEditZone::redo()
{
    apply(newZone_);
}

void OperationEditZone::undo()
{
    apply(oldZone_);
}

// Shared by redo and undo, which differ only in the values they pass. The zone is found by its
// index at the time of the call, and the step does nothing if there is no world or the index is
// past the end. Fields are copied one by one, so a field added to WorldZone needs a line here
// before edits can reach it.
void OperationEditZone::apply(const WorldZone& zone)
{
    std::deque<WorldZone>* zones = zoneList();
    if (zones == nullptr || index_ < 0 || index_ >= static_cast<int32_t>(zones->size()))
        return;
    WorldZone& target = (*zones)[static_cast<size_t>(index_)];
    target.minimum = zone.minimum;
    target.maximum = zone.maximum;
    target.colour = zone.colour;
    target.name = zone.name;
    target.soundZone = zone.soundZone;
    target.inside = zone.inside;
    if (panel_ != nullptr) {
        if (panel_->mapView())
            panel_->mapView()->invalidate();
        // Brings the row's name and the fields up to date after undo and redo as well. The panel
        // keeps its own selection, which may be a different zone from the one just changed.
        panel_->refresh();
    }
}

} // namespace kyv
