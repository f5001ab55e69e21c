#pragma once

// kyvdemo editor: the world editor over the demo mission, drawn once.
int runEditorDemo(int argc, char** argv);
