#pragma once
// kyvdemo windows [--png out.png] [--data <data-folder>] [-gdi | -dx3 | -dx7]:
// a screen of panels, aligned texts and buttons under the window manager on a
// display (in the content's default style with --data); scripted
// input hovers and presses the buttons and runs a modal dialog, from inside
// which the back buffer is written as a PNG. Returns the process exit code.
int runWindowsDemo(int argc, char** argv);
