#pragma once
// The display page of the options screen: the full-screen modes offered,
// anti-aliasing of tiles and sprites, the cursor knob and Default. A mode is
// switched at once and stored only when the switch succeeded.
#include <cstdint>
#include <vector>

#include "halcyx/gui/WPicture.h"

namespace halcyx {
class WListBox;
struct DisplayMode;
} // namespace halcyx

namespace kyv {

class DisplayHost;
class GameScreenLink;
class WKYVCheckBox;
class WRadioButton;

class WDisplayOptions : public halcyx::WPicture {
public:
    // The page at (0, 57) of the options window. The host switches modes (null: none); the link
    // is the in-game window to repaint (null: none).
    WDisplayOptions(halcyx::WWindow* parent, DisplayHost* host, GameScreenLink* game);
    ~WDisplayOptions() override;

    // Full screen, 800 x 600 or 1024 x 768, at 16 or 32 bits.
    static bool isModeOffered(const halcyx::DisplayMode& mode);
    // Selects the row of the mode the back buffer shows (the stored mode, corrected by what the back
    // buffer really is; each difference reported); no row when none matches.
    void syncModeList();

    // Switches to the selected row's mode; stored when it worked, else back to the stored one.
    void onModeSelected(const halcyx::Event& event);
    // The boxes' flags stored; the game repainted.
    void onAntiAliasedTiles(const halcyx::Event& event);
    void onAntiAliasedSprites(const halcyx::Event& event);
    // The knob's cursor mode stored and handed to the window manager.
    void onCursorMode(const halcyx::Event& event);
    // The render and display defaults, applied and shown.
    void onDefault(const halcyx::Event& event);

    halcyx::WListBox* modeList() const { return modes_; }
    WKYVCheckBox* tilesBox() const { return tiles_; }
    WKYVCheckBox* spritesBox() const { return sprites_; }
    WRadioButton* cursorKnob() const { return cursor_; }

private:
    // The knob value of the stored cursor mode.
    static int32_t cursorValue();
    // The offered modes of the display, in its order.
    std::vector<halcyx::DisplayMode> offeredModes() const;

    halcyx::WListBox* modes_ = nullptr;
    WKYVCheckBox* tiles_ = nullptr;
    WKYVCheckBox* sprites_ = nullptr;
    WRadioButton* cursor_ = nullptr;
    DisplayHost* host_ = nullptr;
    GameScreenLink* game_ = nullptr;
};

} // namespace kyv
