#pragma once
// The inventory window of one actor: its items (or, in offer mode, those it
// put on a barter table) in the category in force, with its carried weight
// against its capacity under the grid. The grid is rebuilt only when the
// actor changes or its container's change counter moves, and never while
// the window is hidden; a rebuild keeps the scroll position where it can.
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "game/widgets/WInventory.h"

namespace kyv {

class WInvActor : public WInventory {
public:
    // The 16 category keys, null-terminated.
    static const char* const kCategories[];

    // A window on the actor with the 16-key table; rebuilds at once.
    WInvActor(halcyx::WWindow* parent, EntityHandle actor, const halcyx::Rect& rect,
              const halcyx::EventCallback& rowMouseCallback, const halcyx::EventCallback& rowDropCallback,
              bool noStatusLine);
    ~WInvActor() override;

    // Visible, and the actor or its container's change counter differs from the last rebuild.
    bool needsRebuild() override;
    // The cells of every listed item with an available count, lootable and of the category; the status line.
    void rebuild() override;
    // Nothing: the embedding screen's art shows.
    void draw(halcyx::DrawContext& context) override;

    // The value of an offered stack to the table customer: its sale price for the customer's side, the price
    // it pays for the trader's side; 0 without both table handles.
    static int32_t offerPrice(EntityHandle side, EntityHandle item);
    // The container listed: the actor's offer container in offer mode, else its inventory.
    EntityHandle listedContainer();
    // The weight line: "%s %d/%d" with the label, the weight (0.4 counts as 1) and the capacity;
    // empty when either is 0 (a negative weight counts as 0).
    static halcyx::WideString weightLine(const halcyx::WideString& label, float weight, int32_t capacity);

    EntityHandle actor() const { return actor_; }
    void setActor(EntityHandle actor) { actor_ = actor; }
    bool offerMode() const { return offerMode_ != 0; }
    void setOfferMode(bool on) { offerMode_ = on ? 1 : 0; }
    int32_t offerValue() const { return offerValue_; }
    bool noStatusLine() const { return noStatusLine_ != 0; }
    EntityHandle shownActor() const { return shownActor_; }
    int32_t shownRevision() const { return shownRevision_; }
    // How often the grid was rebuilt.
    int32_t rebuildCount() const { return rebuildCount_; }

private:
    EntityHandle actor_;
    uint8_t offerMode_ = 0;
    int32_t offerValue_ = 0;
    uint8_t noStatusLine_ = 0;
    EntityHandle shownActor_;
    int32_t shownRevision_ = 0;
    int32_t rebuildCount_ = 0;
};

} // namespace kyv
