#pragma once
// kyvdemo tools [--png out.png] [--data <data-folder>]: the content tools'
// windows. The grapher fills the screen with a plot of normal deviates drawn
// from the game's generator and a region dragged over it; the log window
// shows a few warnings on top; then the back buffer is written as a PNG.
int runToolsDemo(int argc, char** argv);
