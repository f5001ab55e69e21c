#pragma once
// kyvdemo themed [--png out.png] [--data <data-folder>]: the game's themed
// widgets in the content's art. Buttons of the three sizes (one disabled),
// check boxes, a slider, spinners, the label family, entry boxes, a
// drop-down list and a colour list, a segment colour picker and a themed
// message box left open on top. Scripted input checks a box, types a name,
// rolls a spinner and holds a button down; then the back buffer is written
// as a PNG.
int runThemedDemo(int argc, char** argv);
