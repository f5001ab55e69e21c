#pragma once
// kyvdemo render [--png out.png] [--data <data-folder>]: draws the software
// render's fixture view (a small map built in code) into an 800 x 600 back
// buffer, with a caption in the interface font when the data folder holds
// the font strips, and writes the frame as a PNG. Returns the process exit code.
int runRenderDemo(int argc, char** argv);
