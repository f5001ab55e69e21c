#pragma once
// The game's mouse cursors for its in-game views, read once at start-up from
// the cursor table "gui/cursors.cfg". An entry that is missing or does not
// parse holds none, and the window concerned shows its style's default cursor.
#include <array>

#include "halcyx/display/Cursor.h"
#include "halcyx/memory/RefCount.h"

namespace kyv {

class GameCursors {
public:
    // The number of edge-scrolling cursors: 0 up-left, then clockwise to 7 left.
    static constexpr int scrollCount = 8;

    // Loads every entry from "gui/cursors.cfg", replacing what the table held.
    void create();
    // Releases every entry, in field order; each becomes none.
    void destroy();

    // Each holds one reference of its own, or none.
    halcyx::RefPtr<halcyx::Cursor> hand;                            // "cursor_hand"
    halcyx::RefPtr<halcyx::Cursor> skill;                           // "cursor_skill"
    halcyx::RefPtr<halcyx::Cursor> use;                             // "cursor_use"
    halcyx::RefPtr<halcyx::Cursor> attack;                          // "cursor_attack"
    halcyx::RefPtr<halcyx::Cursor> attackFriendly;                  // "cursor_attackFriendly"
    halcyx::RefPtr<halcyx::Cursor> move;                            // "cursor_move"
    halcyx::RefPtr<halcyx::Cursor> moveFormation;                   // "cursor_moveFormation"
    halcyx::RefPtr<halcyx::Cursor> run;                             // "cursor_run"
    halcyx::RefPtr<halcyx::Cursor> moveBad;                         // "cursor_moveBad"
    halcyx::RefPtr<halcyx::Cursor> cancelUse;                       // "cursor_cancelUse"
    halcyx::RefPtr<halcyx::Cursor> select;                          // "cursor_select"
    halcyx::RefPtr<halcyx::Cursor> speech;                          // "cursor_speech"
    halcyx::RefPtr<halcyx::Cursor> drag;                            // "cursor_drag"
    halcyx::RefPtr<halcyx::Cursor> climbUp;                         // "cursor_climbUp"
    halcyx::RefPtr<halcyx::Cursor> climbDown;                       // "cursor_climbDown"
    halcyx::RefPtr<halcyx::Cursor> vehicleIn;                       // "cursor_vehicleIn"
    halcyx::RefPtr<halcyx::Cursor> vehicleOut;                      // "cursor_vehicleOut"
    std::array<halcyx::RefPtr<halcyx::Cursor>, scrollCount> scroll; // "cursor_scroll0" to "cursor_scroll7"

    // The named fields with their keys, in field order.
    struct NamedField {
        const char* key;
        halcyx::RefPtr<halcyx::Cursor> GameCursors::*field;
    };
    static const std::array<NamedField, 17> namedFields;
};

// The game's cursor table.
extern GameCursors gameCursors;

} // namespace kyv
