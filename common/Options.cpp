/*
 * Holds the player's settings and moves them between memory, the settings file, the display and
 * the sound. One method, exchange, names each key once and serves both directions: writing_
 * decides whether a field goes into table_ or is taken from it. A read fills table_ from the file
 * and then runs exchange; a save runs exchange first and then writes table_ to a temporary file
 * that replaces the old one. Faults met in a read are kept until takeSettingsNotices turns them
 * into texts. The apply methods push the fields to the display host and the sound manager.
 */
#include "common/Options.h"

#include <algorithm>
#include <string>
#include <utility>

#include "common/Language.h"
#include "common/RenderSwitches.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/file/Win32FileDevice.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/sound/SoundManager.h"
#include "halcyx/text/TIStringStream.h"
#include "halcyx/text/TOStringStream.h"
#include "halcyx/window/WWindowManager.h"
#include "platform/Directory.h"
#include "platform/NativeFile.h"
#include "platform/NativeRename.h"

namespace kyv {

using halcyx::ColorVector;
using halcyx::String;
using halcyx::WideString;

Options options;

namespace {

WideString textOf(halcyx::TOStringStream& out)
{
    return out.str().toWide();
}

// The native file name that the file manager's native calls use for a path
// (names matched without regard to case, a missing last name kept as given).
String nativeFileName(const WideString& path)
{
    auto device = halcyx::makeRef<halcyx::Win32FileDevice>(String());
    return device->findNativePath(halcyx::normalisePath(path), true);
}

// Commits the written file to the disk and gives it the target's name.
bool replaceFile(const WideString& written, const WideString& target)
{
    const String from = nativeFileName(written);
    const String to = nativeFileName(target);
    // Opened for reading only to have a descriptor to sync; the content is already written.
    const int fd = platform::openNativeFile(from.c_str(), platform::NativeOpenMode::read);
    if (fd < 0)
        return false;
    // The data must be on the disk before the rename: otherwise a power cut could leave the new
    // name on a file without its content. When the sync fails, the rename is not tried and the old
    // file stays.
    const bool synced = platform::syncNativeFile(fd) == 0;
    platform::closeNativeFile(fd);
    return synced && platform::renameNativeFile(from.c_str(), to.c_str());
}

// The file that a save of the path replaces: the end of a chain of symbolic
// links, so that the link stays and its target gets the settings. False when
// the links do not resolve or end at something that is no plain file.
bool saveTarget(const WideString& path, WideString& target)
{
    std::string resolved;
    if (!platform::followNativeLinks(nativeFileName(path).c_str(), resolved))
        return false;
    platform::PathStatus status;
    // The kind is tested only when a status can be had, so a path without one is accepted and a
    // first save can create the file.
    if (platform::pathStatus(resolved.c_str(), status) && !status.isPlainFile)
        return false;
    target = halcyx::pathText(String(resolved.c_str(), static_cast<uint32_t>(resolved.size())));
    return true;
}

} // namespace

// Calls setPreferenceFields and not setGamePreferenceDefaults, because the latter uses the global
// language. That object lives in another source file and may not be constructed yet when the
// global options is.
Options::Options()
{
    setMiscDefaults();
    gameOptions.setDefaults();
    setPreferenceFields();
    setRenderDefaults();
    setDisplayDefaults();
    setSoundDefaults();
    writing_ = false;
}

// The player name, the last save and the last IP have no default here and are left as they are.
void Options::setMiscDefaults()
{
    keyBindings = "keys.cfg";
    currentStyle = "gui/def_style.cfg";
    lastMap = "missions/assault/uphill battle.mis";
    bonusMission = false;
    maxClients = 16;
    playedIntro = false;
    showMinimap = true;
    minimapZoom = 0.13f;
    violenceLocked = false;
}

void Options::setPreferenceFields()
{
    runMode = 0;
    formationMode = 0;
    messageFlow = 2;
    languageFilter = false;
}

// The field and the filter in force change together; resetting languageFilter alone would leave
// the tables filtered.
void Options::setGamePreferenceDefaults()
{
    setPreferenceFields();
    language.setFilter(nullptr);
}

void Options::setRenderDefaults()
{
    render.aaSprites = true;
    render.aaTiles = true;
    render.smoothShade = true;
    render.dynamicLight = true;
    render.dynamicShadow = true;
}

// These values pass applyDisplayRule unchanged and are the ones it falls back to for a full mode.
void Options::setDisplayDefaults()
{
    display.width = 800;
    display.height = 600;
    display.bpp = 32;
    display.deviceName = WideString();
    display.cursorMode = "hardware";
}

void Options::setSoundDefaults()
{
    sound.provider = "miles fast 2d positional audio";
    sound.masterVolume = 100;
    sound.musicVolume = 60;
    sound.sfxVolume = 100;
    sound.speechVolume = 100;
    sound.randomMp3 = false;
    sound.mp3Folder = "music/custom";
}

// A bpp of 0 stands for a window, which may have any size from 800x600 to 1024x768; a full mode
// must be exactly one of these two sizes with 16 or 32 bits. So 900x700 with 0 is kept, while
// 900x700 with 16 becomes 800x600 with 32.
void Options::applyDisplayRule(int32_t& width, int32_t& height, int32_t& bpp)
{
    const bool window = bpp == 0 && width >= 800 && width <= 1024 && height >= 600 && height <= 768;
    const bool mode = ((width == 800 && height == 600) || (width == 1024 && height == 768)) && (bpp == 16 || bpp == 32);
    if (window || mode)
        return;
    width = 800;
    height = 600;
    // A window stays a window: 1280x720 with 0 becomes 800x600 with 0.
    if (bpp != 0)
        bpp = 32;
}

void Options::loadConfig()
{
    // Comes first because Language::load looks at the languageFilter option. The filter that this
    // read may set points at a bad-word table that the load then fills.
    readSettingsFile(WideString(settingsFileName));
    language.load(WideString("locale"));
}

bool Options::saveConfig()
{
    return writeSettingsFile(WideString(settingsFileName));
}

bool Options::readSettingsFile(const WideString& nativePath)
{
    // A missing, unreadable or damaged file is no error: what it did not
    // deliver reads as missing.
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.openNative(nativePath, halcyx::openRead);
    // Also called without a file, so that the limits and the editor defaults in exchange are
    // applied all the same.
    readSettings(file.get(), nativePath);
    // True means only that the file opened; damaged lines do not change the result.
    return file != nullptr;
}

void Options::readSettings(halcyx::File* file, const WideString& name)
{
    writing_ = false;
    table_.clear();
    readFaults_.clear();
    if (file != nullptr) {
        // One damaged line costs its own setting only: the settings after it are read, so that the save at
        // the end of the run does not write their defaults over them.
        halcyx::Dictionary::LineFaults faults;
        table_.loadFileSkippingBadLines(file, name, faults);
        const std::string file8 = name.toUtf8();
        for (int32_t line : faults.skipped) {
            HX_WARNING("%s: line %d could not be read: its setting keeps its value; the lines after it are read",
                       file8.c_str(), line);
            // Kept as data and not as a finished text, because at start-up the settings are read
            // before the language tables that hold the wording.
            readFaults_.push_back(ReadFault{name, line, false});
        }
        for (const auto& lines : faults.runOn) {
            HX_WARNING("%s: the setting of line %d runs on to line %d: a closing brace or quote is missing; the "
                       "settings it runs over keep their values",
                       file8.c_str(), lines.first, lines.second);
            readFaults_.push_back(ReadFault{name, lines.first, true});
        }
    }
    exchange();
    table_.clear();
    // The render reads the game's own settings, not those of a copy.
    if (this == &options)
        applyRenderSwitches();
}

// Call it after the language is loaded. The stored faults are taken out as they are turned into
// texts, so a second call gives an empty list until another read finds faults.
std::vector<WideString> Options::takeSettingsNotices()
{
    std::vector<WideString> notices;
    for (const ReadFault& fault : std::exchange(readFaults_, {})) {
        const WideString key(fault.runOn ? "log_settingsRunOn" : "log_settingsBadLine");
        WideString text = language.text(key);
        if (text.isEmpty())
            text = key + WideString(" %s %d");
        // The table's text names the file with %s and the line with %d; it is never used as a format.
        WideString number;
        number.format("%d", fault.line);
        // The number goes in before the file name, so that a "%d" inside a file name is not taken
        // for the placeholder.
        text.replaceAll(WideString("%d"), number);
        text.replaceAll(WideString("%s"), fault.file);
        notices.push_back(text);
    }
    return notices;
}

bool Options::writeSettingsFile(const WideString& nativePath)
{
    writing_ = true;
    table_.clear();
    // This also corrects out-of-range fields in memory and sets the language filter again, so a
    // save is not a pure read of the object.
    exchange();

    // The old file is replaced only by a completely written new one, made
    // beside it (beside a link's target, for a link).
    WideString target;
    if (!saveTarget(nativePath, target)) {
        table_.clear();
        return false;
    }
    // Being in the target's own folder, the temporary file can take over the name by a plain
    // rename, without a copy between file systems.
    const WideString temporary = target + u".tmp";
    bool written = false;
    if (halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.openNative(temporary, halcyx::openWrite)) {
        written = table_.write(file.get());
        // Buffered data may fail only at this point, for example on a full disk, so a failed flush
        // counts as a failed write.
        if (file->flush() < 0)
            written = false;
    } // closed here
    table_.clear();
    if (written && replaceFile(temporary, target))
        return true;
    // Reached when the opening, the writing, the sync or the rename failed; the old settings file
    // is still in place and only the partial new one goes.
    halcyx::fileManager.removeFileNative(temporary);
    return false;
}

// Like the other exchange helpers, it relies on writing_ and table_ being set up by readSettings
// or writeSettingsFile.
void Options::exchangeText(const char* key, WideString& field)
{
    const WideString name(key);
    if (writing_) {
        table_.insert(name, field);
        return;
    }
    // An empty text counts as a missing key, so a read can replace a field but never empty it.
    WideString value = table_.get(name);
    if (!value.isEmpty())
        field = value;
}

// When the key is absent, the field takes the value of missing if one is given and otherwise keeps
// its own. The editor switches use the first way, the other settings the second.
void Options::exchangeBool(const char* key, bool& field, std::optional<bool> missing)
{
    const WideString name(key);
    if (writing_) {
        table_.insert(name, WideString(field ? "true" : "false"));
        return;
    }
    bool value = missing.value_or(field);
    const WideString text = table_.get(name);
    if (!text.isEmpty()) {
        halcyx::TIStringStream in(text.toNarrow());
        in.readBool(value); // any word but true or false leaves the default
    }
    field = value;
}

void Options::exchangeInt(const char* key, int32_t& field)
{
    const WideString name(key);
    if (writing_) {
        halcyx::TOStringStream out;
        out.writeInt(field);
        table_.insert(name, textOf(out));
        return;
    }
    const WideString text = table_.get(name);
    if (text.isEmpty())
        return;
    halcyx::TIStringStream in(text.toNarrow());
    // Parsed into a local, so that a word that is no number leaves the field as it was.
    int32_t value = 0;
    in.readInt(value);
    if (!in.failed())
        field = value;
}

void Options::exchangeFloat(const char* key, float& field, std::optional<float> missing)
{
    const WideString name(key);
    if (writing_) {
        halcyx::TOStringStream out;
        out.writeDouble(field);
        table_.insert(name, textOf(out));
        return;
    }
    // An absent key and an unreadable number end the same way: the given default, or the field's
    // current value when there is none.
    float value = missing.value_or(field);
    const WideString text = table_.get(name);
    if (!text.isEmpty()) {
        halcyx::TIStringStream in(text.toNarrow());
        float parsed = 0.0f;
        in.readFloat(parsed);
        if (!in.failed())
            value = parsed;
    }
    field = value;
}

void Options::exchangeColor(const char* key, ColorVector& field, const ColorVector& missing)
{
    const WideString name(key);
    if (writing_) {
        halcyx::TOStringStream out;
        halcyx::writeColorVector(out, field);
        table_.insert(name, textOf(out));
        return;
    }
    // Unlike the number and switch helpers, this one has no way to keep the current field: without
    // a readable colour it takes the default.
    ColorVector value = missing;
    const WideString text = table_.get(name);
    if (!text.isEmpty()) {
        halcyx::TIStringStream in(text.toNarrow());
        ColorVector parsed;
        halcyx::readColorVector(in, parsed);
        if (!in.failed())
            value = parsed;
    }
    field = value;
}

// Every limit runs after its keys in both directions, so that a save writes
// the value held in memory and then corrects the field.
void Options::exchange()
{
    GameOptions& g = gameOptions;

    exchangeText("misc.playerName", playerName);
    exchangeText("misc.lastSave", lastSave);
    exchangeText("misc.lastIP", lastIP);
    exchangeText("misc.keyBindings", keyBindings);
    exchangeText("misc.currentStyle", currentStyle);
    exchangeBool("misc.bonusMission", bonusMission);
    exchangeBool("misc.showMinimap", showMinimap);
    exchangeBool("misc.playedIntro", playedIntro);
    exchangeText("misc.lastMap", lastMap);
    exchangeFloat("misc.minimapZoom", minimapZoom);
    // A zoom of 5 in the file becomes 2, and 0 becomes 0.01.
    minimapZoom = std::clamp(minimapZoom, 0.01f, 2.0f);

    exchangeInt("game.runMode", runMode);
    exchangeInt("game.formationMode", formationMode);
    exchangeInt("game.messageFlow", messageFlow);
    exchangeBool("game.languageFilter", languageFilter);
    // The filter follows the option on each exchange. It is the table's address that is passed, so
    // the words may be loaded later.
    language.setFilter(languageFilter ? &language.badWords() : nullptr);

    exchangeBool("game.violenceLocked", violenceLocked);
    exchangeInt("game.violenceLevel", g.violenceLevel);
    exchangeFloat("game.ctbSpeed", g.ctbSpeed);
    exchangeInt("game.difficulty", g.difficulty);
    exchangeInt("game.turnBasedSingle", g.turnBasedSingle);
    exchangeInt("game.turnBasedMulti", g.turnBasedMulti);
    exchangeFloat("game.friendlyFire", g.friendlyFire);
    exchangeBool("game.fastTurnBased", g.fastTurnBased);
    exchangeInt("game.opponentLevelOffset", g.opponentLevelOffset);

    exchangeBool("net.checksums", netChecksums);
    exchangeInt("net.bandwidth", g.bandwidth);
    exchangeInt("net.numTeams", g.numTeams);
    exchangeBool("net.allowTeamChanges", g.allowTeamChanges);
    exchangeBool("net.turnTimeLimitOn", g.turnTimeLimitOn);
    exchangeInt("net.turnTimeLimit", g.turnTimeLimit);
    exchangeInt("net.lineOfSightType", g.lineOfSightType);
    exchangeBool("net.spectateAlliesOnly", g.spectateAlliesOnly);
    exchangeInt("net.maxSquadMembers", g.maxSquadMembers);
    exchangeBool("net.gameTimeLimitOn", g.gameTimeLimitOn);
    exchangeFloat("net.gameTimeLimit", g.gameTimeLimit);
    exchangeFloat("net.timeOfDay", g.timeOfDay);
    exchangeInt("net.squadSelectTime", g.squadSelectTime);
    exchangeInt("net.gamePoints", g.gamePoints);
    exchangeBool("net.allowXP", g.allowXP);
    exchangeBool("net.customChars", g.customChars);
    exchangeInt("net.numGames", g.numGames);
    exchangeBool("net.respawning", g.respawning);
    exchangeInt("net.pointsLimit", g.pointsLimit);
    exchangeInt("net.maxClients", maxClients);
    // A value of 1 becomes 2 and 64 becomes 32.
    maxClients = std::clamp(maxClients, 2, 32);
    // The game rules get the bounds a peer's record gets.
    g.clampToBounds();
    // Runs after the level's key and the bounds, so that with the lock on a file's level of 2
    // still ends as 0.
    if (violenceLocked)
        g.violenceLevel = 0;

    // The editor keys carry their defaults here, so reading a file that lacks them resets these
    // fields, where a missing key in the other groups leaves the field alone.
    exchangeColor("editor.tintHL", editor.tintHL, ColorVector(0.2f, 0.2f, 1.0f));
    exchangeFloat("editor.alphaHL", editor.alphaHL, 0.3f);
    exchangeBool("editor.viewReveal", editor.viewReveal, false);
    exchangeBool("editor.viewRoofPopping", editor.viewRoofPopping, true);
    exchangeBool("editor.viewGraphic", editor.viewGraphic, true);
    exchangeBool("editor.viewBBox", editor.viewBBox, false);
    exchangeBool("editor.viewPoly", editor.viewPoly, false);
    exchangeBool("editor.viewFlags", editor.viewFlags, false);
    exchangeBool("editor.viewInvisibleEntities", editor.viewInvisibleEntities, true);
    exchangeBool("editor.viewInvisibleTiles", editor.viewInvisibleTiles, true);
    exchangeBool("editor.viewZones", editor.viewZones, false);
    exchangeBool("editor.viewOrigin", editor.viewOrigin, true);
    exchangeBool("editor.viewRegion", editor.viewRegion, true);
    exchangeBool("editor.viewCameraBoundary", editor.viewCameraBoundary, true);
    exchangeBool("editor.viewTileGrid", editor.viewTileGrid, true);
    exchangeBool("editor.viewPlaceHeight", editor.viewPlaceHeight, true);
    exchangeBool("editor.viewLevelGhosting", editor.viewLevelGhosting, false);
    exchangeBool("editor.viewLevelDragGhosting", editor.viewLevelDragGhosting, false);
    exchangeBool("editor.viewLevelHiding", editor.viewLevelHiding, false);
    exchangeBool("editor.viewPlacementBB", editor.viewPlacementBB, true);
    exchangeBool("editor.viewSelectedTileBB", editor.viewSelectedTileBB, true);
    exchangeBool("editor.viewFloorHiding", editor.viewFloorHiding, false);
    exchangeBool("editor.viewTileInfo", editor.viewTileInfo, true);
    exchangeBool("editor.viewOcclusion", editor.viewOcclusion, false);
    // Has no key: it is switched off by each read and each save and so never carries over to
    // another run.
    editor.viewTransient = false;

    exchangeInt("display.width", display.width);
    exchangeInt("display.height", display.height);
    exchangeInt("display.bpp", display.bpp);
    exchangeText("display.deviceName", display.deviceName);
    exchangeText("display.cursorMode", display.cursorMode);
    // Width, height and depth are judged together, so all three keys have to be exchanged first.
    applyDisplayRule(display.width, display.height, display.bpp);

    exchangeBool("render.aaSprites", render.aaSprites);
    exchangeBool("render.aaTiles", render.aaTiles);
    exchangeBool("render.smoothShade", render.smoothShade);
    exchangeBool("render.dynamicLight", render.dynamicLight);
    exchangeBool("render.dynamicShadow", render.dynamicShadow);

    exchangeBool("sound.randomMp3", sound.randomMp3);
    exchangeText("sound.mp3Folder", sound.mp3Folder);
    exchangeInt("sound.masterVolume", sound.masterVolume);
    exchangeInt("sound.musicVolume", sound.musicVolume);
    exchangeInt("sound.sfxVolume", sound.sfxVolume);
    exchangeInt("sound.speechVolume", sound.speechVolume);
    exchangeText("sound.provider", sound.provider);
}

void Options::applyDisplay(DisplayHost& host) const
{
    host.setDisplayMode(display.width, display.height, display.bpp);
    // The mode is set even when the host has no window manager; only the redraw and the cursor
    // need one.
    if (halcyx::WWindowManager* windows = host.windowManager()) {
        windows->invalidate();
        windows->setCursorMode(display.cursorMode);
    }
}

void Options::applySound() const
{
    // This local hides the member of the same name, which is why the settings are reached through
    // this->sound below.
    halcyx::SoundManager& sound = halcyx::soundManager;
    // The provider is stored as a name and looked up at each call, so the settings file holds no
    // index into the provider list.
    sound.select3DProvider(sound.findProvider(this->sound.provider));
    sound.setRandomMusic(this->sound.randomMp3);
    sound.setMp3Folder(this->sound.mp3Folder);
    sound.setMusicVolume(this->sound.musicVolume);
    sound.setSfxVolume(this->sound.sfxVolume);
    sound.setMasterVolume(this->sound.masterVolume);
    sound.setSpeechVolume(this->sound.speechVolume);
}

void Options::applyDisplayAndSound(DisplayHost& host) const
{
    applyDisplay(host);
    applySound();
}

} // namespace kyv
