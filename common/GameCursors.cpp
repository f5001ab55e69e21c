/*
 * Fills and empties the cursor table through one list that pairs each key with a pointer to its
 * member, so loading and releasing walk the same fields in the same order. The numbered scroll
 * cursors are handled apart, after the named ones, because their keys are built from the index.
 */
#include "common/GameCursors.h"

#include "halcyx/style/CursorParser.h"
#include "halcyx/text/Dictionary.h"

namespace kyv {

using halcyx::Cursor;
using halcyx::RefPtr;
using halcyx::WideString;

GameCursors gameCursors;

// A new named cursor needs its member, a row here and a larger array size; a size without its row
// would leave a null key and a null member pointer for the loops to use.
const std::array<GameCursors::NamedField, 17> GameCursors::namedFields = {{
    {"cursor_hand", &GameCursors::hand},
    {"cursor_skill", &GameCursors::skill},
    {"cursor_use", &GameCursors::use},
    {"cursor_attack", &GameCursors::attack},
    {"cursor_attackFriendly", &GameCursors::attackFriendly},
    {"cursor_move", &GameCursors::move},
    {"cursor_moveFormation", &GameCursors::moveFormation},
    {"cursor_run", &GameCursors::run},
    {"cursor_moveBad", &GameCursors::moveBad},
    {"cursor_cancelUse", &GameCursors::cancelUse},
    {"cursor_select", &GameCursors::select},
    {"cursor_speech", &GameCursors::speech},
    {"cursor_drag", &GameCursors::drag},
    {"cursor_climbUp", &GameCursors::climbUp},
    {"cursor_climbDown", &GameCursors::climbDown},
    {"cursor_vehicleIn", &GameCursors::vehicleIn},
    {"cursor_vehicleOut", &GameCursors::vehicleOut},
}};

namespace {

// The new cursor is stored before the old one is released.
void replace(RefPtr<Cursor>& field, RefPtr<Cursor> cursor)
{
    // Moving the reference out drops nothing yet, so the old cursor lives until the last line.
    RefPtr<Cursor> old = std::move(field);
    field = std::move(cursor);
    old = nullptr;
}

} // namespace

void GameCursors::create()
{
    // A missing or unreadable table leaves every entry none; nothing is reported.
    halcyx::Dictionary table;
    table.load(WideString("gui/cursors.cfg"));
    for (const NamedField& named : namedFields)
        replace(this->*named.field, halcyx::parseCursor(table.get(WideString(named.key))));
    // The index is both slot and key suffix: i = 3 reads "cursor_scroll3" into scroll[3].
    for (int i = 0; i < scrollCount; ++i) {
        WideString key;
        key.format("cursor_scroll%d", i);
        replace(scroll[i], halcyx::parseCursor(table.get(key)));
    }
}

void GameCursors::destroy()
{
    for (const NamedField& named : namedFields)
        (this->*named.field) = nullptr;
    for (RefPtr<Cursor>& cursor : scroll)
        cursor = nullptr;
}

} // namespace kyv
