#pragma once
// kyvdemo postures --race <race> --armour <armour> [--gender <gender>] [--png out.png] --data <data-folder>:
// finds the generated sprite the character sprite naming gives the race,
// gender (default "Male") and armour type, and draws it through the
// software render into an 800 x 600 frame: one row per posture (standing,
// crouched and prone at rest, and dead) and one column per facing; writes
// the frame as a PNG. Returns the process exit code.
int runPosturesDemo(int argc, char** argv);
