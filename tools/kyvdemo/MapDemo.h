#pragma once
// kyvdemo map [--png out.png] --data <data-folder> [--checksum=<hex>]: reads the generated
// one-region map (core/maps/one_region.map) with its house, looks from
// inside the house so that the upper storey and roof pop, lights it with a
// low sun and draws the view through the software render into an 800 x 600
// frame; writes the frame as a PNG and prints its checksum, failing when it differs from the
// expected one. Returns the process exit code.
int runMapDemo(int argc, char** argv);
