#pragma once
// The fonts of the program, one per name, made from font images on first
// request and kept until the program ends. Callers borrow the fonts.
#include <cstdint>
#include <vector>

#include "halcyx/font/Font.h"

namespace halcyx {

class FontManager {
public:
    FontManager() = default;
    FontManager(const FontManager&) = delete;
    FontManager& operator=(const FontManager&) = delete;
    // Releases every font.
    ~FontManager();

    // The font of the name: the one already made, else a new one from the
    // image (its spacing adjusted by `spacing`). An image that does not load
    // or a font that cannot be made is fatal ("failed creation of font: %s").
    Font* createFont(const WideString& name, int32_t spacing, const WideString& imagePath);
    // Drops one reference of the first font of the name; the entry goes with
    // the last one. An unknown name is ignored.
    void releaseFont(const WideString& name);
    // The first font of the name, or null (borrowed).
    Font* findFont(const WideString& name) const;
    // Every font, in order of creation (each entry holds one reference).
    const std::vector<Font*>& fonts() const { return fonts_; }
    // Releases every font (the program's end; tests).
    void clear();
    // Lets the surfaces of the textures renders keep on the fonts go (a display about to recreate its buffers).
    void releaseTextures();
    // Has those textures made again on the display whose buffers were recreated.
    void restoreTextures(Object& display);

private:
    std::vector<Font*> fonts_;
};

// The one font manager of the process.
extern FontManager fontManager;

} // namespace halcyx
