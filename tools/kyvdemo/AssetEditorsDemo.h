#pragma once
// kyvdemo entity-editor --png <file> --data <folder>: the entity editor with
// a generated soldier read from its file, its sprite in the preview.
int runEntityEditorDemo(int argc, char** argv);
// kyvdemo sprite-editor --png <file> --data <folder> [--frame N]: the sprite
// editor with the generated soldier sprite at a frame of "walk".
int runSpriteEditorDemo(int argc, char** argv);
// kyvdemo tile-editor --png <file> --data <folder> [--frame N]: the tile
// editor with a four-frame tile imported from frames drawn in code, at a frame.
int runTileEditorDemo(int argc, char** argv);
