#pragma once
// What the character screens ask of the in-game main window, which lives in
// a library above them: whether one is open, its panel mode, its selection,
// its local player and client, and the squad clicks it carries out. The
// in-game window registers itself while it exists; the front end and the
// editor open the screens without one.
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"

namespace halcyx {
class WWindow;
}

namespace kyv {

class Client;
class Player;

class CharacterHost {
public:
    // The in-game main window while one exists, else null.
    static CharacterHost* current;

    virtual ~CharacterHost() = default;

    // The window itself (parent of the save screen).
    virtual halcyx::WWindow* hostWindow() = 0;
    // Back to panel mode 0 (closes the panels of the mode).
    virtual void closePanels() = 0;
    // The selected squad member of the world view, or null.
    virtual EntityHandle selectedMember() const = 0;
    // The local player of the world view, or null.
    virtual Player* hostPlayer() = 0;
    // The game client, or null.
    virtual Client* hostClient() const = 0;
    // The i-th actor member selected alone, or added to / toggled in the selection.
    virtual void selectMemberAt(int32_t index, bool add) = 0;
    // True while the recruiting panel (mode 8) is open; its squad clicks go to it.
    virtual bool recruitOpen() const { return false; }
    virtual void recruitSlotClicked(int32_t /*index*/) {}
    virtual void recruitRemoveMember(int32_t /*index*/) {}
};

} // namespace kyv
