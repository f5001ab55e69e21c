#pragma once
// Large lettering on generated pictures, rendered from one of the system's
// DejaVu faces at a pixel size and blended onto a canvas.
#include <cstdint>
#include <filesystem>
#include <string>

#include "content/Canvas.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace kyvcontent {

class Lettering {
public:
    // Opens the face at the pixel size; ok() tells whether it worked.
    Lettering(const std::filesystem::path& face, int32_t pixels);
    ~Lettering();
    Lettering(const Lettering&) = delete;
    Lettering& operator=(const Lettering&) = delete;

    // True when the face opened.
    bool ok() const { return face_ != nullptr; }
    // Width in pixels of the Latin-1 text, with the extra spacing after each letter.
    int32_t measure(const std::string& text, int32_t spacing = 0) const;
    // Draws the text with its baseline at y, starting at x; returns the x after it.
    int32_t draw(Canvas& canvas, int32_t x, int32_t baseline, const std::string& text, Rgba colour,
                 int32_t spacing = 0) const;

private:
    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
};

} // namespace kyvcontent
