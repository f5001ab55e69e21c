/*
 * Edits the picture and the objective markers of the current world's mission, writing straight
 * into World::current. The selection is an index, which current() turns into an objective or null
 * at each use, so the handlers cope with no world and no selection. Adding, removing, selecting or
 * changing an objective ends in refreshControls(), which copies the selected one into the
 * controls; setting a list there can in turn run its change handler. Dragging a marker only moves
 * it and redraws. Objectives of kind 1 also carry an order number, which pushToBack() and
 * changeType() keep in step with the others.
 */
#include "editor/WMinimapSetup.h"

#include <algorithm>

#include "common/ContentPath.h"
#include "editor/EditorState.h"
#include "game/gui/ingame/WKadlet.h"
#include "game/world/MinimapObjective.h"
#include "game/world/World.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/font/Font.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WFileDialog.h"
#include "halcyx/gui/WMessageBox.h"
#include "halcyx/gui/WPullDownList.h"
#include "halcyx/gui/WText.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/image/Palette.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/ExitCode.h"

namespace kyv {

using halcyx::ColorVector;
using halcyx::Point;
using halcyx::Rect;
using halcyx::WideString;

namespace {

// Two images a size, plain then selected: draw() takes entry size * 2, plus 1 when selected, so a
// selected marker of size 1 uses entry 3.
constexpr const char* kMarkerNames[6] = {"gui/misc/pmap/small",   "gui/misc/pmap/smalls", "gui/misc/pmap/medium",
                                         "gui/misc/pmap/mediums", "gui/misc/pmap/large",  "gui/misc/pmap/larges"};
// Indexed by the button constants, so the order must follow them; the constructor makes the first
// three in a loop and the other two by constant.
constexpr const char* kButtonCaptions[5] = {"Change Image...", "Add Objective", "Remove Objective", "Push To Back",
                                            "Ok"};
constexpr const char* kLabelCaptions[3] = {"Text Key:", "Radius:", "Type:"};
// Info blue, objective red, start position green.
const ColorVector kTypeColours[3] = {ColorVector{0.0f, 0.0f, 1.0f}, ColorVector{1.0f, 0.0f, 0.0f},
                                     ColorVector{0.0f, 1.0f, 0.0f}};
constexpr Rect kArea{WMinimapSetup::AreaLeft, WMinimapSetup::AreaTop, WMinimapSetup::AreaLeft + WMinimapSetup::MaxWidth,
                     WMinimapSetup::AreaTop + WMinimapSetup::MaxHeight};
constexpr Rect kTextListRect{30, 380, 540, 580};
const halcyx::Color32 kOutline{120, 120, 120, 255};

std::vector<MinimapObjective>& objectives()
{
    // Needs a world: callers test World::current or current() first.
    return World::current->objectives;
}

WideString missionText(const WideString& key)
{
    return World::current ? World::current->speechText.get(key) : WideString();
}

// Type 1 objectives numbered above the number move down one place.
void closeNumberGap(std::vector<MinimapObjective>& list, int32_t number)
{
    // Closing 2 in 1, 2, 3, 4 turns 3 and 4 into 2 and 3. The test is strict, so an objective that
    // still holds the number itself keeps it, and the caller deals with that one.
    for (MinimapObjective& o : list)
        if (o.kind == 1 && o.order > number)
            --o.order;
}

int32_t objectiveCount(const std::vector<MinimapObjective>& list)
{
    return static_cast<int32_t>(std::count_if(list.begin(), list.end(), [](const MinimapObjective& o) {
        return o.kind == 1;
    }));
}

} // namespace

WMinimapSetup::WMinimapSetup(halcyx::WWindow* parent) : WWindow(parent, Rect{0, 0, 800, 600})
{
    for (int32_t i = 0; i < 6; ++i)
        markers_[i] = halcyx::imageProxyCache.getProxy(WideString(kMarkerNames[i]), 0);

    const halcyx::EventCallback pressed(this, &WMinimapSetup::onButton);
    constexpr int32_t left = 560;
    constexpr int32_t right = 780;
    int32_t y = 30;
    for (int32_t i = 0; i < 3; ++i) {
        buttons_[i] = new halcyx::WButton(this, Rect{left, y, right, y + 20}, pressed, WideString(kButtonCaptions[i]));
        y += 25;
    }
    y += 10;
    // In the order of kLabelCaptions and lists_: 0 is the key, 1 the radius, 2 the type.
    const halcyx::EventCallback handlers[3] = {halcyx::EventCallback(this, &WMinimapSetup::onKeyChanged),
                                               halcyx::EventCallback(this, &WMinimapSetup::onRadiusChanged),
                                               halcyx::EventCallback(this, &WMinimapSetup::onTypeChanged)};
    for (int32_t i = 0; i < 3; ++i) {
        labels_[i] = new halcyx::WText(this, Rect{left, y, right, y + 18}, WideString(kLabelCaptions[i]),
                                       halcyx::Style::AlignLeft);
        lists_[i] = new halcyx::WPullDownList(this, Rect{left, y + 18, right, y + 38}, handlers[i]);
        // A caption of 18, a list of 20 and a gap of 7: the groups start at y 115, 160 and 205,
        // and the next button at 250.
        y += 45;
    }
    std::vector<WideString> keys;
    // The keys are read once, here, so texts added later do not show up in the list of an open
    // window.
    if (World::current)
        World::current->speechText.getKeys(keys);
    lists_[0]->setEntries(keys);
    lists_[1]->setEntries({WideString("Small"), WideString("Medium"), WideString("Large")});
    lists_[2]->setEntries({WideString("Info"), WideString("Objective"), WideString("Start Pos")});
    buttons_[PushToBackButton] = new halcyx::WButton(this, Rect{left, y, right, y + 20}, pressed,
                                                     WideString(kButtonCaptions[PushToBackButton]));
    buttons_[OkButton] = new halcyx::WButton(this, Rect{left, 560, right, 580}, pressed,
                                             WideString(kButtonCaptions[OkButton]));
    halcyx::Style* s = style();
    textList_ = new halcyx::WTextList(this, kTextListRect, s != nullptr ? s->normalFont() : nullptr);
    // Comes last because it uses the labels, lists, buttons and text list made above.
    refreshControls();
}

WMinimapSetup::~WMinimapSetup() = default;

// Null without a world or when selected_ is out of range, -1 included. The pointer leads into the
// world's vector, so adding or removing an objective invalidates it; ask again afterwards.
MinimapObjective* WMinimapSetup::current() const
{
    if (!World::current || selected_ < 0 || static_cast<size_t>(selected_) >= objectives().size())
        return nullptr;
    return &objectives()[static_cast<size_t>(selected_)];
}

void WMinimapSetup::refreshControls()
{
    if (const MinimapObjective* o = current()) {
        // Copies, because setting a list below can run its handler, which writes to the objective
        // and calls this method again.
        const WideString key = o->key;
        const int32_t size = o->size;
        const int32_t kind = o->kind;
        // A key missing from the list shows the first one and raises the change: the objective takes it.
        lists_[0]->setSelectedText(key);
        lists_[1]->setSelectedIndex(size);
        lists_[2]->setSelectedIndex(kind);
        for (int32_t i = 0; i < 3; ++i) {
            labels_[i]->show();
            lists_[i]->show();
        }
        // Only kind 1 has a place in the order to push back.
        buttons_[PushToBackButton]->setVisible(kind == 1);
        textList_->setText(missionText(key));
    } else {
        for (int32_t i = 0; i < 3; ++i) {
            labels_[i]->hide();
            lists_[i]->hide();
        }
        buttons_[PushToBackButton]->hide();
        textList_->setText(WideString());
    }
    invalidate();
}

void WMinimapSetup::onButton(const halcyx::ButtonPressEvent& event)
{
    if (event.source == buttons_[ChangeImageButton])
        changeImage();
    else if (event.source == buttons_[AddButton])
        addObjective();
    else if (event.source == buttons_[RemoveButton])
        removeObjective();
    else if (event.source == buttons_[PushToBackButton])
        pushToBack();
    else if (event.source == buttons_[OkButton])
        requestClose(halcyx::kExitOk);
}

void WMinimapSetup::changeImage()
{
    if (!World::current)
        return;
    WideString chosen(".zar");
    if (!halcyx::WFileDialog::askOpen(this, chosen, WideString("Open")))
        return;
    WideString path;
    if (!contentPathOfChoice(this, chosen, path))
        return;
    MissionHeader& header = World::current->header;
    // Dropped only after the dialog and the path check have succeeded, so cancelling keeps the old
    // picture; from here on a failure leaves none.
    header.picture.reset();
    // A file that does not read as an image leaves the mission without a picture.
    if (halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(path, halcyx::openRead)) {
        halcyx::BIStream in(file.get(), true);
        file.reset();
        const halcyx::RefPtr<halcyx::Image> image = halcyx::imageFormatManager.readImageZAR(in, 0);
        // The cast gives null both for no image and for an image of another class.
        header.picture = halcyx::RefPtr<halcyx::ImageZAR>(dynamic_cast<halcyx::ImageZAR*>(image.get()));
    }
    if (header.picture && (header.picture->width() > MaxWidth || header.picture->height() > MaxHeight)) {
        header.picture.reset();
        WideString message;
        message.format("Image must be <= %d x %d", MaxWidth, MaxHeight);
        halcyx::WMessageBox::showError(this, message);
    }
    refreshControls();
}

void WMinimapSetup::addObjective()
{
    if (!World::current)
        return;
    MinimapObjective o;
    // Positions count from the top left corner of the picture area. The new marker is a medium
    // Info one, and its order has no use until changeType() makes it kind 1.
    o.x = 30;
    o.y = 30;
    o.size = 1;
    o.kind = 0;
    o.order = 0;
    objectives().push_back(o);
    selected_ = static_cast<int32_t>(objectives().size()) - 1;
    refreshControls();
}

void WMinimapSetup::removeObjective()
{
    if (current() == nullptr)
        return;
    objectives().erase(objectives().begin() + selected_);
    // The index stays and now names the following objective; if the last one was erased it steps
    // back, and an emptied list gives -1, no selection.
    selected_ = std::min(selected_, static_cast<int32_t>(objectives().size()) - 1);
    refreshControls();
}

void WMinimapSetup::pushToBack()
{
    MinimapObjective* o = current();
    if (o == nullptr)
        return;
    const int32_t count = objectiveCount(objectives());
    const int32_t number = o->order;
    // Must run before the new number is set. With 1, 2, 3 and the first pushed back, 2 and 3
    // become 1 and 2, and o then takes 3; set earlier, o would itself be moved down to 2.
    closeNumberGap(objectives(), number);
    o->order = count;
    refreshControls();
}

void WMinimapSetup::onKeyChanged(const halcyx::WindowEvent&)
{
    if (MinimapObjective* o = current()) {
        o->key = lists_[0]->getSelectedText();
        refreshControls();
    }
}

void WMinimapSetup::onRadiusChanged(const halcyx::WindowEvent&)
{
    if (MinimapObjective* o = current()) {
        o->size = std::max(lists_[1]->getSelectedIndex(), 0);
        refreshControls();
    }
}

void WMinimapSetup::onTypeChanged(const halcyx::WindowEvent&)
{
    changeType(std::max(lists_[2]->getSelectedIndex(), 0));
}

void WMinimapSetup::changeType(int32_t kind)
{
    MinimapObjective* o = current();
    if (o == nullptr)
        return;
    const int32_t before = o->kind;
    // Set before both branches, which rely on it: an objective leaving kind 1 is already out of
    // the renumbering, and one entering it is already in the count. If 2 leaves 1, 2, 3, the old 3
    // becomes 2; on its return it gets 3, the last place.
    o->kind = kind;
    if (before == 1 && kind != 1)
        closeNumberGap(objectives(), o->order);
    else if (before != 1 && kind == 1)
        o->order = objectiveCount(objectives());
    refreshControls();
}

int32_t WMinimapSetup::objectiveAt(const std::vector<MinimapObjective>& list, const Point& point)
{
    for (size_t i = 0; i < list.size(); ++i) {
        // In 64 bits, as the squares of large distances could overflow 32. A point exactly on the
        // rim is a miss, and where markers overlap the first in the list wins.
        const int64_t dx = int64_t{AreaLeft} + list[i].x - point.x;
        const int64_t dy = int64_t{AreaTop} + list[i].y - point.y;
        const int64_t r = WKadlet::markerRadius(list[i].size);
        if (dx * dx + dy * dy < r * r)
            return static_cast<int32_t>(i);
    }
    return -1;
}

WideString WMinimapSetup::labelOf(const MinimapObjective& objective, bool selected)
{
    WideString label;
    // Only the selected marker shows its title. An unselected one that is not kind 1 gets an empty
    // label, which draw() skips.
    if (selected)
        label = missionText(WideString("title_") + objective.key);
    if (objective.kind == 1) {
        WideString number;
        number.format(" [%d]", objective.order);
        label = label + number;
    }
    return label;
}

uint8_t WMinimapSetup::onMousePress(const Point& point, uint8_t, halcyx::KeyModifiers)
{
    if (!World::current || !kArea.contains(point))
        return 1;
    const int32_t hit = objectiveAt(objectives(), point);
    // A press that hits no marker keeps the selection.
    if (hit < 0)
        return 1;
    selected_ = hit;
    const MinimapObjective& o = objectives()[static_cast<size_t>(hit)];
    // The way from the pointer to the marker's centre: pressed 3 pixels to the right of it, x is
    // -3, and a pointer moved to 150 puts the centre at 147. Without it the marker would jump to
    // the pointer.
    grab_ = Point{AreaLeft + o.x - point.x, AreaTop + o.y - point.y};
    dragging_ = 1;
    captureMouse();
    refreshControls();
    return 1;
}

uint8_t WMinimapSetup::onMouseMove(const Point& point, halcyx::KeyModifiers)
{
    MinimapObjective* o = current();
    // If the capture is lost, the marker stops following even though no release has come.
    if (dragging_ == 0 || !hasCapture() || o == nullptr)
        return 1;
    // Limits the centre only, so a marker at the border may stick out of the area.
    o->x = std::clamp(point.x + grab_.x - AreaLeft, 0, MaxWidth);
    o->y = std::clamp(point.y + grab_.y - AreaTop, 0, MaxHeight);
    invalidate();
    return 1;
}

uint8_t WMinimapSetup::onMouseRelease(const Point&, uint8_t, halcyx::KeyModifiers)
{
    dragging_ = 0;
    releaseMouse();
    return 1;
}

void WMinimapSetup::draw(halcyx::DrawContext& context)
{
    halcyx::Style* s = style();
    if (s != nullptr)
        s->fillArea(context, Rect{0, 0, width(), height()}, s->color(halcyx::Style::WindowFillColor), true);
    const Rect list = textList_->rect();
    context.rect(Rect{list.left - 2, list.top - 1, list.right + 2, list.bottom + 1}, kOutline, false);
    context.rect(Rect{28, 28, 542, 362}, kOutline, false);
    if (!World::current)
        return;
    const World& world = *World::current;
    if (world.header.picture) {
        const Rect part{0, 0, std::min(world.header.picture->width(), MaxWidth),
                        std::min(world.header.picture->height(), MaxHeight)};
        context.drawImage(*world.header.picture, Point{AreaLeft, AreaTop}, &part);
    }
    halcyx::Font* font = s != nullptr ? s->normalFont() : nullptr;
    for (size_t i = 0; i < world.objectives.size(); ++i) {
        const MinimapObjective& o = world.objectives[i];
        const bool chosen = static_cast<int32_t>(i) == selected_;
        const int32_t r = WKadlet::markerRadius(o.size);
        const Rect marker{AreaLeft + o.x - r, AreaTop + o.y - r, AreaLeft + o.x + r, AreaTop + o.y + r};
        // The clamp keeps a size outside 0 to 2 from reading past the six images.
        halcyx::Image* image = markers_[std::clamp(o.size, 0, 2) * 2 + (chosen ? 1 : 0)].get();
        if (image != nullptr) {
            // Markers of one size and state share an image, so the tint must be set again before
            // each is drawn.
            if (halcyx::Palette* p = image->palette())
                p->setModulation(kTypeColours[std::clamp(o.kind, 0, 2)]);
            context.drawImage(*image, Point{marker.left, marker.top});
        }
        const WideString label = labelOf(o, chosen);
        if (label.isEmpty() || font == nullptr)
            continue;
        const int32_t w = font->measureString(label).width;
        const int32_t h = font->getHeight();
        int32_t x = AreaLeft + o.x - w / 2;
        // Right edge first, left edge second: a label wider than the area then starts at its left
        // edge and runs over on the right.
        if (x + w > kArea.right)
            x = kArea.right - w;
        x = std::max(x, static_cast<int32_t>(kArea.left));
        s->drawText(context, font, ColorVector{1.0f, 1.0f, 1.0f}, Rect{x, marker.top - h, x + w, marker.top}, label,
                    halcyx::Style::AlignLeft, false);
    }
}

} // namespace kyv
