// The settings file: defaults, the text forms of each kind of value, the
// limits applied after the keys, and the write-then-rename save.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "common/Options.h"
#include "halcyx/sound/SoundManager.h"

namespace kyv {
namespace {

using halcyx::ColorVector;
using halcyx::WideString;
using namespace kyv::test;

// Reads a settings file holding the given text into fresh settings.
Options readText(const fs::path& folder, const std::string& text)
{
    // The same path is overwritten on each call for a folder, and the text goes in as it stands,
    // so callers can pass bare entries without braces or line breaks. The settings are new, so
    // nothing carries over from an earlier text.
    const fs::path file = folder / "kyv.cfg";
    writeBytes(file, text);
    Options o;
    EXPECT_TRUE(o.readSettingsFile(wide(file)));
    return o;
}

TEST(Options, NoFileGivesTheDefaultsAndTheEditorsMissingValues)
{
    const fs::path folder = scratchFolder();
    Options o;
    // Together with the check below that it is true after the read, this shows that the editor's
    // missing values are filled in by the read, even when there is no file to read.
    EXPECT_FALSE(o.editor.viewRoofPopping); // not set before the first load
    EXPECT_FALSE(o.readSettingsFile(wide(folder / "kyv.cfg")));

    EXPECT_EQ(o.editor.tintHL, ColorVector(0.2f, 0.2f, 1.0f));
    EXPECT_FLOAT_EQ(o.editor.alphaHL, 0.3f);
    EXPECT_TRUE(o.editor.viewRoofPopping);
    EXPECT_FALSE(o.editor.viewReveal);
    EXPECT_TRUE(o.editor.viewTileInfo);
    EXPECT_FALSE(o.editor.viewOcclusion);

    EXPECT_TRUE(o.playerName.isEmpty());
    EXPECT_EQ(o.keyBindings, WideString("keys.cfg"));
    EXPECT_EQ(o.currentStyle, WideString("gui/def_style.cfg"));
    EXPECT_EQ(o.lastMap, WideString("missions/assault/uphill battle.mis"));
    EXPECT_TRUE(o.showMinimap);
    EXPECT_FLOAT_EQ(o.minimapZoom, 0.13f);
    EXPECT_EQ(o.maxClients, 16);
    EXPECT_EQ(o.messageFlow, 2);
    EXPECT_EQ(o.display.width, 800);
    EXPECT_EQ(o.display.height, 600);
    EXPECT_EQ(o.display.bpp, 32);
    EXPECT_EQ(o.display.cursorMode, WideString("hardware"));
    EXPECT_TRUE(o.render.aaSprites && o.render.dynamicShadow);
    EXPECT_EQ(o.sound.provider, WideString("miles fast 2d positional audio"));
    EXPECT_EQ(o.sound.musicVolume, 60);
    EXPECT_EQ(o.sound.mp3Folder, WideString("music/custom"));

    const GameOptions& g = o.gameOptions;
    EXPECT_EQ(g.bandwidth, 4);
    EXPECT_EQ(g.numTeams, 2);
    EXPECT_TRUE(g.allowTeamChanges);
    EXPECT_EQ(g.turnTimeLimit, 20);
    EXPECT_TRUE(g.gameTimeLimitOn);
    EXPECT_FLOAT_EQ(g.gameTimeLimit, 900.0f);
    EXPECT_EQ(g.squadSelectTime, 120);
    EXPECT_EQ(g.violenceLevel, 2);
    EXPECT_EQ(g.gamePoints, 500);
    EXPECT_EQ(g.respawnDelay, 60);
    EXPECT_EQ(g.pointsLimit, 3);
}

// Every kind of value survives a save and a load; the player name takes the
// characters the file format gives a meaning to.
TEST(Options, WriteThenReadGivesEveryValueBack)
{
    const fs::path folder = scratchFolder();
    const fs::path file = folder / "kyv.cfg";
    // Braces delimit a value in the file, so they are tried balanced and reversed. The others hold
    // quotes, backslashes, both comment forms, the entry punctuation, outer blanks, letters beyond
    // ASCII and a leading #include, which a reader of the format could take for something other
    // than text.
    const std::vector<std::u16string> names = {
        u"a{b}c",           u"}{",         u"\"quoted\" name",    u"back\\slash\\", u"a//b /*c*/",
        u"semi;colon, = x", u"  padded  ", u"\u0141ukasz \u00e9", u"#include x",
    };
    for (const std::u16string& name : names) {
        SCOPED_TRACE(WideString(name.c_str()).toUtf8());
        // The values lie within the limits and many differ from the defaults, such as 8 clients
        // against 16 or a zoom of 1.25 against 0.13. A key lost on the way would show up as the
        // default in the fresh object that loads the file.
        Options saved;
        saved.playerName = WideString(name.c_str());
        saved.lastIP = "192.168.0.7";
        saved.bonusMission = true;
        saved.showMinimap = false;
        saved.minimapZoom = 1.25f;
        saved.maxClients = 8;
        saved.violenceLocked = false;
        saved.languageFilter = false;
        saved.runMode = 1;
        saved.gameOptions.ctbSpeed = 1.5f;
        saved.gameOptions.friendlyFire = 0.75f;
        saved.gameOptions.turnTimeLimitOn = true;
        saved.gameOptions.bandwidth = 16;
        saved.gameOptions.gamePoints = 150000;
        saved.gameOptions.timeOfDay = -1.0f;
        saved.gameOptions.numGames = 7;
        // Fractions of powers of two have short exact decimal forms, so the colour can be compared
        // for exact equality after its trip through text.
        saved.editor.tintHL = ColorVector(0.5f, 0.25f, 0.125f);
        saved.editor.alphaHL = 0.75f;
        saved.editor.viewReveal = true;
        saved.editor.viewRoofPopping = false;
        saved.display.width = 1024;
        saved.display.height = 768;
        saved.display.bpp = 0;
        saved.display.cursorMode = "software";
        saved.render.aaTiles = false;
        saved.sound.masterVolume = 35;
        saved.sound.randomMp3 = true;
        ASSERT_TRUE(saved.writeSettingsFile(wide(file)));
        EXPECT_FALSE(fs::exists(folder / "kyv.cfg.tmp"));

        Options loaded;
        ASSERT_TRUE(loaded.readSettingsFile(wide(file)));
        EXPECT_EQ(loaded.playerName.toUtf8(), saved.playerName.toUtf8());
        EXPECT_EQ(loaded.lastIP, saved.lastIP);
        EXPECT_TRUE(loaded.bonusMission);
        EXPECT_FALSE(loaded.showMinimap);
        EXPECT_FLOAT_EQ(loaded.minimapZoom, 1.25f);
        EXPECT_EQ(loaded.maxClients, 8);
        EXPECT_EQ(loaded.runMode, 1);
        EXPECT_FLOAT_EQ(loaded.gameOptions.ctbSpeed, 1.5f);
        EXPECT_FLOAT_EQ(loaded.gameOptions.friendlyFire, 0.75f);
        EXPECT_TRUE(loaded.gameOptions.turnTimeLimitOn);
        EXPECT_EQ(loaded.gameOptions.bandwidth, 16);
        EXPECT_EQ(loaded.gameOptions.gamePoints, 150000);
        EXPECT_FLOAT_EQ(loaded.gameOptions.timeOfDay, -1.0f);
        EXPECT_EQ(loaded.gameOptions.numGames, 7);
        EXPECT_EQ(loaded.editor.tintHL, ColorVector(0.5f, 0.25f, 0.125f));
        EXPECT_FLOAT_EQ(loaded.editor.alphaHL, 0.75f);
        EXPECT_TRUE(loaded.editor.viewReveal);
        EXPECT_FALSE(loaded.editor.viewRoofPopping);
        EXPECT_EQ(loaded.display.width, 1024);
        EXPECT_EQ(loaded.display.height, 768);
        EXPECT_EQ(loaded.display.bpp, 0);
        EXPECT_EQ(loaded.display.cursorMode, WideString("software"));
        EXPECT_FALSE(loaded.render.aaTiles);
        EXPECT_EQ(loaded.sound.masterVolume, 35);
        EXPECT_TRUE(loaded.sound.randomMp3);
    }
}

TEST(Options, TheFileHoldsOneEntryPerKeyInKeyOrder)
{
    const fs::path folder = scratchFolder();
    Options o;
    o.editor.tintHL = ColorVector(0.2f, 0.2f, 1.0f);
    ASSERT_TRUE(o.writeSettingsFile(wide(folder / "kyv.cfg")));
    const std::string text = readBytes(folder / "kyv.cfg");
    // Searching for both entries as one string also proves that they are neighbours and that CR LF
    // ends an entry.
    EXPECT_NE(text.find("{display.bpp} = {32}\r\n{display.cursorMode} = {hardware}\r\n"), std::string::npos);
    EXPECT_NE(text.find("{misc.minimapZoom} = {0.13}\r\n"), std::string::npos);
    EXPECT_NE(text.find("{misc.showMinimap} = {true}\r\n"), std::string::npos);
    // Components are written without needless decimals: 1.0f becomes 1, and 0.2f becomes 0.2
    // rather than its longer binary value.
    EXPECT_NE(text.find("{editor.tintHL} = {ColorVector( 0.2, 0.2, 1 )}\r\n"), std::string::npos);
    EXPECT_LT(text.find("{display.bpp}"), text.find("{editor.alphaHL}"));
    std::size_t lines = 0;
    // Starting the next search at at + 2 steps over both characters of the CR LF just found, so
    // each line end is counted once.
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
        ++lines;
    EXPECT_EQ(lines, 84u); // every key once; the unkeyed fields are not written
}

struct ReadCase {
    const char* text;
    std::function<bool(const Options&)> holds;
};

// An unreadable value leaves the default or the missing value in place instead of failing the
// read, so readText still reports success. sfxVolume = loud keeps 100, whereas 0x10 gives 16 and
// 010, read as octal, gives 8. showMinimap = yes stays true because the word is not recognised,
// not because it means true; viewRoofPopping = no stays true for the same reason.
TEST(Options, ValuesAreReadInTheirTextFormsAndLimited)
{
    const fs::path folder = scratchFolder();
    // Numbers outside a range move to the nearer bound: maxClients 1 becomes 2 and 99 becomes 32,
    // turnTimeLimit 200 becomes 120. bandwidth 3 becomes 4 and gamePoints 300 becomes 500, which
    // are also their defaults, while 8 and 50000 stay. The violenceLocked case ends at level 0
    // although the level follows the lock in the text, because the limits wait until the keys are
    // read; without the lock level 3 stays.
    const std::vector<ReadCase> cases = {
        // Limits after the keys.
        {"net.bandwidth = 3", [](const Options& o) { return o.gameOptions.bandwidth == 4; }},
        {"net.bandwidth = 8", [](const Options& o) { return o.gameOptions.bandwidth == 8; }},
        {"net.gamePoints = 300", [](const Options& o) { return o.gameOptions.gamePoints == 500; }},
        {"net.gamePoints = 50000", [](const Options& o) { return o.gameOptions.gamePoints == 50000; }},
        {"net.maxClients = 1", [](const Options& o) { return o.maxClients == 2; }},
        {"net.maxClients = 99", [](const Options& o) { return o.maxClients == 32; }},
        {"net.turnTimeLimit = 200", [](const Options& o) { return o.gameOptions.turnTimeLimit == 120; }},
        {"net.turnTimeLimit = 1", [](const Options& o) { return o.gameOptions.turnTimeLimit == 5; }},
        {"net.gameTimeLimit = 5000", [](const Options& o) { return o.gameOptions.gameTimeLimit == 1800.0f; }},
        {"net.gameTimeLimit = 10", [](const Options& o) { return o.gameOptions.gameTimeLimit == 60.0f; }},
        {"net.squadSelectTime = 500", [](const Options& o) { return o.gameOptions.squadSelectTime == 180; }},
        {"net.pointsLimit = 0", [](const Options& o) { return o.gameOptions.pointsLimit == 1; }},
        {"net.pointsLimit = 101", [](const Options& o) { return o.gameOptions.pointsLimit == 100; }},
        {"misc.minimapZoom = 5", [](const Options& o) { return o.minimapZoom == 2.0f; }},
        {"misc.minimapZoom = 0", [](const Options& o) { return o.minimapZoom == 0.01f; }},
        {"game.opponentLevelOffset = -3", [](const Options& o) { return o.gameOptions.opponentLevelOffset == 0; }},
        {"game.violenceLocked = true game.violenceLevel = 3",
         [](const Options& o) { return o.violenceLocked && o.gameOptions.violenceLevel == 0; }},
        {"game.violenceLevel = 3", [](const Options& o) { return o.gameOptions.violenceLevel == 3; }},
        // Booleans: TRUE and FALSE in any case; any other word changes nothing.
        {"misc.bonusMission = True", [](const Options& o) { return o.bonusMission; }},
        {"misc.showMinimap = fAlSe", [](const Options& o) { return !o.showMinimap; }},
        {"misc.showMinimap = yes", [](const Options& o) { return o.showMinimap; }},
        {"editor.viewRoofPopping = no", [](const Options& o) { return o.editor.viewRoofPopping; }},
        {"editor.viewRoofPopping = false", [](const Options& o) { return !o.editor.viewRoofPopping; }},
        // Integers: hexadecimal and octal prefixes; no number keeps the value.
        {"sound.sfxVolume = 0x10", [](const Options& o) { return o.sound.sfxVolume == 16; }},
        {"sound.sfxVolume = 010", [](const Options& o) { return o.sound.sfxVolume == 8; }},
        {"sound.sfxVolume = loud", [](const Options& o) { return o.sound.sfxVolume == 100; }},
        // Floats: a token of 20 characters or more is unreadable.
        {"game.ctbSpeed = 1.50000000000000000", [](const Options& o) { return o.gameOptions.ctbSpeed == 1.5f; }},
        {"game.ctbSpeed = 1.500000000000000000", [](const Options& o) { return o.gameOptions.ctbSpeed == 1.0f; }},
        {"editor.alphaHL = x", [](const Options& o) { return o.editor.alphaHL == 0.3f; }},
        // Colours in either form; anything else is the missing value.
        {"editor.tintHL = {Color(255, 0, 51)}",
         [](const Options& o) { return o.editor.tintHL == ColorVector(1.0f, 0.0f, 51 * 0.003921569f); }},
        {"editor.tintHL = {ColorVector( 0.5, 0.5 )}",
         [](const Options& o) { return o.editor.tintHL == ColorVector(0.2f, 0.2f, 1.0f); }},
        // A text key with an empty value keeps its text.
        {"misc.keyBindings = {}", [](const Options& o) { return o.keyBindings == WideString("keys.cfg"); }},
        {"misc.keyBindings = {my keys.cfg}",
         [](const Options& o) { return o.keyBindings == WideString("my keys.cfg"); }},
    };
    // The two ctbSpeed texts differ by a single zero: the shorter reads as 1.5, the longer reaches
    // 20 characters and leaves the default of 1.0. For Color(255, 0, 51) the components are scaled
    // by 0.003921569, about 1/255, giving 1, 0 and 0.2; the test multiplies by the same factor so
    // that exact comparison holds. ColorVector with two components is not a colour, so the missing
    // value 0.2, 0.2, 1 appears.
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(c.holds(readText(folder, c.text)));
    }
}

// Game rules out of range in the file get the bounds that a record from a
// peer gets, field by field.
TEST(Options, GameRulesFromTheFileGetThePeersBounds)
{
    // A rule is brought out of bounds in two ways, by text in the file and by raw on the defaults,
    // and the two results are compared. holds also fixes the expected number, so both paths going
    // wrong in the same way would be noticed.
    struct Case {
        const char* text;
        std::function<void(GameOptions&)> raw; // the value as written, set on the defaults
        std::function<bool(const GameOptions&)> holds;
    };
    // Values are moved to the bound they passed: difficulty 9 becomes 3 and -1 becomes 0, numTeams
    // 500 becomes 32. The lower bound is not 0 everywhere: ctbSpeed stops at 0.25, numTeams,
    // maxSquadMembers and numGames at 1, and timeOfDay at -1, so -7 becomes -1.
    const std::vector<Case> cases = {
        {"game.difficulty = 9", [](GameOptions& g) { g.difficulty = 9; },
         [](const GameOptions& g) { return g.difficulty == 3; }},
        {"game.difficulty = -1", [](GameOptions& g) { g.difficulty = -1; },
         [](const GameOptions& g) { return g.difficulty == 0; }},
        {"game.ctbSpeed = 40", [](GameOptions& g) { g.ctbSpeed = 40.0f; },
         [](const GameOptions& g) { return g.ctbSpeed == 2.0f; }},
        {"game.ctbSpeed = 0", [](GameOptions& g) { g.ctbSpeed = 0.0f; },
         [](const GameOptions& g) { return g.ctbSpeed == 0.25f; }},
        {"game.friendlyFire = 3.5", [](GameOptions& g) { g.friendlyFire = 3.5f; },
         [](const GameOptions& g) { return g.friendlyFire == 1.0f; }},
        {"game.friendlyFire = -0.5", [](GameOptions& g) { g.friendlyFire = -0.5f; },
         [](const GameOptions& g) { return g.friendlyFire == 0.0f; }},
        {"game.turnBasedSingle = 7", [](GameOptions& g) { g.turnBasedSingle = 7; },
         [](const GameOptions& g) { return g.turnBasedSingle == 2; }},
        {"game.turnBasedMulti = -4", [](GameOptions& g) { g.turnBasedMulti = -4; },
         [](const GameOptions& g) { return g.turnBasedMulti == 0; }},
        {"game.violenceLevel = 12", [](GameOptions& g) { g.violenceLevel = 12; },
         [](const GameOptions& g) { return g.violenceLevel == 3; }},
        {"net.numTeams = 0", [](GameOptions& g) { g.numTeams = 0; },
         [](const GameOptions& g) { return g.numTeams == 1; }},
        {"net.numTeams = 500", [](GameOptions& g) { g.numTeams = 500; },
         [](const GameOptions& g) { return g.numTeams == 32; }},
        {"net.lineOfSightType = 3", [](GameOptions& g) { g.lineOfSightType = 3; },
         [](const GameOptions& g) { return g.lineOfSightType == 2; }},
        {"net.maxSquadMembers = 0", [](GameOptions& g) { g.maxSquadMembers = 0; },
         [](const GameOptions& g) { return g.maxSquadMembers == 1; }},
        {"net.maxSquadMembers = 40", [](GameOptions& g) { g.maxSquadMembers = 40; },
         [](const GameOptions& g) { return g.maxSquadMembers == 6; }},
        {"net.timeOfDay = 30", [](GameOptions& g) { g.timeOfDay = 30.0f; },
         [](const GameOptions& g) { return g.timeOfDay == 24.0f; }},
        {"net.timeOfDay = -7", [](GameOptions& g) { g.timeOfDay = -7.0f; },
         [](const GameOptions& g) { return g.timeOfDay == -1.0f; }},
        {"net.numGames = 0", [](GameOptions& g) { g.numGames = 0; },
         [](const GameOptions& g) { return g.numGames == 1; }},
        {"net.numGames = 2000000000", [](GameOptions& g) { g.numGames = 2000000000; },
         [](const GameOptions& g) { return g.numGames == 100; }},
    };
    const fs::path folder = scratchFolder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const GameOptions fromFile = readText(folder, c.text).gameOptions;
        EXPECT_TRUE(c.holds(fromFile));
        // Starts from the same defaults as the read, so that raw is the one change made before
        // clamping.
        GameOptions fromPeer = Options().gameOptions;
        c.raw(fromPeer);
        fromPeer.clampToBounds();
        // The whole records are compared as bytes, so a limit that touched another field in one
        // path would also fail here.
        EXPECT_EQ(fromFile.toBytes(), fromPeer.toBytes());
    }
}

TEST(Options, DisplayRuleKeepsWindowsAndTheFourModes)
{
    struct Case {
        int32_t width, height, bpp;
        int32_t wantWidth, wantHeight, wantBpp;
    };
    // Width, height and depth are judged together. Depth 0 is a window: 900 by 700 and 1024 by 768
    // stay, but 1025 by 768 and 640 by 480 go back to 800 by 600 with depth 0 kept. With another
    // depth the size must be a known mode: 900 by 700 at 32 becomes 800 by 600, and a depth of 24
    // becomes 32.
    const Case cases[] = {
        {1024, 768, 0, 1024, 768, 0},   {900, 700, 0, 900, 700, 0},     {800, 600, 16, 800, 600, 16},
        {1024, 768, 32, 1024, 768, 32}, {1280, 1024, 32, 800, 600, 32}, {640, 480, 0, 800, 600, 0},
        {800, 600, 24, 800, 600, 32},   {900, 700, 32, 800, 600, 32},   {1025, 768, 0, 800, 600, 0},
    };
    const fs::path folder = scratchFolder();
    for (const Case& c : cases) {
        const std::string text = "display.width = " + std::to_string(c.width) +
            " display.height = " + std::to_string(c.height) + " display.bpp = " + std::to_string(c.bpp);
        SCOPED_TRACE(text);
        const Options o = readText(folder, text);
        EXPECT_EQ(o.display.width, c.wantWidth);
        EXPECT_EQ(o.display.height, c.wantHeight);
        EXPECT_EQ(o.display.bpp, c.wantBpp);
    }
}

// Each limit runs after its key was written: the file gets the value held in
// memory, the field is corrected afterwards.
TEST(Options, SavingWritesTheHeldValueThenLimitsTheField)
{
    const fs::path folder = scratchFolder();
    Options o;
    // Both values break a limit: 3 is not an accepted bandwidth, and a locked violence level has
    // to be 0.
    o.gameOptions.bandwidth = 3;
    o.violenceLocked = true;
    o.gameOptions.violenceLevel = 3;
    ASSERT_TRUE(o.writeSettingsFile(wide(folder / "kyv.cfg")));
    const std::string text = readBytes(folder / "kyv.cfg");
    EXPECT_NE(text.find("{net.bandwidth} = {3}"), std::string::npos);
    EXPECT_NE(text.find("{game.violenceLevel} = {3}"), std::string::npos);
    // The save changes the object it was called on: 3 becomes 4 here and the locked level becomes
    // 0 below. A second save would therefore write 4.
    EXPECT_EQ(o.gameOptions.bandwidth, 4);
    EXPECT_EQ(o.gameOptions.violenceLevel, 0);
}

// The file is replaced only by a complete new one.
TEST(Options, AFailedSaveLeavesTheOldFile)
{
    const fs::path folder = scratchFolder();
    const fs::path file = folder / "kyv.cfg";
    Options o;
    o.playerName = "first";
    ASSERT_TRUE(o.writeSettingsFile(wide(file)));
    // Taken while the file holds "first"; the name is changed before the failing saves, so a write
    // that got through would alter these bytes.
    const std::string before = readBytes(file);

    // The temporary name is taken by a folder: nothing can be written.
    fs::create_directory(folder / "kyv.cfg.tmp");
    o.playerName = "second";
    EXPECT_FALSE(o.writeSettingsFile(wide(file)));
    EXPECT_EQ(readBytes(file), before);
    fs::remove(folder / "kyv.cfg.tmp");

    // A folder that does not exist: no file, no leftovers.
    EXPECT_FALSE(o.writeSettingsFile(wide(folder / "missing" / "kyv.cfg")));
    EXPECT_FALSE(fs::exists(folder / "missing"));

    // A full disk: the write fails and the old file stays.
    if (fs::exists("/dev/full")) {
        // Writes to /dev/full fail with no space left, and the link sends the temporary file's
        // data there. The rename must not follow, or the link would take the place of the
        // settings.
        fs::create_symlink("/dev/full", folder / "kyv.cfg.tmp");
        EXPECT_FALSE(o.writeSettingsFile(wide(file)));
        EXPECT_EQ(readBytes(file), before);
    }
}

// A settings file that is a FIFO or a device reads as a missing one, at once:
// start-up never waits for a FIFO's other end.
TEST(Options, ASettingsFileThatIsNoPlainFileReadsAsMissing)
{
    const fs::path folder = scratchFolder();
    // Opening a FIFO for reading normally blocks until something opens it for writing, and
    // /dev/zero delivers bytes without end, so a reader that treats either as a plain file would
    // hang.
    ASSERT_TRUE(halcyx::test::makeFifo(folder / "fifo.cfg"));
    fs::create_symlink("/dev/zero", folder / "device.cfg");
    for (const char* name : {"fifo.cfg", "device.cfg"}) {
        SCOPED_TRACE(name);
        Options o;
        o.playerName = "kept";
        // Starts as true so that the false checked below must come from the call.
        bool opened = true;
        EXPECT_TRUE(halcyx::test::finishesBesideFifo(folder / "fifo.cfg", [&] {
            opened = o.readSettingsFile(wide(folder / name));
        })) << "the read waited for the FIFO's other end";
        EXPECT_FALSE(opened);
        EXPECT_EQ(o.playerName, WideString("kept"));
        EXPECT_EQ(o.maxClients, 16);
    }
}

// A settings file that is a symbolic link stays one: the save goes to the
// link's target, through a temporary file beside the target.
TEST(Options, SavingThroughALinkWritesItsTarget)
{
    const fs::path folder = scratchFolder();
    // A relative link is resolved from the folder that holds it. game/kyv.cfg leads to
    // settings/current.cfg, and that one's real/kyv.cfg means settings/real/kyv.cfg; resolving it
    // from the working folder or from game would miss the file.
    fs::create_directories(folder / "settings" / "real");
    fs::create_directories(folder / "game");
    const fs::path target = folder / "settings" / "real" / "kyv.cfg";
    writeBytes(target, "{misc.playerName} = {old}\r\n");
    // A relative link to a relative link to the file.
    fs::create_symlink("real/kyv.cfg", folder / "settings" / "current.cfg");
    fs::create_symlink("../settings/current.cfg", folder / "game" / "kyv.cfg");
    const fs::path link = folder / "game" / "kyv.cfg";

    Options o;
    ASSERT_TRUE(o.readSettingsFile(wide(link)));
    EXPECT_EQ(o.playerName, WideString("old"));
    o.playerName = "new";
    ASSERT_TRUE(o.writeSettingsFile(wide(link)));
    // Renaming a new file onto the link's own name would replace the link with a plain file and
    // leave the target old, so both links are checked.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_symlink(folder / "settings" / "current.cfg"));
    EXPECT_EQ(fs::read_symlink(link), fs::path("../settings/current.cfg"));
    EXPECT_NE(readBytes(target).find("{misc.playerName} = {new}"), std::string::npos);
    // No temporary file may remain beside the link or beside the target. The target's folder is
    // where it belongs, as a rename works within one file system.
    EXPECT_FALSE(fs::exists(folder / "game" / "kyv.cfg.tmp"));
    EXPECT_FALSE(fs::exists(target.string() + ".tmp"));

    // A link whose target is missing: the save makes the target.
    fs::remove(target);
    ASSERT_TRUE(o.writeSettingsFile(wide(link)));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_regular_file(target));

    // A link that ends at a device or in a loop is not saved through, and stays.
    for (const char* end : {"/dev/null", "loop.cfg"}) {
        SCOPED_TRACE(end);
        // The name loop.cfg is itself the second link's target, which makes a link that leads back
        // to itself.
        const fs::path odd = folder / "game" / "loop.cfg";
        // Removes the link and not what it points to; in the first round there is nothing to
        // remove, which is no error.
        fs::remove(odd);
        fs::create_symlink(end, odd);
        EXPECT_FALSE(o.writeSettingsFile(wide(odd)));
        EXPECT_TRUE(fs::is_symlink(odd));
        EXPECT_EQ(fs::read_symlink(odd), fs::path(end));
    }
}

} // namespace
} // namespace kyv

TEST(Options, ApplyingHandsTheSoundGroupToTheSoundManagerAndTheModeToTheHost)
{
    struct Host : kyv::DisplayHost {
        // Stays empty if the switch is never asked for, so the comparison with the three numbers
        // also proves the call.
        std::vector<int32_t> mode;
        bool setDisplayMode(int32_t width, int32_t height, int32_t bitsPerPixel) override
        {
            mode = {width, height, bitsPerPixel};
            return false; // a refused switch changes nothing else
        }
        // Applying has to cope with a host that has no window manager.
        halcyx::WWindowManager* windowManager() const override { return nullptr; }
    } host;
    kyv::Options settings;
    settings.setSoundDefaults();
    settings.display.width = 1024;
    settings.display.height = 768;
    settings.display.bpp = 16;
    // Four different numbers, so two volumes handed over in each other's place would be noticed.
    settings.sound.musicVolume = 31;
    settings.sound.sfxVolume = 42;
    settings.sound.masterVolume = 53;
    settings.sound.speechVolume = 64;
    settings.applyDisplayAndSound(host);
    EXPECT_EQ(host.mode, (std::vector<int32_t>{1024, 768, 16}));
    EXPECT_EQ(halcyx::soundManager.getMusicVolume(), 31);
    EXPECT_EQ(halcyx::soundManager.getSfxVolume(), 42);
    EXPECT_EQ(halcyx::soundManager.getMasterVolume(), 53);
    EXPECT_EQ(halcyx::soundManager.getSpeechVolume(), 64);
}
