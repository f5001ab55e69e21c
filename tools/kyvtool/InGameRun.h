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
//   <frame> png <name>               the view written as <png-dir>/<name>.png
// Frames count from 1, the first frame of the in-game window, and rise.
#include <string>
#include <vector>

namespace kyvtool {

struct InGameRequest {
    std::string mission;
    std::vector<std::string> squad;
    std::string script;
    std::string pngDir;
    long frameMs = 100;
    // The display mode the window opens in.
    int screenWidth = 800;
    int screenHeight = 600;
};

class InGameRun {
public:
    // Plays the mission under the script; 0, else the exit status of the failure.
    static int run(const InGameRequest& request);
};

} // namespace kyvtool
