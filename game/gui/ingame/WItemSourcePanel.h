#pragma once
// What the loot and steal windows share: the right-hand panel beside the
// equipment screen on the background "gui/back/rloot", showing another
// entity's inventory grid and its figure in console green. The panel follows
// the entity its opener wrote into it and hands the grid's events to the
// window that derives from it.
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/gui/WPicture.h"

namespace kyv {

class Client;
class WEntityDisplay;
class WGameWorld;
class WInvActor;

class WItemSourcePanel : public halcyx::WPicture {
public:
    // The size when the background art is missing.
    static constexpr int32_t kWidth = 400;
    static constexpr int32_t kHeight = 472;

    ~WItemSourcePanel() override;

    // The units of an item's stack not held back (Count minus NLCount, at least 0).
    static int32_t availableCount(EntityHandle item);

    WInvActor* inventoryPanel() const { return inventoryPanel_; }
    WEntityDisplay* entityDisplay() const { return entityDisplay_; }

protected:
    // The background and the figure; the grid comes from makeGrid.
    WItemSourcePanel(halcyx::WWindow* parent, Client* client, WGameWorld* view);
    // The entity's grid with the row callbacks of the deriving window.
    void makeGrid(const halcyx::EventCallback& rowMouse, const halcyx::EventCallback& rowDrop);
    // The grid and the figure show the entity; false (the panels close) when it is no longer valid.
    bool follow(EntityHandle entity);

    WInvActor* inventoryPanel_ = nullptr;
    WGameWorld* view_ = nullptr;
    WEntityDisplay* entityDisplay_ = nullptr;
    Client* client_ = nullptr;
};

} // namespace kyv
