/*
 * Keeps a list of fonts in which each entry owns one reference, and finds them by a linear search
 * on the name. Creation loads an image, derives a palettised picture and an alpha picture from it
 * and builds an AntiFont from the two. The texture calls walk the same list and pass over fonts
 * whose render data is absent or of another type.
 */
#include "halcyx/font/FontManager.h"

#include "halcyx/font/AntiFont.h"
#include "halcyx/font/FontRenderData.h"
#include "halcyx/image/ImageConvert.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/memory/ErrorReport.h"

namespace halcyx {

FontManager fontManager;

FontManager::~FontManager()
{
    clear();
}

void FontManager::clear()
{
    std::vector<Font*> fonts;
    // The member list is emptied before the releases, so code run by a font's destruction finds no
    // stale pointers in it.
    fonts.swap(fonts_);
    for (Font* font : fonts)
        font->release();
}

Font* FontManager::findFont(const WideString& name) const
{
    for (Font* font : fonts_) {
        if (font->name().compare(name) == 0)
            return font;
    }
    return nullptr;
}

Font* FontManager::createFont(const WideString& name, int32_t spacing, const WideString& imagePath)
{
    // For a name already present, the spacing and image path of this call are ignored.
    if (Font* existing = findFont(name))
        return existing;
    RefPtr<AntiFont> font;
    if (RefPtr<Image> image = imageFormatManager.loadImage(imagePath)) {
        RefPtr<Image8Pal> palettised = createPalettized(*image, true);
        RefPtr<Image8Gray> alpha = createAlpha(*image);
        font = AntiFont::create(name, imagePath, palettised.get(), alpha.get());
    }
    if (!font) {
        reportErrorAt(fatalChannel, "halcyx/font/font_manager", __LINE__, "failed creation of font: %s",
                      name.toUtf8().c_str());
        return nullptr;
    }
    // Every font advances one pixel past its glyphs; the caller's spacing
    // tightens or widens that (outlined fonts overlap their outlines).
    font->setSpacing(font->spacing() + spacing);
    // detach hands the RefPtr's reference to the list, so no extra one is taken.
    fonts_.push_back(font.detach());
    return fonts_.back();
}

void FontManager::releaseTextures()
{
    for (Font* font : fonts_)
        if (auto* data = dynamic_cast<FontRenderData*>(font->getRenderData()))
            data->releaseTextureSurface();
}

void FontManager::restoreTextures(Object& display)
{
    for (Font* font : fonts_)
        if (auto* data = dynamic_cast<FontRenderData*>(font->getRenderData()))
            data->restoreTexture(display);
}

void FontManager::releaseFont(const WideString& name)
{
    for (auto it = fonts_.begin(); it != fonts_.end(); ++it) {
        if ((*it)->name().compare(name) != 0)
            continue;
        Font* font = *it;
        // Erasing invalidates the iterator, so the loop must not go on after this.
        if (font->release() == 0)
            fonts_.erase(it);
        return;
    }
}

} // namespace halcyx
