#pragma once
// kyvdemo travel --png travel.png --data <data-folder> [--campaign <file.cam>]: the
// campaign's world travel view (map, fog, locations, party) headless, as a PNG.
int runTravelDemo(int argc, char** argv);
// kyvdemo saveload --png load.png --data <data-folder>: the load screen over
// three generated saved games, as a PNG.
int runSaveLoadDemo(int argc, char** argv);
// kyvdemo options --page game|sound|display --png page.png --data <data-folder>: the options
// screen showing one of its pages, as a PNG.
int runOptionsDemo(int argc, char** argv);
