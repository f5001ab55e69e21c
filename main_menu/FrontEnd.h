#pragma once
// The game's front end between start-up and shut-down: its globals, the run
// entry, and the three routines through which every game starts and ends.
#include <cstdint>

#include "common/EndScreenRequest.h"
#include "game/gui/saveload/PendingSaveGame.h"
#include "game/net/Client.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class Network;
class WWindow;
} // namespace halcyx

namespace kyv {

class WMenuManager;

// The parent of every front-end screen while the front end runs; null otherwise.
extern WMenuManager* menuManager;
// The intro has been offered in this run of the program.
extern bool introShown;

// The game run entry: joins a lobby-launched game or runs the menu manager
// over the root window; returns when the front end ends.
void runGameFrontEnd(halcyx::WWindow* root);
// What makes the network the run entry asks whether a lobby launched the game.
using FrontEndNetworkMaker = halcyx::RefPtr<halcyx::Network> (*)();
// Replaces the network maker of the run entry (null: the TCP/IP network).
void setFrontEndNetworkMaker(FrontEndNetworkMaker maker);
// Runs the game client in a mode (host, multiplayer, world editor, campaign)
// under the menu manager, then returns to the front end.
void runClientMode(Client::Mode mode);
// Starts a game from a saved file under the parent, then returns to the
// front end with the two menu choices.
void loadSavedGame(halcyx::WWindow* parent, const halcyx::WideString& path, bool toSinglePlayerMenu,
                   bool toTutorialMenu);
// Plays the pending saved game, and each one the games leave pending, under
// the parent; the error key the last one ended with (empty when none).
halcyx::WideString playPendingSaveGames(halcyx::WWindow* parent);
// Alt+L of the title screen and the single-player menus: plays the quick-save
// file, then returns to the title screen; without the file, the error box
// with "quickSave_noFile" over the screen.
void quickLoadGame(halcyx::WWindow* screen);
// After a game: loads the pending saved game, shows an end screen or opens
// the chosen menu, and shows the message (an error key; empty: none).
void returnToFrontEnd(halcyx::WWindow* parent, const halcyx::WideString& message, bool toSinglePlayerMenu,
                      bool toTutorialMenu);

} // namespace kyv
