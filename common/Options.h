#pragma once
// The game's settings: every user preference and the rules of the next game,
// read from the settings file "kyv.cfg" at start-up and written back at
// shut-down. Screens and game code read and change the fields directly.
#include <cstdint>
#include <optional>
#include <vector>

#include "common/GameOptions.h"
#include "halcyx/math/ColorVector.h"
#include "halcyx/string/WideString.h"
#include "halcyx/text/Dictionary.h"

namespace halcyx {
class File;
class WWindowManager;
} // namespace halcyx

namespace kyv {

// What applying the display settings needs of the application.
class DisplayHost {
public:
    virtual ~DisplayHost() = default;
    // Switches the display mode; false when it cannot.
    virtual bool setDisplayMode(int32_t width, int32_t height, int32_t bitsPerPixel) = 0;
    // The window manager (null: none).
    virtual halcyx::WWindowManager* windowManager() const = 0;
};

class Options {
public:
    // The settings file: a trusted native path, relative to the folder the game runs in.
    static constexpr const char16_t* settingsFileName = u"kyv.cfg";

    // Empty texts, then the defaults of every section; the exchange reads.
    Options();

    // Reads "kyv.cfg" (a missing file leaves the defaults), then the text tables from "locale".
    void loadConfig();
    // Writes "kyv.cfg"; false when it could not be written (the old file stays).
    bool saveConfig();
    // Reads the settings of a native file; false when it could not be opened.
    bool readSettingsFile(const halcyx::WideString& nativePath);
    // Reads the settings of an open file (null: none), named for messages. A line that cannot be read is
    // passed over (its setting keeps its value) and reading goes on at the next line; each such line, and
    // each setting that runs on over the lines after it, is reported in the log and kept for
    // takeSettingsNotices.
    void readSettings(halcyx::File* file, const halcyx::WideString& name);
    // The texts that tell the player which lines of which file the last read of the settings could not take
    // (the gui texts "log_settingsBadLine" and "log_settingsRunOn"); given once, then forgotten.
    std::vector<halcyx::WideString> takeSettingsNotices();
    // Writes the settings into a temporary file beside the native path (beside
    // the target of a symbolic link, which stays) and renames it into place;
    // false (the old file untouched) on any failure.
    bool writeSettingsFile(const halcyx::WideString& nativePath);
    // Moves every setting between the fields and the exchange table, in the
    // direction of the exchange mode, applying each section's limits.
    void exchange();

    // Section defaults.
    void setMiscDefaults();
    // Run mode, formation mode, message flow, language filter off (the tables' filter removed).
    void setGamePreferenceDefaults();
    void setRenderDefaults();
    // 800 x 600 at 32 bits, no device name, "hardware" cursor.
    void setDisplayDefaults();
    void setSoundDefaults();

    // Keeps a window of 800..1024 x 600..768 (depth 0) or one of the four
    // full-screen modes; anything else becomes 800 x 600 (depth 32 unless 0).
    static void applyDisplayRule(int32_t& width, int32_t& height, int32_t& bpp);

    // The stored display mode again (its result not checked), a repaint and the cursor mode.
    void applyDisplay(DisplayHost& host) const;
    // The sound group to the sound manager: 3D provider, random music, mp3 folder, then the
    // music, effects, master and speech volumes.
    void applySound() const;
    // applyDisplay, then applySound.
    void applyDisplayAndSound(DisplayHost& host) const;

    // ---- Fields, in the order of the settings object.
    halcyx::WideString playerName;   // misc.playerName
    halcyx::WideString currentStyle; // misc.currentStyle
    halcyx::WideString keyBindings;  // misc.keyBindings
    halcyx::WideString lastMap;      // misc.lastMap
    halcyx::WideString lastSave;     // misc.lastSave
    halcyx::WideString lastIP;       // misc.lastIP
    int32_t optionsScreenValue = 0;  // the options screen's own; not saved
    bool bonusMission = false;       // misc.bonusMission
    int32_t maxClients = 0;          // net.maxClients, 2 to 32
    bool playedIntro = false;        // misc.playedIntro
    bool showMinimap = false;        // misc.showMinimap
    float minimapZoom = 0.0f;        // misc.minimapZoom, 0.01 to 2.0
    bool violenceLocked = false;     // game.violenceLocked
    GameOptions gameOptions;         // the rules of the next game
    int32_t runMode = 0;             // game.runMode
    int32_t formationMode = 0;       // game.formationMode
    int32_t messageFlow = 0;         // game.messageFlow
    bool languageFilter = false;     // game.languageFilter
    bool netChecksums = false;       // net.checksums: network games compare every tick's checksums (no screen
                                     // offers it; a judge's runs set it in the file)

    // The world editor's view; these get their values only from the first load.
    struct Editor {
        bool viewReveal = false;
        bool viewRoofPopping = false;
        bool viewGraphic = false;
        bool viewBBox = false;
        bool viewPoly = false;
        bool viewFlags = false;
        bool viewInvisibleEntities = false;
        bool viewInvisibleTiles = false;
        bool viewZones = false;
        bool viewOrigin = false;
        bool viewRegion = false;
        bool viewCameraBoundary = false;
        bool viewTileGrid = false;
        bool viewPlaceHeight = false;
        bool viewLevelGhosting = false;
        bool viewLevelDragGhosting = false;
        bool viewLevelHiding = false;
        bool viewPlacementBB = false;
        bool viewSelectedTileBB = false;
        bool viewFloorHiding = false;
        bool viewTileInfo = false;
        bool viewOcclusion = false;
        bool viewUnsaved = false;   // no key
        halcyx::ColorVector tintHL; // editor.tintHL
        float alphaHL = 0.0f;       // editor.alphaHL
        bool viewTransient = false; // no key; every exchange clears it
    } editor;

    struct Render {
        bool aaSprites = false;
        bool aaTiles = false;
        bool smoothShade = false;
        bool dynamicLight = false;
        bool dynamicShadow = false;
    } render;

    struct Display {
        int32_t width = 0;
        int32_t height = 0;
        int32_t bpp = 0; // 0: a window
        halcyx::WideString deviceName;
        halcyx::WideString cursorMode; // "software", "hardware" or "threaded"
    } display;

    struct Sound {
        halcyx::WideString provider; // 3D provider by name
        int32_t masterVolume = 0;
        int32_t musicVolume = 0;
        int32_t sfxVolume = 0;
        int32_t speechVolume = 0;
        bool randomMp3 = false;
        halcyx::WideString mp3Folder;
    } sound;

private:
    // Sets the preference fields only (the constructor runs before the tables exist).
    void setPreferenceFields();
    // One key of each kind; `missing` replaces the current value as the
    // default of a key that is absent or does not parse.
    void exchangeText(const char* key, halcyx::WideString& field);
    void exchangeBool(const char* key, bool& field, std::optional<bool> missing = std::nullopt);
    void exchangeInt(const char* key, int32_t& field);
    void exchangeFloat(const char* key, float& field, std::optional<float> missing = std::nullopt);
    void exchangeColor(const char* key, halcyx::ColorVector& field, const halcyx::ColorVector& missing);

    // A line of a settings file that could not be read, or where a setting began that ran on over the lines
    // after it.
    struct ReadFault {
        halcyx::WideString file;
        int32_t line = 0;
        bool runOn = false;
    };

    bool writing_ = false;     // the exchange mode: true writes into the table
    std::vector<ReadFault> readFaults_; // what the last read of a settings file could not take, yet to be told
    halcyx::Dictionary table_; // the exchange table
};

// The game's settings.
extern Options options;

} // namespace kyv
