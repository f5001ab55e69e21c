#pragma once

// kyvdemo script-views: the multiplayer player lists, the end screen, the
// trigger editor's three dialogs and the two live views, one PNG each.
int runScriptViewsDemo(int argc, char** argv);
