#include "halcyx/style/DefaultStyle.h"

#include "halcyx/font/FontManager.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/style/CursorParser.h"
#include "halcyx/text/Dictionary.h"
#include "halcyx/text/TIStringStream.h"

namespace halcyx {

namespace {

// The colour keys, in reading order, with the field each fills.
struct ColorKey {
    const char* key;
    Style::ColorSlot slot;
};
constexpr ColorKey colorKeys[] = {
    {"color_textTBD", Style::TextTBDColor},
    {"color_buttonYellow", Style::ButtonYellowColor},
    {"color_buttonText", Style::ButtonTextColor},
    {"color_panelLight", Style::PanelLightColor},
    {"color_panelFace", Style::PanelFaceColor},
    {"color_panelShadow", Style::PanelShadowColor},
    {"color_panelDkShadow", Style::PanelDkShadowColor},
    {"color_titlebarFill", Style::TitlebarFillColor},
    {"color_titlebarText", Style::TitlebarTextColor},
    {"color_windowFill", Style::WindowFillColor},
    {"color_windowText", Style::WindowTextColor},
    {"color_selectionFill", Style::SelectionFillColor},
    {"color_selectionText", Style::SelectionTextColor},
    {"color_kyvText", Style::KyvTextColor},
    {"color_consoleGreen", Style::ConsoleGreenColor},
    {"color_consoleSelect", Style::ConsoleSelectColor},
};

// The fonts, in the order they are made: the key is the font's name, its
// value the font image; the spacing adjusts the advance of every glyph.
struct FontKey {
    const char* key;
    Style::FontSlot slot;
    int32_t spacing;
};
constexpr FontKey fontKeys[] = {
    {"font_normal", Style::NormalFont, 0},
    {"font_console", Style::ConsoleFont, 0},
    {"font_consoleOutline", Style::ConsoleOutlineFont, -2},
    {"font_consoleLarge", Style::LargeConsoleFont, 0},
    {"font_tallThin", Style::TallThinFont, 0},
    {"font_large", Style::LargeFont, 0},
    {"font_medium", Style::MediumFont, 0},
    {"font_lite", Style::LiteFont, -1},
};

// The colour of a key; false (the colour unchanged) when the key is missing
// or empty, or when its value is not a colour text.
bool readColor(const Dictionary& entries, const char* key, ColorVector& colour)
{
    const WideString value = entries.get(WideString(key));
    if (value.isEmpty())
        return false;
    TIStringStream in(value.toNarrow());
    ColorVector read;
    readColorVector(in, read);
    if (in.failed())
        return false;
    colour = read;
    return true;
}

// The number of a key; false as for readColor.
bool readNumber(const Dictionary& entries, const char* key, float& number)
{
    const WideString value = entries.get(WideString(key));
    if (value.isEmpty())
        return false;
    TIStringStream in(value.toNarrow());
    float read = 0.0f;
    in.readFloat(read);
    if (in.failed())
        return false;
    number = read;
    return true;
}

// The cursor of a key; null when the key is missing or empty, or when its
// text or its image does not read.
RefPtr<Cursor> readCursor(const Dictionary& entries, const char* key)
{
    const WideString value = entries.get(WideString(key));
    if (value.isEmpty())
        return nullptr;
    return parseCursor(value);
}

} // namespace

DefaultStyle::DefaultStyle()
{
    Dictionary entries;
    // A missing or malformed file leaves every key empty: the defaults stay.
    entries.load(WideString(FileName));
    readFields(entries);
}

DefaultStyle::~DefaultStyle() = default;

WideString DefaultStyle::name() const
{
    return WideString("defaultStyle");
}

void DefaultStyle::readFields(const Dictionary& entries)
{
    for (const ColorKey& k : colorKeys)
        readColor(entries, k.key, colors_[k.slot]);

    readNumber(entries, "misc_wallpaperTint", wallpaperTint_);
    readNumber(entries, "misc_blinkRate", blinkRate_);
    readNumber(entries, "misc_repeatRate", repeatRate_);
    readNumber(entries, "misc_actionDelay", actionDelay_);

    const WideString wallpaperName = entries.get(WideString("misc_wallpaper"));
    if (!wallpaperName.isEmpty())
        wallpaper_ = imageProxyCache.getProxy(wallpaperName, 0);

    normalCursor_ = readCursor(entries, "cursor_normal");
    caretCursor_ = readCursor(entries, "cursor_caret");
    waitCursor_ = readCursor(entries, "cursor_wait");

    for (const FontKey& k : fontKeys) {
        const WideString key(k.key);
        fonts_[k.slot].reset(fontManager.createFont(key, k.spacing, entries.get(key)));
    }
}

} // namespace halcyx
