#pragma once
// kyvdemo glyphs [--png out.png] --data <data-folder>: draws a line of
// double-byte (GB2312) text at 12, 16 and 24 pixels with the content's glyph
// sources, the glyph cache kept beside the picture, and writes a PNG.
// Returns the process exit code (1 when a glyph does not draw).
int runGlyphsDemo(int argc, char** argv);
