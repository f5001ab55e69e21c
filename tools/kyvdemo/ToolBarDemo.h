#pragma once

// kyvdemo property-bar: the editors' property bar with one row of every kind, drawn once.
int runToolBarDemo(int argc, char** argv);
