#pragma once
// The item row: a list row that shows one item's icon, its stack count and a
// tool tip with its name, and turns the mouse into events for its owner. A
// press (and a double click) goes out as an IIMouseEvent; a left press and a
// move of more than 10 pixels drags the item under a drag image, and the
// release goes out as an IIDragDropEvent naming the innermost window under
// the pointer. The row never acts on the item: its owner decides.
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/gui/WListItem.h"
#include "halcyx/math/ColorVector.h"
#include "halcyx/window/WindowWatch.h"

namespace kyv {

// True from a left press on a draggable row (any press on a hand slot) until
// its release, its cancellation or the row's closing.
extern bool itemDragPending;

class WIIBase : public halcyx::WListItem {
public:
    // A move must go further than this (in pixels) to start a drag.
    static constexpr int32_t kDragThreshold = 10;
    // The size of the drag image.
    static constexpr int32_t kDragImageWidth = 140;
    static constexpr int32_t kDragImageHeight = 69;

    // A row in the rectangle with its two callbacks (either may be unset); with a parent it joins it there.
    WIIBase(halcyx::WWindow* parent, const halcyx::Rect& rect, const halcyx::EventCallback& mouseCallback,
            const halcyx::EventCallback& dropCallback);
    ~WIIBase() override;

    // Shows the item of the handle; a different one resets the count and marks the row dirty.
    void setItem(EntityHandle item);
    // Recomputes the name, the count and the tool tip from the item.
    virtual void refresh();
    // Refreshes when dirty.
    void onUpdate() override;
    // The icon and the count.
    void draw(halcyx::DrawContext& context) override;
    // True: the parent's background shows around the icon.
    bool isTransparent() const override;
    // The name, the count and any suffix.
    halcyx::WideString getToolTip() override;
    // The drag machine (press, move, release), double click, wheel and close.
    uint8_t onMousePress(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;
    uint8_t onMouseMove(const halcyx::Point& point, halcyx::KeyModifiers modifiers) override;
    uint8_t onMouseRelease(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;
    uint8_t onMouseDouble(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;
    uint8_t onMouseWheel(const halcyx::Point& point, float delta, halcyx::KeyModifiers modifiers) override;
    void onClose() override;
    // Puts the drag image up (the item's big icon without a count) or takes it down.
    void showDragImage(bool show);
    // The hand a hand slot shows (0, 1); -1 for every other row.
    virtual int32_t handIndex() const { return -1; }

    EntityHandle item() const { return item_; }
    int32_t count() const { return count_; }
    const halcyx::WideString& countText() const { return countText_; }
    const halcyx::WideString& displayName() const { return displayName_; }
    bool noCount() const { return noCount_; }
    void setNoCount(bool on) { noCount_ = on; }
    bool dragDisabled() const { return dragDisabled_; }
    void setDragDisabled(bool on) { dragDisabled_ = on; }
    void setPressSound(const halcyx::WideString& sound) { pressSound_ = sound; }
    bool smallIcons() const { return smallIcons_; }
    void setSmallIcons(bool on) { smallIcons_ = on; }
    bool dragStarted() const { return dragStarted_; }
    bool dragImageShown() const { return dragImageShown_; }
    // The drag image while it is up, else null.
    WIIBase* dragImage() const;
    bool dirty() const { return dirty_; }
    const halcyx::ColorVector& tint() const { return tint_; }
    void setTint(const halcyx::ColorVector& tint) { tint_ = tint; }
    const halcyx::Point& iconOffset() const { return iconOffset_; }
    void setIconOffset(const halcyx::Point& offset) { iconOffset_ = offset; }
    const halcyx::WideString& toolTipSuffix() const { return toolTipSuffix_; }
    void setToolTipSuffix(const halcyx::WideString& suffix) { toolTipSuffix_ = suffix; }

protected:
    // Sends an IIMouseEvent through the mouse callback.
    void fireMouse(uint8_t button, bool isDouble, halcyx::KeyModifiers modifiers);
    // The drag threshold test of a move while the capture is held; true when it has just started the drag.
    bool trackDrag(const halcyx::Point& point);
    // After a started drag: ends it and sends the drop on the innermost window under the point.
    void endDrag(const halcyx::Point& point);
    // Plays the press sound when one is set.
    void playPressSound() const;
    void markDirty() { dirty_ = true; }

    bool noCount_ = false;
    bool dragDisabled_ = false;
    halcyx::WideString pressSound_;
    EntityHandle item_;
    int32_t count_ = 0;
    halcyx::WideString countText_;
    halcyx::WideString toolTipSuffix_;
    halcyx::WideString displayName_;
    halcyx::Point pressPoint_{0, 0};
    halcyx::Point iconOffset_{0, 0};
    bool dragStarted_ = false;
    bool smallIcons_ = false;
    bool dragImageShown_ = false;
    bool dirty_ = true;
    halcyx::ColorVector tint_{1.0f, 1.0f, 1.0f};
    halcyx::EventCallback mouseCallback_;
    halcyx::EventCallback dropCallback_;
    halcyx::WindowWatch dragImage_;
};

} // namespace kyv
