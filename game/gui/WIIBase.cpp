/*
 * Runs an item row: its icon, count and tooltip, its clicks and the dragging of its item. setItem
 * only marks the row; onUpdate then calls refresh, which builds the texts. A left press takes the
 * capture and shows a drag image, trackDrag starts the drag proper once the pointer has moved far
 * enough, and the release goes on to endDrag, which fires the drop callback. itemDragPending is
 * shared by all rows, so a path that ends a drag has to clear it.
 */
#include "game/gui/WIIBase.h"

#include <algorithm>
#include <string>

#include "common/GameCursors.h"
#include "common/Language.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityWorld.h"
#include "game/gui/IIDragDropEvent.h"
#include "game/gui/IIMouseEvent.h"
#include "halcyx/gui/FormattedText.h"
#include "halcyx/gui/WidgetSound.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/render/Render.h"
#include "halcyx/render/RenderInfo.h"
#include "halcyx/sprite/Sprite.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/WWindowManager.h"

namespace kyv {

using namespace halcyx;

bool itemDragPending = false;

namespace {

WideString formatCount(const char* format, int32_t count)
{
    // The first argument is a prefix, not a printf pattern: "x " and 3 give "x 3".
    std::string text(format);
    text += std::to_string(count);
    return WideString(text.c_str());
}

// Draws the first frame of the item's icon sequence with its left edge at x
// and its vertical extent centred in a row of the height.
void drawItemIcon(DrawContext& context, Entity& entity, bool small, const Point& offset, int32_t rowHeight,
                  const ColorVector& tint)
{
    EntityWorld* world = EntityWorld::current();
    if (world == nullptr)
        return;
    MapManager& map = world->entityMap();
    Render* render = map.render();
    const uint16_t index = entity.spriteIndex();
    if (render == nullptr || index == 0 || index >= map.spriteCount())
        return;
    Sprite* sprite = map.sprite(index);
    if (sprite == nullptr)
        return;
    const int32_t sequence = sprite->findSequence(WideString(small ? "guismall" : "guibig"));
    if (sequence < 0)
        return;
    const int32_t animation = sprite->getSequenceAnimation(sequence);
    const int32_t frame = sprite->getFrame(sequence, 0);
    SpriteAnimation* frames = animation >= 0 ? sprite->getAnimation(animation) : nullptr;
    const SpriteCell* cell = frames != nullptr && frame >= 0 ? frames->cell(static_cast<uint32_t>(frame), 0) : nullptr;
    if (cell == nullptr)
        return;
    const Rect& extent = cell->extent;
    // info holds pointers to the tints and lights, so both locals must stay in scope until the
    // draw call.
    SpriteTints tints = entity.tints;
    CornerLights lights{tint, tint, tint, tint};
    SpriteRenderInfo info;
    info.sprite = index;
    info.animation = static_cast<uint16_t>(animation);
    info.frame = static_cast<uint16_t>(frame);
    info.tints = &tints;
    info.lights = &lights;
    // The render places the frame by its extent's top-left corner.
    info.x = offset.x - extent.left;
    // For a row 40 high and an extent from -10 to 20, y is the offset plus 5 + 10 = 15, so the
    // frame covers 5 to 35 and leaves 5 at each end.
    info.y = offset.y + (rowHeight + extent.top - extent.bottom) / 2 - extent.top;
    render->drawSpriteTinted(context, info);
}

} // namespace

// The base gets empty callbacks, so the row reports through its own two. Without a parent it stays
// unattached, which is how showDragImage makes its image.
WIIBase::WIIBase(WWindow* parent, const Rect& rect, const EventCallback& mouseCallback,
                 const EventCallback& dropCallback)
    : WListItem(Point{rect.width(), rect.height()}, EventCallback(), EventCallback()),
      mouseCallback_(mouseCallback),
      dropCallback_(dropCallback)
{
    if (parent != nullptr) {
        parent->addChild(this);
        moveTo(Point{rect.left, rect.top});
        setSize(Point{rect.width(), rect.height()});
    }
}

WIIBase::~WIIBase()
{
    // A row deleted while its drag is pending leaves no drag behind.
    if (dragImageShown_ || hasCapture())
        itemDragPending = false;
}

void WIIBase::setItem(EntityHandle item)
{
    // The same handle returns early, so a changed quantity of the same item does not mark the row
    // here.
    if (item == item_)
        return;
    item_ = item;
    count_ = 0;
    dirty_ = true;
}

void WIIBase::refresh()
{
    Entity* entity = item_.get(); // a stale handle becomes null and answers the null entity
    // A quantity of 5 with an NL count of 2 gives 3; an NL count above the quantity gives 0, not a
    // negative number.
    count_ = std::max(0, entity->getQuantity() - entity->getNLCount());
    const EntityWorld* world = EntityWorld::current();
    // Names may come from peers' characters: they are shown as they stand, never as markup.
    const WideString name = FormattedText::escape(language.getEntityName(
        entity->getCustomName(), entity->getDisplayName(), entity->isActor(), world ? world->missionText() : nullptr));
    const bool showCount = count_ > 1 && !noCount_;
    displayName_ = name;
    // These tags are added after the name is escaped, so they act as markup while tags inside the
    // name do not.
    if (showCount)
        displayName_ += WideString(" <Cw>x") + formatCount("", count_) + WideString("<C->");
    setToolTip(displayName_ + toolTipSuffix_);
    countText_ = showCount ? formatCount("x ", count_) : WideString();
    invalidate();
}

void WIIBase::onUpdate()
{
    if (dirty_) {
        dirty_ = false;
        refresh();
    }
    WListItem::onUpdate();
}

void WIIBase::draw(DrawContext& context)
{
    // The icon is looked up from the entity at each draw, while countText_ is only as new as the
    // last refresh.
    if (item_.isValid())
        drawItemIcon(context, *item_.get(), smallIcons_, iconOffset_, height(), tint_);
    Style* s = style();
    if (countText_.isEmpty() || s == nullptr)
        return;
    const Rect area = smallIcons_ ? Rect{0, 25, width(), 37} : Rect{0, 62, width(), 74};
    s->drawText(context, s->consoleFont(), ColorVector{1.0f, 1.0f, 1.0f}, area, countText_, Style::AlignRight, false);
}

bool WIIBase::isTransparent() const
{
    return true;
}

WideString WIIBase::getToolTip()
{
    return toolTip();
}

void WIIBase::playPressSound() const
{
    if (!pressSound_.isEmpty())
        playWidgetSound(pressSound_);
}

void WIIBase::fireMouse(uint8_t button, bool isDouble, KeyModifiers modifiers)
{
    mouseCallback_.fire(IIMouseEvent(this, button, isDouble, modifiers));
}

uint8_t WIIBase::onMousePress(const Point& point, uint8_t button, KeyModifiers modifiers)
{
    if (button != 1 && button != 2)
        return 1;
    if (hasCapture() && button == 2) {
        // The right button cancels a pending drag; the capture waits for a release.
        showDragImage(false);
        itemDragPending = false;
        if (dragStarted_) {
            dragStarted_ = false;
            setCursor(nullptr);
        }
        return 1;
    }
    playPressSound();
    select();
    fireMouse(button, false, modifiers);
    if (!dragDisabled_ && button == 1) {
        // Set before showDragImage, which places the image by this point; trackDrag measures from
        // it as well.
        pressPoint_ = point;
        captureMouse();
        itemDragPending = true;
        showDragImage(true);
    }
    return 1;
}

bool WIIBase::trackDrag(const Point& point)
{
    if (dragDisabled_ || dragStarted_ || !hasCapture())
        return false;
    // Widened before subtracting, so the differences and their squares are not held to 32 bits. A
    // move of exactly kDragThreshold does not yet start the drag.
    const int64_t dx = static_cast<int64_t>(point.x) - pressPoint_.x;
    const int64_t dy = static_cast<int64_t>(point.y) - pressPoint_.y;
    if (dx * dx + dy * dy <= static_cast<int64_t>(kDragThreshold) * kDragThreshold)
        return false;
    setCursor(gameCursors.hand.get());
    dragStarted_ = true;
    return true;
}

uint8_t WIIBase::onMouseMove(const Point& point, KeyModifiers modifiers)
{
    trackDrag(point);
    return WListItem::onMouseMove(point, modifiers);
}

void WIIBase::endDrag(const Point& point)
{
    dragStarted_ = false;
    setCursor(nullptr);
    WWindowManager* root = manager();
    if (root == nullptr)
        return;
    const Point screen = getScreenPosition();
    const Point at{screen.x + point.x, screen.y + point.y};
    if (!root->hitTest(at))
        return; // released outside the window tree
    // The target is the innermost window and may be a mere part of a row; the event searches its
    // parents for the hand.
    if (WWindow* target = root->deepestChildAt(at))
        dropCallback_.fire(IIDragDropEvent(this, target, point));
}

uint8_t WIIBase::onMouseRelease(const Point& point, uint8_t, KeyModifiers)
{
    itemDragPending = false;
    if (hasCapture()) {
        // The capture and the image go before endDrag, so a drop handler finds the drag already
        // over. Without dragStarted_ the press was a plain click and fires no drop.
        releaseMouse();
        showDragImage(false);
        if (dragStarted_)
            endDrag(point);
    }
    return 1;
}

uint8_t WIIBase::onMouseDouble(const Point&, uint8_t button, KeyModifiers modifiers)
{
    // Passes on whichever button was used, with no sound, selection or drag of its own.
    fireMouse(button, true, modifiers);
    return 1;
}

uint8_t WIIBase::onMouseWheel(const Point&, float, KeyModifiers)
{
    // The flag is shared, so this answers 1 on any row while some row's drag is pending.
    return itemDragPending ? 1 : 0;
}

void WIIBase::onClose()
{
    // Only a row showing its image clears the shared flag, so closing another row leaves a drag in
    // progress alone.
    if (dragImageShown_) {
        itemDragPending = false;
        showDragImage(false);
    }
    WListItem::onClose();
}

WIIBase* WIIBase::dragImage() const
{
    return static_cast<WIIBase*>(dragImage_.get());
}

void WIIBase::showDragImage(bool show)
{
    WWindowManager* root = manager();
    if (!show) {
        // Only this row's own image is taken down, never another row's.
        if (root != nullptr && dragImage() != nullptr && root->dragWindow() == dragImage())
            root->setDragWindow(nullptr, Point{0, 0});
        dragImage_ = WindowWatch();
        dragImageShown_ = false;
        return;
    }
    if (root == nullptr)
        return;
    auto* image = new WIIBase(nullptr, Rect{0, 0, kDragImageWidth, kDragImageHeight}, EventCallback(), EventCallback());
    image->setItem(item_);
    image->setNoCount(true);
    // The point of the image that matches the pressed point of the row lies under the cursor.
    const int32_t w = width() > 0 ? width() : 1;
    const int32_t h = height() > 0 ? height() : 1;
    // Scales the pressed point to the image: a press at x 30 in a row 60 wide shifts the image
    // left by half its width. The minimum of 1 above prevents a division by zero.
    const Point offset{-(kDragImageWidth * pressPoint_.x / w), -(kDragImageHeight * pressPoint_.y / h)};
    root->setDragWindow(image, offset);
    dragImage_ = WindowWatch(image);
    dragImageShown_ = true;
}

} // namespace kyv
