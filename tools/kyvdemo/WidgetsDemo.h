#pragma once
// kyvdemo widgets [--png out.png] [--data <data-folder>]: a screen of the
// engine's widgets under the window manager on a display (in the content's
// default style with --data); scripted input hovers a button, clicks it and a
// check box of a radio group, moves the slider and types into the edit box,
// then the back buffer is written as a PNG. Returns the process exit code.
int runWidgetsDemo(int argc, char** argv);
