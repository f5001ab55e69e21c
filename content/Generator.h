#pragma once
// The generators of the built-in content: each writes its part of the
// game's content folder layout ("core/...") under the output folder, in the
// engine's own formats, and returns 0 when it succeeded.
#include <filesystem>
#include <string>

namespace kyvcontent {

// What every generator is given.
struct GeneratorContext {
    std::filesystem::path output;     // the data folder; the search path entry "core" lies below it
    std::filesystem::path fontFolder; // the DejaVu fonts of the system
};

// Font strips of the eight fonts of the user interface, in core/gui/font.
int generateFonts(const GeneratorContext& context);

// Prints "kyvcontent: <message>" on standard error; returns 1.
int fail(const std::string& message);

} // namespace kyvcontent
