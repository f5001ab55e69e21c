#pragma once
// The subcommands of kyvdemo.

// kyvdemo display [--png out.png] [--frames N] [-gdi | -dx3 | -dx7] [-fullscreen]:
// opens a display, draws a test pattern with the cursor, presents it and
// writes what was presented as a PNG. Returns the process exit code.
int runDisplayDemo(int argc, char** argv);
