#pragma once
// kyvtool play's in-game mode: a mission played through the game client in
// the in-game main window on a display (the offscreen one when headless),
// driven by a script of mouse and key input by frames. Every frame moves a
// fixed clock by the same step, so a run repeats itself exactly. It prints
// one line per game command queued and per call of the world's hooks on the
// in-game window (the per-frame queries left out), and writes pictures of
// the view where the script asks for them.
//
// The script, one step a line ('#' starts a comment):
//   <frame> move <x> <y>             the pointer moves
//   <frame> down|up <x> <y> [<btn>]  a mouse button (1 left, 2 right) goes down or up
//   <frame> key|press|release <key>  a key pressed and released, pressed or released;
//                                    the key's name after "<ctrl>", "<shift>", "<alt>" as held
//   <frame> png <name> [checksum]    the view written as <png-dir>/<name>.png; with "checksum" the
//                                    frame's checksum (FNV-1a of its RGB bytes) logged too
//   <frame> walk <x> <y> <z>         every selected member of the local squad is ordered to walk
//                                    to the world point, as a ground click orders it
//   <frame> report                   the world's tick, generator state and checksums and
//                                    one line per unit and per seat, as play --report prints them
// Frames count from 1, the first frame of the in-game window, and rise; a game
// loaded from the in-game window (quick load) plays on through the front end's
// loop of pending saved games, its frames counting on.
// With trace every tick the world runs, in the first game and in those loaded
// after it, prints the tick, the generator state and the checksums after it,
// as play --trace does.
// A command script (see CommandScript.h) may come too: its commands go to
// their acting units before the world runs the tick each names, as in the
// headless session, so that a fight can be watched and pictured.
#include <string>
#include <vector>

#include "tools/kyvtool/CommandScript.h"

namespace kyvtool {

struct InGameRequest {
    std::string mission;
    std::vector<std::string> squad;
    std::string script;
    std::string pngDir;
    long frameMs = 100;
    std::string commands;              // the command script's name, empty for none
    std::vector<ScriptCommand> orders; // its commands, the tags not resolved yet
    // The display mode the window opens in.
    int screenWidth = 800;
    int screenHeight = 600;
    uint8_t checksumMode = 0; // what the world's checksum holds of each entity (World::ChecksumMode)
    bool trace = false;       // after every tick a line with the tick, the generator state and the checksums
    std::string sound;        // the WAV file the run's sound goes to (each tick's 70 ms); empty: not heard
    // A recording to play in the window in place of the mission (no script, no squad): the
    // client plays it to tick `ticks` with replay screenshots on ("screenshots/replay" in the
    // content folder), printing each tick's checksums as the headless replay does ("tick N
    // <values>" with trace), then saves its own replay ("replays/last.rep").
    std::string replay;
    long ticks = 0;
};

class InGameRun {
public:
    // Plays the mission under the script; 0, else the exit status of the failure.
    static int run(const InGameRequest& request);
};

} // namespace kyvtool
