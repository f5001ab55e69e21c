#pragma once
// The title screen: on its first showing in a run it plays the intro
// movies, then offers six entries (intro, single player, multiplayer,
// options, credits, exit), Alt+L for the quick save, Alt+T for the content
// tools and Escape to leave the game.
#include <cstdint>
#include <functional>

#include "halcyx/time/Timer.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {
class Event;
class Style;
} // namespace halcyx

namespace kyv {

class WMainMenu : public halcyx::WWindow {
public:
    // The left edge of the six entries and the top of the first.
    static constexpr int32_t entryLeft = 550;
    static constexpr int32_t firstEntryTop = 50;
    // Space between two entries.
    static constexpr int32_t entryGap = 6;
    // The key code of Escape.
    static constexpr uint8_t escapeKey = 11;

    // An 800 x 600 screen under the parent (with the menu manager as parent
    // it replaces the screen shown); recreates the world and resets the
    // campaign; builds the menu at once unless the intro is still to be offered.
    explicit WMainMenu(halcyx::WWindow* parent);
    // Takes the start timer off the time manager's list.
    ~WMainMenu() override;

    // Asks the application to quit when the menu agrees to close; never closes itself.
    void requestClose(int32_t code) override;
    // Escape: the exit entry; Alt+L: quickLoad; Alt+T: openContentTools; every key is consumed.
    bool onKeyPress(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers) override;

    // The tool-tip window, the background, the title texts and the six entries.
    void buildMenu();
    // The title and the notice line at the bottom of the screen.
    void addTitleTexts(halcyx::Style* style);
    // A box over the screen with the lines of the settings file that could not be read, when there are any.
    void tellSettingsNotices();
    // The start timer's callback and the Alt+L action: the first intro when it
    // has not been offered yet, otherwise loads the quick-save file.
    void quickLoad(const halcyx::Event& event);
    // The intro on the first showing; then the menu is built and the intro counts as played.
    void playFirstIntro();

    // Entry callbacks.
    void playIntro(const halcyx::Event& event);
    void openSinglePlayer(const halcyx::Event& event);
    void openMultiplayer(const halcyx::Event& event);
    void openOptions(const halcyx::Event& event);
    void openCredits(const halcyx::Event& event);

    // The content-tools dialog over the title screen, whose buttons run the starters below.
    void openContentTools(const halcyx::Event& event);

    // Tool starters. An editor whose starter the program did not install (a
    // host without that editor) shows the "not available" box instead.
    // The local server with the host set-up screen (client mode 0).
    void startGameSetup(const halcyx::Event& event);
    // The local server with the world editor (client mode 2).
    void startWorldEditor(const halcyx::Event& event);
    // The campaign editor under the menu manager (the "not available" box while no starter is set).
    void startCampaignEditor(const halcyx::Event& event);
    // Makes the campaign editor over the parent, which runs back when it closes. The editor lies above the
    // front end (it uses the campaign's world map, which uses the front end's save screen), so the program
    // sets this at start-up.
    static std::function<void(halcyx::WWindow* parent, std::function<void()> back)> campaignEditorStarter;
    // Makes a content editor over the parent, as large as the area; the closer runs when it closes.
    using EditorStarter =
        std::function<void(halcyx::WWindow* parent, const halcyx::Rect& area, std::function<void()> closer)>;
    // The sprite, tile and entity editors lie above the front end, so the program sets these at start-up
    // (the "not available" box while one is not set).
    static EditorStarter spriteEditorStarter;
    static EditorStarter tileEditorStarter;
    static EditorStarter entityEditorStarter;
    // The sprite editor under the menu manager, as large as the root.
    void startSpriteEditor(const halcyx::Event& event);
    // The tile editor under the menu manager, as large as the root.
    void startTileEditor(const halcyx::Event& event);
    // The entity editor under the menu manager, as large as the root, the world in editor mode.
    void startEntityEditor(const halcyx::Event& event);
    // The grapher under the menu manager, as large as the root.
    void startGrapher(const halcyx::Event& event);
    // The log window over the title screen.
    void openLog(const halcyx::Event& event);
    // The save/load screen in load mode; a chosen file is loaded as a saved game.
    void loadGameFromList(const halcyx::Event& event);
    // Asks for a PNG file and converts it (or, with the whole-folder option,
    // every PNG file of its folder, the sub-folders' too with that option) to ZAR.
    void convertPngToZar(const halcyx::Event& event);

    // The converter's options, as the content-tools dialog's boxes left them.
    bool convertWholeFolder = false;
    bool convertSubFolders = false;

    // One-shot; calls quickLoad when the intro is still to be offered.
    halcyx::Timer startTimer;

private:
    // Pauses the sound, plays the two intro movies modally and switches the music back on.
    void playIntroMovies();
};

} // namespace kyv
