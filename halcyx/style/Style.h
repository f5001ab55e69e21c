#pragma once
// The look that all engine widgets share: eight fonts, sixteen colours, three
// cursors, an optional wallpaper with its tint and three timing values, with
// the operations that draw a text in a rectangle and the bevelled panels and
// buttons. Widgets read the fields directly and call the drawing operations
// from their own draw operations; a style never draws on its own.
#include <cstdint>

#include "halcyx/display/Cursor.h"
#include "halcyx/font/Font.h"
#include "halcyx/image/Image.h"
#include "halcyx/math/ColorVector.h"
#include "halcyx/math/Rect.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/string/WideString.h"

namespace halcyx {

class DrawContext;

class Style : public Object {
public:
    // Text alignments of drawText: one line left, right or centred; wrapped
    // into lines left, right or centred.
    enum Alignment : int32_t {
        AlignLeft = 0,
        AlignRight = 1,
        AlignCenter = 2,
        WrapLeft = 3,
        WrapRight = 4,
        WrapCenter = 5,
    };

    // The fonts, in field order.
    enum FontSlot : int32_t {
        NormalFont,
        ConsoleFont,
        ConsoleOutlineFont,
        LargeConsoleFont,
        LiteFont,
        MediumFont,
        LargeFont,
        TallThinFont,
        FontCount
    };

    // The colours, in field order.
    enum ColorSlot : int32_t {
        TextTBDColor,
        ButtonYellowColor,
        KyvTextColor,
        ConsoleGreenColor,
        ConsoleSelectColor,
        PanelLightColor,
        PanelFaceColor,
        PanelShadowColor,
        PanelDkShadowColor,
        ButtonTextColor,
        TitlebarFillColor,
        TitlebarTextColor,
        WindowFillColor,
        WindowTextColor,
        SelectionFillColor,
        SelectionTextColor,
        ColorCount
    };

    // "Style".
    WideString className() const override;

    // ---- Operations.
    // The first font of the font manager (any font made so far) with exactly
    // this name, or null; no reference added.
    virtual Font* findFont(const WideString& name) const;
    // Draws a text in a rectangle in a colour with a font (null: the normal
    // font) and an alignment, underlined on request (single lines only).
    virtual void drawText(DrawContext& context, Font* font, const ColorVector& colour, const Rect& rect,
                          const WideString& text, int32_t alignment, bool underline);
    // A panel sunk into the surface (edit boxes, lists); filled with the window fill on request.
    virtual void drawSunkenPanel(DrawContext& context, const Rect& rect, bool fill);
    // A panel framed by an etched groove; filled with the panel face on request.
    virtual void drawEtchedPanel(DrawContext& context, const Rect& rect, bool fill);
    // A button held down.
    virtual void drawPressedButton(DrawContext& context, const Rect& rect, bool fill);
    // A panel raised above the surface (dialogs, pull-down buttons).
    virtual void drawRaisedPanel(DrawContext& context, const Rect& rect, bool fill);
    // A button at rest.
    virtual void drawRaisedButton(DrawContext& context, const Rect& rect, bool fill);
    // Fills a rectangle with a colour (through the wallpaper when there is
    // one); nothing when fill is false.
    virtual void fillArea(DrawContext& context, const Rect& rect, const ColorVector& colour, bool fill);
    // The style's name.
    virtual WideString name() const = 0;

    // ---- Fields (fixed once the style is built).
    // Caret blink period, delay before a held action repeats, repeat period (seconds).
    float blinkRate() const { return blinkRate_; }
    float actionDelay() const { return actionDelay_; }
    float repeatRate() const { return repeatRate_; }

    // A font by slot (borrowed; null only in a style that has none).
    Font* font(FontSlot slot) const { return fonts_[slot].get(); }
    Font* normalFont() const { return font(NormalFont); }
    Font* consoleFont() const { return font(ConsoleFont); }
    Font* consoleOutlineFont() const { return font(ConsoleOutlineFont); }
    Font* largeConsoleFont() const { return font(LargeConsoleFont); }
    Font* liteFont() const { return font(LiteFont); }
    Font* mediumFont() const { return font(MediumFont); }
    Font* largeFont() const { return font(LargeFont); }
    Font* tallThinFont() const { return font(TallThinFont); }

    // The cursors (borrowed; null when the style has none).
    Cursor* normalCursor() const { return normalCursor_.get(); }
    Cursor* caretCursor() const { return caretCursor_.get(); }
    Cursor* waitCursor() const { return waitCursor_.get(); }

    // A colour by slot.
    const ColorVector& color(ColorSlot slot) const { return colors_[slot]; }
    const ColorVector& textTBDColor() const { return color(TextTBDColor); }
    const ColorVector& buttonYellowColor() const { return color(ButtonYellowColor); }
    const ColorVector& kyvTextColor() const { return color(KyvTextColor); }
    const ColorVector& consoleGreenColor() const { return color(ConsoleGreenColor); }
    const ColorVector& consoleSelectColor() const { return color(ConsoleSelectColor); }
    const ColorVector& panelLightColor() const { return color(PanelLightColor); }
    const ColorVector& panelFaceColor() const { return color(PanelFaceColor); }
    const ColorVector& panelShadowColor() const { return color(PanelShadowColor); }
    const ColorVector& panelDkShadowColor() const { return color(PanelDkShadowColor); }
    const ColorVector& buttonTextColor() const { return color(ButtonTextColor); }
    const ColorVector& titlebarFillColor() const { return color(TitlebarFillColor); }
    const ColorVector& titlebarTextColor() const { return color(TitlebarTextColor); }
    const ColorVector& windowFillColor() const { return color(WindowFillColor); }
    const ColorVector& windowTextColor() const { return color(WindowTextColor); }
    const ColorVector& selectionFillColor() const { return color(SelectionFillColor); }
    const ColorVector& selectionTextColor() const { return color(SelectionTextColor); }

    // The wallpaper panels are tiled with (borrowed; null: flat colours) and
    // how strongly it is blended towards each area's colour (0..1).
    Image* wallpaper() const { return wallpaper_.get(); }
    float wallpaperTint() const { return wallpaperTint_; }

    // The default of each colour and number when the style file gives none.
    static const ColorVector defaultColors[ColorCount];
    static constexpr float DefaultBlinkRate = 0.5f;
    static constexpr float DefaultActionDelay = 0.4f;
    static constexpr float DefaultRepeatRate = 0.1f;
    static constexpr float DefaultWallpaperTint = 0.7f;

protected:
    // Every colour and number at its default; no fonts, cursors or wallpaper.
    Style();
    // Releases the wallpaper, the fonts and the cursors.
    ~Style() override;

    float blinkRate_ = DefaultBlinkRate;
    float actionDelay_ = DefaultActionDelay;
    float repeatRate_ = DefaultRepeatRate;
    RefPtr<Font> fonts_[FontCount];
    RefPtr<Cursor> normalCursor_;
    RefPtr<Cursor> caretCursor_;
    RefPtr<Cursor> waitCursor_;
    ColorVector colors_[ColorCount];
    RefPtr<Image> wallpaper_;
    float wallpaperTint_ = DefaultWallpaperTint;

private:
    // One area of a panel: up to two rectangles drawn in one colour.
    struct PanelArea {
        Rect rects[2];
        int32_t count;
        ColorSlot color;
    };
    // Draws the areas in order: filled rectangles, or the wallpaper tiled
    // with its blend set to each area's colour.
    void drawAreas(DrawContext& context, const PanelArea* areas, int32_t count);
};

} // namespace halcyx
