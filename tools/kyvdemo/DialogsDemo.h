#pragma once
// kyvdemo dialogs [--png out.png] [--data <data-folder>]: a file dialog over
// the data folder with a message box on top of it, under the window manager
// on a display (in the content's default style with --data); the back buffer
// is written as a PNG. Returns the process exit code.
int runDialogsDemo(int argc, char** argv);
