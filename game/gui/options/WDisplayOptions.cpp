/*
 * Builds the display page and keeps three things in step: the stored options, the real display and
 * the controls. Each handler writes the options, applies them through the host, the render
 * switches or the window manager, and repaints the game where the picture changes. Mode rows carry
 * no mode of their own; a row's index is looked up again in a freshly built list of offered modes.
 * After a mode change the selection is taken from the back buffer rather than from the click.
 */
#include "game/gui/options/WDisplayOptions.h"

#include "common/Language.h"
#include "common/Options.h"
#include "common/RenderSwitches.h"
#include "common/WKYVButton.h"
#include "common/WKYVCheckBox.h"
#include "game/gui/WOptionTitle.h"
#include "game/gui/WRadioButton.h"
#include "halcyx/display/Display.h"
#include "halcyx/display/DisplayMode.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WStdItem.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/window/WWindowManager.h"
#include "game/gui/options/GameScreenLink.h"

namespace kyv {

using namespace halcyx;

namespace {
WideString displayText(const char* key)
{
    return language.text(WideString(key));
}

// Reports under the options screen's own name.
#define OPTIONS_WARNING(...) reportErrorAt(warningChannel, "game/gui/woptions_menu", __LINE__, __VA_ARGS__)

// The list is 109 pixels high, which leaves room for six whole rows of 18.
constexpr Rect kModeListRect{55, 68, 400, 177};
constexpr int32_t kModeRowHeight = 18;
// The knob's choices and the cursor modes they stand for; the last has no label and comes only
// from the settings file.
const char* const kCursorModes[] = {"software", "hardware", "threaded"};
} // namespace

WDisplayOptions::WDisplayOptions(WWindow* parent, DisplayHost* host, GameScreenLink* game)
    : WPicture(parent, Point{0, 57}, WideString("gui/back/options_display")), host_(host), game_(game)
{
    const WideString modeHelp = displayText("optionsDisplayHelp_mode");
    new WOptionTitle(this, Rect{60, 10, 445, 30}, displayText("optionsDisplay_mode"), modeHelp);
    modes_ = new WListBox(this, kModeListRect);
    modes_->setOpaque(false);
    modes_->setToolTip(modeHelp);
    std::vector<WListItem*> rows;
    // Rows are added in the order of offeredModes(), because onModeSelected and syncModeList use
    // the row index as an index into that same list.
    for (const DisplayMode& mode : offeredModes()) {
        auto* row = new WStdItem(Point{kModeListRect.width(), kModeRowHeight}, nullptr, mode.name,
                                 EventCallback(this, &WDisplayOptions::onModeSelected), EventCallback());
        row->setToolTip(modeHelp);
        rows.push_back(row);
    }
    modes_->setItems(rows);
    syncModeList();

    tiles_ = new WKYVCheckBox(this, Point{60, 270}, EventCallback(this, &WDisplayOptions::onAntiAliasedTiles),
                              displayText("optionsDisplay_antiAliasedTiles"), options.render.aaTiles);
    tiles_->setToolTip(displayText("optionsDisplayHelp_antiAliasedTiles"));
    sprites_ = new WKYVCheckBox(this, Point{60, 300}, EventCallback(this, &WDisplayOptions::onAntiAliasedSprites),
                                displayText("optionsDisplay_antiAliasedSprites"), options.render.aaSprites);
    sprites_->setToolTip(displayText("optionsDisplayHelp_antiAliasedSprites"));
    // The knob gets two labels but three help texts, so the value 2 (threaded), which
    // cursorValue() can return, still has a help text.
    cursor_ = new WRadioButton(
        this, Point{210, 270}, displayText("optionsDisplay_cursorMode"), displayText("optionsDisplayHelp_cursorMode"),
        cursorValue(),
        {displayText("optionsDisplay_cursorMode_software"), displayText("optionsDisplay_cursorMode_hardware")},
        {displayText("optionsDisplayHelp_cursorMode_software"), displayText("optionsDisplayHelp_cursorMode_hardware"),
         displayText("optionsDisplayHelp_cursorMode_threaded")},
        EventCallback(this, &WDisplayOptions::onCursorMode));
    auto* button = new WKYVButton(this, Point{30, 448}, EventCallback(this, &WDisplayOptions::onDefault),
                                  displayText("optionsMenu_default"), WKYVButton::Medium);
    button->setToolTip(displayText("optionsDisplayHelp_default"));
}

WDisplayOptions::~WDisplayOptions() = default;

bool WDisplayOptions::isModeOffered(const DisplayMode& mode)
{
    // The windowed flag rules a mode out before its size and depth are looked at; after that 1024
    // x 768 at 32 bits passes, while the same size at 24 bits does not.
    if ((mode.flags & DisplayMode::kWindowedFlag) != 0)
        return false;
    const bool size = (mode.width == 800 && mode.height == 600) || (mode.width == 1024 && mode.height == 768);
    return size && (mode.bitsPerPixel == 16 || mode.bitsPerPixel == 32);
}

std::vector<DisplayMode> WDisplayOptions::offeredModes() const
{
    std::vector<DisplayMode> offered;
    // Without a window manager or a display the list is empty, so the page then shows no modes.
    Display* display = manager() ? manager()->display() : nullptr;
    if (!display)
        return offered;
    std::vector<DisplayMode*> modes;
    display->getModes(modes);
    for (const DisplayMode* mode : modes)
        if (mode && isModeOffered(*mode))
            offered.push_back(*mode);
    return offered;
}

// Only the first and last names are compared; any other stored text, an unknown one included,
// counts as 1 (hardware).
int32_t WDisplayOptions::cursorValue()
{
    const WideString& mode = options.display.cursorMode;
    if (mode == WideString(kCursorModes[0]))
        return 0;
    if (mode == WideString(kCursorModes[2]))
        return 2;
    return 1;
}

void WDisplayOptions::syncModeList()
{
    Display* display = manager() ? manager()->display() : nullptr;
    if (!display)
        return;
    // The search starts from the stored mode and lets the back buffer overrule it. With 800 x 600
    // x 16 stored and a full-screen back buffer of 1024 x 768 x 32, three differences are reported
    // and the 1024 x 768 x 32 row is looked for. Without a back buffer the stored values are used
    // as they are.
    int32_t width = options.display.width;
    int32_t height = options.display.height;
    int32_t bpp = options.display.bpp;
    if (Image* back = display->getBackBuffer()) {
        // Only the local copies follow the back buffer; the settings stay as they are.
        if (width != back->width()) {
            width = back->width();
            OPTIONS_WARNING("back buffer width inconsistent with display options");
        }
        if (height != back->height()) {
            height = back->height();
            OPTIONS_WARNING("back buffer height inconsistent with display options");
        }
        if (display->isFullscreen()) {
            if (bpp != back->depth()) {
                bpp = back->depth();
                OPTIONS_WARNING("back buffer bpp inconsistent with display options");
            }
        } else if (bpp != 0) {
            // Outside full screen the depth counts as 0. Offered modes have 16 or 32 bits, so no
            // row can match a windowed display.
            bpp = 0;
            OPTIONS_WARNING("back buffer bpp inconsistent with display options");
        }
    }
    const std::vector<DisplayMode> offered = offeredModes();
    for (size_t i = 0; i < offered.size(); ++i) {
        const DisplayMode& mode = offered[i];
        if (mode.width == width && mode.height == height && mode.bitsPerPixel == bpp) {
            // The first match ends the search, so of two equal modes the earlier row is selected.
            modes_->selectIndex(static_cast<int32_t>(i), true);
            return;
        }
    }
}

void WDisplayOptions::onModeSelected(const Event&)
{
    const int32_t row = modes_->getSelectedIndex();
    if (row < 0)
        return;
    const std::vector<DisplayMode> offered = offeredModes();
    // The list is built anew here and may be shorter than when the rows were made, so the row is
    // checked against it before it is used as an index.
    if (row >= static_cast<int32_t>(offered.size()) || !host_)
        return;
    const DisplayMode& mode = offered[row];
    Options::Display& stored = options.display;
    // The options change only after the host reports success. On failure they still hold the
    // previous mode, which is what the second call asks for; its result is not looked at.
    if (host_->setDisplayMode(mode.width, mode.height, mode.bitsPerPixel)) {
        stored.width = mode.width;
        stored.height = mode.height;
        stored.bpp = mode.bitsPerPixel;
    } else {
        host_->setDisplayMode(stored.width, stored.height, stored.bpp);
    }
    // Runs after success and failure alike, so the selection is matched to the mode really in
    // effect and not to the row just clicked.
    syncModeList();
}

void WDisplayOptions::onAntiAliasedTiles(const Event&)
{
    // The order matters: store the flag, apply the switches, then repaint, so that the game is
    // redrawn with the new setting. Without a game window only the repaint is left out.
    options.render.aaTiles = tiles_->isChecked();
    applyRenderSwitches();
    if (game_)
        game_->repaintGameScreen();
}

void WDisplayOptions::onAntiAliasedSprites(const Event&)
{
    options.render.aaSprites = sprites_->isChecked();
    applyRenderSwitches();
    if (game_)
        game_->repaintGameScreen();
}

void WDisplayOptions::onCursorMode(const Event&)
{
    const int32_t value = cursor_->value();
    // The range check guards the index into the three mode names. A value outside it leaves the
    // stored mode alone, and that mode is then handed to the manager again.
    if (value >= 0 && value < 3)
        options.display.cursorMode = WideString(kCursorModes[value]);
    if (manager())
        manager()->setCursorMode(options.display.cursorMode);
}

void WDisplayOptions::onDefault(const Event&)
{
    options.setRenderDefaults();
    applyRenderSwitches();
    options.setDisplayDefaults();
    // With a host the whole display setting is applied; without one only the cursor mode can be,
    // through the window manager.
    if (host_)
        options.applyDisplay(*host_);
    else if (manager())
        manager()->setCursorMode(options.display.cursorMode);
    // The controls are refreshed last, since syncModeList() reads the back buffer and has to see
    // it after the defaults were applied.
    syncModeList();
    tiles_->setChecked(options.render.aaTiles, true);
    sprites_->setChecked(options.render.aaSprites, true);
    cursor_->setValue(cursorValue());
    if (game_)
        game_->repaintGameScreen();
}

} // namespace kyv
