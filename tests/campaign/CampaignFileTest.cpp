// The campaign file: both forms byte for byte, the map-only re-read, the
// older versions, cut and swollen files, paths outside the content folders
// and the write through a temporary file.
#include <gtest/gtest.h>

#include <string>

#include "game/campaign/CampaignData.h"
#include "game/core/RecordHeader.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/RamFile.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/image/Image24.h"
#include "halcyx/image/Image32.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/imageformat/Status.h"
#include "tests/support/TestFiles.h"

namespace kyv {
namespace {

using halcyx::WideString;

// The bytes the campaign writes in a form; empty when the write fails.
std::string bytesOf(CampaignData& campaign, bool referenceForm)
{
    // Written in an inner scope so that the stream is finished and gone before the text is taken
    // from the file.
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    bool written = false;
    {
        halcyx::BOStream out(file.get(), true);
        written = campaign.write(out, nullptr, referenceForm);
        out.clearLookahead();
    }
    // The length is passed explicitly because the form is binary: zero bytes inside it must not
    // end the string.
    return written ? std::string(file->text().c_str(), file->text().length()) : std::string();
}

// Reads bytes into the campaign with the flags.
bool readBytes(CampaignData& campaign, const std::string& bytes, bool mapOnly, bool editing, bool withProgress,
               halcyx::Status* progress = nullptr)
{
    // The memory file works on a writable buffer, so the bytes are copied. The copy is declared
    // first and therefore outlives both the file and the stream that use it.
    std::string copy = bytes;
    auto memory = halcyx::RefPtr<halcyx::RamFile>::adopt(new halcyx::RamFile);
    memory->open(copy.data(), static_cast<int32_t>(copy.size()));
    halcyx::BIStream in(memory.get(), true);
    return campaign.read(in, progress, mapOnly, editing, withProgress);
}

halcyx::RefPtr<halcyx::ImageZAR> cellImage(uint8_t shade)
{
    // Red carries the shade and green rises by 40 per column, from 0 to 120, so pictures of
    // different cells differ in their bytes.
    auto picture = halcyx::makeRef<halcyx::Image32>(halcyx::Size{4, 3});
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4; ++x)
            picture->setPixel(halcyx::Point{x, y}, halcyx::Color32::rgb(shade, static_cast<uint8_t>(x * 40), 9));
    return halcyx::ImageZAR::constructFromImage(picture.get(), 0);
}

// A campaign of 3 x 2 cells with pictures, weights and every list filled.
void fillSample(CampaignData& campaign)
{
    CoreMission core;
    core.name = WideString("core_a");
    core.missionFile = WideString("missions/a.mis");
    core.state = CoreMission::Visited;
    core.x = 40;
    campaign.coreMissions.push_back(core);
    // The same object is pushed twice: the second entry keeps the mission file, the visited state
    // and x = 40 of the first and differs only in what is set from here on.
    core.name = WideString("core_b");
    core.isBunker = true;
    core.colour = bunkerColour;
    core.vehicleMission = true;
    campaign.coreMissions.push_back(core);
    SpecialMission special;
    special.name = WideString("wreck");
    special.shouldMorph = true;
    special.onceOnly = false;
    campaign.specialMissions.push_back(special);
    RandomForce force;
    force.name = WideString("raiders");
    force.alignment = WideString("bad");
    force.minimumCount = 2;
    force.maximumCount = 5;
    // Critter files, levels and weights run in parallel, two entries each, so index 1 is b.ent at
    // level 4 with weight 1.
    force.critterFiles = {WideString("entities/a.ent"), WideString("entities/b.ent")};
    force.levels = {2, 4};
    force.weights = {3, 1};
    force.missionFile = WideString("landscapes/plains.mis");
    campaign.randomForces.push_back(force);
    force.name = WideString("empty_landscape");
    // The second force has empty critter lists but still its landscape file, which covers lists of
    // length zero between filled fields.
    force.critterFiles.clear();
    force.levels.clear();
    force.weights.clear();
    campaign.randomForces.push_back(force);
    campaign.landscapes = {WideString("landscapes/plains.mis")};
    campaign.prefabs = {WideString("characters/a.chr")};
    campaign.gridColumns = 3;
    campaign.gridRows = 2;
    campaign.cellSize = 60;
    // The cells exist only after this call, so it must follow the column and row counts and come
    // before the loop that fills them.
    campaign.resizeGrid();
    for (uint32_t c = 0; c < 3; ++c)
        for (uint32_t r = 0; r < 2; ++r) {
            CampaignTile& tile = campaign.cell(c, r);
            // Yields 0, 1 and 2 across the grid. Cell (2, 0) gets 2 and cell (2, 1) gets 0; later
            // tests rely on the first.
            tile.visibility = static_cast<int32_t>((c + r) % 3);
            // One weight per entry of the matching list: two forces, one special mission, one
            // landscape. Cell (2, 1) therefore holds the force weights 2 and 1, which several
            // tests look for.
            tile.forceWeights = {static_cast<int32_t>(c), 1};
            tile.specialWeights = {static_cast<int32_t>(r)};
            // Column 1 is then left without a picture, so both the present and the absent case go
            // through the file.
            tile.landscapeWeights = {2};
            if (c != 1)
                tile.image = cellImage(static_cast<uint8_t>(30 * c + r));
        }
    // Red is 50 times the column and stays within a byte, at most 200 in column 4. The round trip
    // checks column 3 for 150.
    auto map = halcyx::makeRef<halcyx::Image24>(halcyx::Size{5, 4});
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 5; ++x)
            map->setPixel(halcyx::Point{x, y}, halcyx::Color32::rgb(static_cast<uint8_t>(x * 50), 7, 9));
    campaign.mapImage = map;
    campaign.pendingMission = WideString("missions/a.mis");
    campaign.pendingKind = MissionRevisit;
    campaign.squadLevel = 6;
    campaign.bestOutdoorsman = 44;
    campaign.hasScout = 1;
    campaign.vehicleSpeed = 0.75f;
    campaign.variables.set(WideString("V"), WideString("1"));
    // Larger than 32 bits can hold, so a reader or writer that narrows the time changes the value.
    campaign.gameTime = 123456789012LL;
    campaign.lastSlowUpdate = 99;
    campaign.leaderExperience = 1500;
    campaign.toughGuy = 1;
    // The stored record is plain text, not a real member: the campaign only has to carry these
    // bytes, not interpret them.
    campaign.squadStore.push_back(halcyx::makeRef<halcyx::StringFile>(halcyx::String("member bytes")));
    campaign.leaderName = WideString("Vera");
    campaign.portraitFiles[1] = WideString("gui/char/Vera");
    campaign.portraitHitPoints[1] = 31.5f;
    campaign.viewX = 10.0f;
    campaign.partyX = 120.0f;
    campaign.archiveTitleKeys = {WideString("t")};
    campaign.archiveBinkFiles = {WideString("b.bik")};
    campaign.visitedMissions = {WideString("core_a")};
    campaign.storedNameList = {WideString("s")};
    campaign.extraLocationNames = {WideString("x")};
    campaign.openedMissions = {WideString("core_b")};
    campaign.briefingMissions = {WideString("core_a")};
    campaign.briefingTexts = {WideString("Go.")};
    campaign.completedMissions = {WideString("core_a")};
    campaign.quarterMasterImport = {{WideString("p1"), WideString("knife"), 2}};
    // Items and counts are parallel lists, so this pair means two knives.
    campaign.quarterMasterItems = {WideString("knife")};
    campaign.quarterMasterCounts = {2};
    campaign.recruitsImport = {{WideString("r1"), WideString("entities/r.ent"), WideString("add")}};
    campaign.recruitsPool.push_back({halcyx::makeRef<halcyx::StringFile>(halcyx::String("recruit")), 1,
                                     WideString("entities/r.ent")});
    // A pool entry with a null file, which must read back as null and not as an empty file.
    campaign.recruitsPool.push_back({nullptr, 3, WideString("entities/gone.ent")});
    campaign.namedCounters[WideString("kills")] = 4;
    campaign.nextMemberId = 9;
    campaign.squadGroups[2] = {3, 5};
}

// Gives each test a scratch folder as the only search path and a capture of the warnings.
// Campaigns are built in memory by the tests themselves; only those that go through a file name
// need the folder.
class CampaignFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = halcyx::test::scratchFolder();
        halcyx::fileManager.setCreated(true);
        halcyx::fileManager.create();
        halcyx::fileManager.setSearchPath(WideString::fromUtf8(folder_.string().c_str()));
        // The image manager is global and shared by the tests, so it is created just once. The
        // campaign's pictures are read and written while it exists.
        if (!halcyx::imageFormatManager.isCreated()) {
            halcyx::imageFormatManager.setCreated(true);
            halcyx::imageFormatManager.create();
        }
    }
    // The file manager outlives the test, so its path must not go on pointing at this scratch
    // folder.
    void TearDown() override { halcyx::fileManager.setSearchPath(WideString()); }

    void store(const char* name, const std::string& bytes) { halcyx::test::writeBytes(folder_ / name, bytes); }

    halcyx::test::WarningCapture warnings_;
    halcyx::test::fs::path folder_;
};

TEST_F(CampaignFileTest, BothFormsReadBackByteForByte)
{
    CampaignData campaign;
    fillSample(campaign);
    // The reference form names the campaign file instead of carrying weights and pictures. This
    // test stores no such file, so the read has to succeed without it.
    campaign.campaignFileName = WideString("campaigns/sample.cam");
    // Write, read, write again and compare: a field that the reader drops, reorders or alters
    // shows up as a difference. The full form is read with the editing flag on, the reference form
    // with it off.
    for (const bool referenceForm : {false, true}) {
        const std::string first = bytesOf(campaign, referenceForm);
        ASSERT_FALSE(first.empty());
        CampaignData read;
        ASSERT_TRUE(readBytes(read, first, false, !referenceForm, false)) << referenceForm;
        EXPECT_EQ(bytesOf(read, referenceForm), first) << (referenceForm ? "reference" : "full") << " form";
    }
    // Comparing bytes cannot tell whether a value landed in the right place, so a few known values
    // of the sample are checked by hand.
    CampaignData read;
    ASSERT_TRUE(readBytes(read, bytesOf(campaign, false), false, true, false));
    ASSERT_TRUE(read.mapImage);
    EXPECT_EQ(read.mapImage->getPixel(halcyx::Point{3, 2}).r, 150);
    // Column 2 was given pictures and column 1 was not, so this pair shows that absent pictures
    // stay absent and do not shift the others.
    ASSERT_TRUE(read.cell(2, 1).image);
    EXPECT_FALSE(read.cell(1, 1).image);
    EXPECT_EQ(read.cell(2, 1).forceWeights, (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(read.coreMissions[1].colour.z, bunkerColour.z);
    EXPECT_FALSE(read.recruitsPool[1].file) << "an entry without a file reads back without one";
    EXPECT_EQ(read.namedCounters[WideString("kills")], 4);
}

TEST_F(CampaignFileTest, AnEmptyCampaignReadsBackAsAResetOne)
{
    CampaignData campaign;
    CampaignData read;
    // Set to something other than the default, so the check for 10 below proves that the read
    // overwrites old state.
    read.squadLevel = 3;
    ASSERT_TRUE(readBytes(read, bytesOf(campaign, false), false, false, false));
    EXPECT_EQ(bytesOf(read, false), bytesOf(campaign, false));
    EXPECT_EQ(read.squadLevel, 10);
    EXPECT_EQ(read.partyX, 50.0f);
    EXPECT_EQ(read.pendingKind, 0);
}

TEST_F(CampaignFileTest, TheMapOnlyReadRestoresWeightsAndPicturesAndKeepsProgress)
{
    CampaignData authored;
    fillSample(authored);
    // The full form goes to disk first; the name set afterwards lets the reference form point to
    // it.
    store("sample.cam", bytesOf(authored, false));
    authored.campaignFileName = WideString("sample.cam");
    const std::string saved = bytesOf(authored, true);

    CampaignData campaign;
    // First half of loading a save: the reference form brings progress and visibility, but neither
    // weights nor pictures.
    ASSERT_TRUE(readBytes(campaign, saved, false, false, false));
    EXPECT_EQ(campaign.campaignFileName, WideString("sample.cam"));
    // The grid is a list of columns, so its size is 3 for a map of 3 x 2.
    ASSERT_EQ(campaign.grid.size(), 3u);
    // Still two entries, one for each force in the save, but zeroed.
    EXPECT_EQ(campaign.cell(2, 1).forceWeights, (std::vector<int32_t>{0, 0})) << "the reference form has no weights";
    EXPECT_FALSE(campaign.cell(0, 0).image);
    EXPECT_EQ(campaign.cell(2, 0).visibility, 2);

    // Second half: the map-only read of the authored file fills in weights and pictures on top of
    // the loaded save and must leave progress alone.
    ASSERT_TRUE(campaign.readFromFile(WideString("sample.cam"), nullptr, true, false, false));
    EXPECT_EQ(campaign.cell(2, 1).forceWeights, (std::vector<int32_t>{2, 1}));
    EXPECT_TRUE(campaign.cell(0, 0).image);
    EXPECT_TRUE(campaign.mapImage);
    EXPECT_EQ(campaign.cell(2, 0).visibility, 2) << "the visibility of the save stays";
    EXPECT_EQ(campaign.pendingMission, WideString("missions/a.mis"));
}

TEST_F(CampaignFileTest, AFailedMapOnlyReadKeepsTheRunningCampaign)
{
    CampaignData other;
    // A grid of 4 x 4 is valid in itself but cannot be laid over the sample's 3 x 2.
    other.gridColumns = 4;
    other.gridRows = 4;
    other.resizeGrid();
    store("other.cam", bytesOf(other, false));
    std::string cut = bytesOf(other, false);
    // Forty bytes hold the header and the grid's size but end long before its 16 cells are
    // complete, so the read fails midway.
    store("cut.cam", cut.substr(0, 40));

    CampaignData campaign;
    fillSample(campaign);
    // A snapshot of the whole campaign, so that a partial change by either failed read is noticed
    // wherever it happens.
    const std::string before = bytesOf(campaign, false);
    EXPECT_FALSE(campaign.readFromFile(WideString("other.cam"), nullptr, true, false, false)) << "a size mismatch";
    EXPECT_FALSE(campaign.readFromFile(WideString("cut.cam"), nullptr, true, false, false));
    EXPECT_EQ(bytesOf(campaign, false), before) << "squad, progress and map stay";
    EXPECT_TRUE(warnings_.saw("differs from the running campaign"));

    // The same cut file as a whole read: here the old campaign is given up, while the name of the
    // attempted file remains set.
    EXPECT_FALSE(campaign.readFromFile(WideString("cut.cam"), nullptr, false, true, false));
    EXPECT_TRUE(campaign.isEmpty()) << "a failed whole read starts afresh";
    EXPECT_EQ(campaign.campaignFileName, WideString("cut.cam"));
    EXPECT_FALSE(campaign.readFromFile(WideString("missing.cam"), nullptr, false, false, false));
    EXPECT_TRUE(warnings_.saw("Failed to open file (missing.cam) for read"));
}

TEST_F(CampaignFileTest, TheVisibilityBlockMustFitTheMapWhenEditing)
{
    CampaignData authored;
    fillSample(authored);
    std::string bytes = bytesOf(authored, false);
    CampaignData read;
    // Both reads take the same bytes and differ only in the last flag. With it on, the weights
    // survive when the visibility block has the size of the map; with it off, the grid is rebuilt
    // and both force weights become 0.
    ASSERT_TRUE(readBytes(read, bytes, false, false, true));
    EXPECT_EQ(read.cell(2, 1).forceWeights, (std::vector<int32_t>{2, 1})) << "kept while the size fits";
    ASSERT_TRUE(readBytes(read, bytes, false, false, false));
    EXPECT_EQ(read.cell(2, 1).forceWeights, (std::vector<int32_t>{0, 0})) << "a plain read rebuilds the grid";
}

TEST_F(CampaignFileTest, ProgressIsReportedPerCell)
{
    // Records the number of calls as well as the last values, so skipped or doubled steps are
    // noticed even when the final numbers are right.
    struct Count : halcyx::Status {
        int32_t calls = 0;
        int32_t last = 0;
        int32_t total = 0;
        void setProgress(int32_t done, int32_t all) override
        {
            ++calls;
            last = done;
            total = all;
        }
    } progress;
    CampaignData authored;
    fillSample(authored);
    CampaignData read;
    ASSERT_TRUE(readBytes(read, bytesOf(authored, false), false, false, true, &progress));
    // The sample has 3 x 2 cells, hence six calls that end at 6 of 6.
    EXPECT_EQ(progress.calls, 6);
    EXPECT_EQ(progress.last, 6);
    EXPECT_EQ(progress.total, 6);
}

// A campaign file of an older version, written field by field as that version had it: a grid of 2 x 1
// cells (version-1 cell records with visibility 1 and 2, one force weight 5), one force, and markers.
std::string olderCampaign(int32_t v)
{
    // Each condition on v mirrors the versions that carried the field, so the order of the writes
    // is the file layout itself. Moving one of them, or shifting a bound, makes files that no
    // longer match that version.
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(file.get(), true);
        halcyx::TaggedHeader header;
        header.tag = halcyx::String("<campaign>");
        header.version = v;
        halcyx::writeTaggedHeader(header, out);
        // Kept as a lambda because the map block changed its place: versions 1 and 2 have it after
        // the four floats, later ones near the start. Exactly one of the two calls runs for any
        // version.
        const auto mapPart = [&] {
            out.writeUInt(2);
            out.writeUInt(1);
            out.writeUInt(60);
            // The cells follow in order of columns. With a single row the second one is cell (1,
            // 0), which the test expects to have visibility 2.
            for (int32_t visibility : {1, 2}) {
                RecordHeader::write("<campaign_tile>", 1, out);
                out.writeInt(visibility);
                RecordHeader::writeInts(out, {5});
                RecordHeader::writeInts(out, {});
                RecordHeader::writeInts(out, {});
                out.writeByte(0);
            }
            out.writeByte(0);
        };
        const auto names = [&](std::vector<const char*> list) {
            out.writeUInt(static_cast<uint32_t>(list.size()));
            for (const char* name : list)
                out.writeWideString(WideString(name));
        };
        // The form byte, zero for the full form. Versions up to 3 go straight on after the header.
        if (v > 3)
            out.writeByte(0);
        if (v > 2)
            mapPart();
        // The visibility block repeats the grid size, 2 x 1, followed by the same two values as
        // the cells, so it fits the map.
        if (v > 6) {
            out.writeUInt(2);
            out.writeUInt(1);
            out.writeInt(1);
            out.writeInt(2);
        }
        if (v <= 17)
            out.writeInt(-1);
        // A marker for a field that later versions dropped. The reader has to step over it, or the
        // length of the mission name is read one byte too early.
        if (v <= 16)
            out.writeByte(9);
        out.writeWideString(WideString("missions/a.mis"));
        if (v <= 16)
            out.writeByte(9);
        // Best outdoorsman 3, game time 1000 and an empty squad store; the first two are checked
        // by the test.
        out.writeInt(3);
        out.writeInt64(1000);
        out.writeUInt(0);
        VarTable variables;
        variables.set(WideString("X"), WideString("1"));
        variables.write(out);
        // Four different numbers, so a mix-up would show: the last one is the party's y, expected
        // as 4.
        for (float f : {1.0f, 2.0f, 3.0f, 4.0f})
            out.writeFloat(f);
        if (v <= 2)
            mapPart();
        // Two empty lists come before the random forces, of which there is one.
        out.writeUInt(0);
        out.writeUInt(0);
        out.writeUInt(1);
        RandomForce force;
        force.name = WideString("raiders");
        force.write(out);
        for (int i = 0; i < 8; ++i)
            out.writeUInt(0); // landscapes to named counters
        // Four name lists, of which the first and the last have one entry. They are the opened and
        // the completed missions, so both counts are 1 from version 2 on and 0 before.
        if (v >= 2) {
            names({"o"});
            names({});
            names({});
            names({"c"});
        }
        // Version 5 has this byte but no mission kind of its own, and the test expects kind 2 for
        // it. From version 17 on the kind is stored as a number at the end.
        if (v >= 5 && v <= 16)
            out.writeByte(0);
        if (v >= 6) {
            out.writeByte(1);
            out.writeByte(0);
            out.writeByte(1);
        }
        // The leader's experience, which is 77 in the version 17 row and 0 in the rows below
        // version 8.
        if (v >= 8)
            out.writeInt(77);
        // The leader's name, then six pairs of portrait file and hit points, one for each portrait
        // slot.
        if (v >= 9) {
            out.writeWideString(WideString("Lead"));
            for (int i = 0; i < 6; ++i) {
                out.writeWideString(WideString());
                out.writeFloat(0.0f);
            }
        }
        if (v >= 10 && v <= 13)
            out.writeByte(9);
        if (v >= 11)
            out.writeFloat(0.5f);
        if (v >= 12)
            out.writeByte(1);
        // A single visited mission, present only from version 13 on.
        if (v >= 13)
            names({"v"});
        // The squad level. Older files lack it, and the campaign then keeps its default of 10.
        if (v >= 15)
            out.writeInt(7);
        if (v >= 16) {
            names({});
            names({});
        }
        if (v >= 17)
            out.writeInt(3);
        out.clearLookahead();
    }
    return std::string(file->text().c_str(), file->text().length());
}

TEST_F(CampaignFileTest, OlderVersionsReadTheFieldsTheyCarry)
{
    // Each row lists what a version should yield: the written value where the version has the
    // field, the default where it does not. The checks before the mission kind hold for all rows
    // alike.
    const struct {
        int32_t version;
        int32_t pendingKind;
        int32_t squadLevel;
        size_t opened;
        uint8_t scout;
        int32_t leaderExperience;
        size_t visited;
    } rows[] = {
        {1, 0, 10, 0, 0, 0, 0}, {2, 0, 10, 1, 0, 0, 0}, {4, 0, 10, 1, 0, 0, 0},
        {5, 2, 10, 1, 0, 0, 0}, {17, 3, 7, 1, 1, 77, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.version);
        CampaignData campaign;
        ASSERT_TRUE(readBytes(campaign, olderCampaign(row.version), false, true, false));
        // This follows the marker bytes in the older layouts, so it is the first field to go wrong
        // if one of them is not skipped.
        EXPECT_EQ(campaign.pendingMission, WideString("missions/a.mis"));
        EXPECT_EQ(campaign.gameTime, 1000);
        EXPECT_EQ(campaign.bestOutdoorsman, 3);
        EXPECT_EQ(campaign.variables.get(WideString("X")), WideString("1"));
        EXPECT_EQ(campaign.partyY, 4.0f);
        ASSERT_EQ(campaign.grid.size(), 2u);
        EXPECT_EQ(campaign.cellSize, 60u);
        EXPECT_EQ(campaign.cell(1, 0).visibility, 2);
        EXPECT_EQ(campaign.cell(0, 0).forceWeights, (std::vector<int32_t>{5}));
        EXPECT_EQ(campaign.pendingKind, row.pendingKind);
        EXPECT_EQ(campaign.squadLevel, row.squadLevel);
        EXPECT_EQ(campaign.openedMissions.size(), row.opened);
        EXPECT_EQ(campaign.completedMissions.size(), row.opened);
        EXPECT_EQ(campaign.hasScout, row.scout);
        EXPECT_EQ(campaign.leaderExperience, row.leaderExperience);
        EXPECT_EQ(campaign.visitedMissions.size(), row.visited);
        // None of these layouts carries the next member id, so it has to start at 1.
        EXPECT_EQ(campaign.nextMemberId, 1);
        EXPECT_EQ(campaign.randomForces.size(), 1u);
    }
    std::string unknown = olderCampaign(17);
    // The tag fills bytes 0 to 9 and the two digits of the version stand at 11 and 12. Starting
    // from version 17 keeps the length unchanged, so only the number differs.
    unknown.replace(11, 2, "22");
    CampaignData campaign;
    EXPECT_FALSE(readBytes(campaign, unknown, false, true, false)) << "a version this reader does not know";
}

TEST_F(CampaignFileTest, EveryCutFailsCleanly)
{
    CampaignData authored;
    fillSample(authored);
    for (const bool referenceForm : {false, true}) {
        const std::string whole = bytesOf(authored, referenceForm);
        // Starts with no bytes at all and stops one short of the whole, so even a file that lacks
        // just its last byte must be refused. A fresh campaign per cut keeps one failure from
        // influencing the next.
        for (size_t length = 0; length < whole.size(); ++length) {
            CampaignData campaign;
            EXPECT_FALSE(readBytes(campaign, whole.substr(0, length), false, !referenceForm, false))
                << "cut at " << length;
        }
    }
}

// The bytes with a u32 at an offset replaced.
std::string patched(std::string bytes, size_t offset, uint32_t value)
{
    // Lowest byte first, as the stream stores it: 1024 is 0x400 and becomes the bytes 00 04 00 00.
    // The string arrives by value, so the caller's bytes stay as they were.
    for (int i = 0; i < 4; ++i)
        bytes[offset + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

TEST_F(CampaignFileTest, HugeCountsFailBeforeAnythingIsMade)
{
    // An empty campaign keeps every offset fixed, since its lists and its grid take up only their
    // counts. The name is the one exception and is part of the sums: 14 + 1 + 4 + 10 = 29 for the
    // visibility size.
    CampaignData empty;
    empty.campaignFileName = WideString("a.cam");
    // Header (14 bytes), form byte; full form: columns at 15, rows at 19.
    const std::string full = bytesOf(empty, false);
    // Reference form: the name (4 + 10 bytes), the visibility size at 29 and 33, the pending
    // mission (4), best outdoorsman (4), game time (8): the squad store's count at 53.
    const std::string reference = bytesOf(empty, true);
    // Each row overwrites one count with a value the file cannot back up with data. The reader has
    // to refuse it by looking at the number, not by trying to reserve the memory.
    const struct {
        const std::string* bytes;
        size_t offset;
        uint32_t value;
    } rows[] = {{&full, 15, 0xFFFFFFFFu}, {&full, 15, 1024}, {&full, 19, 2000}, {&reference, 29, 0x40000000u},
                {&reference, 53, 0x7FFFFFFFu}};
    for (const auto& row : rows) {
        std::string bytes = patched(*row.bytes, row.offset, row.value);
        // Here the columns alone are not the point: rows are raised to 1024 as well, which asks
        // for 1024 x 1024 = 1048576 cells.
        if (row.bytes == &full && row.offset == 15 && row.value == 1024)
            bytes = patched(bytes, 19, 1024);
        CampaignData campaign;
        EXPECT_FALSE(readBytes(campaign, bytes, false, false, false)) << row.offset << " = " << row.value;
    }
}

TEST_F(CampaignFileTest, FilesOutsideTheContentFoldersAreRefused)
{
    // Four ways out of the folder: a step up, an absolute path, a drive letter, and a path that
    // starts inside but climbs too far, since a/../../b.mis ends one level above the start.
    const char* const paths[] = {"../up.mis", "/etc/x.mis", "C:/x.mis", "a/../../b.mis"};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        // Writes the campaign in the given form and reads it into a new one, with the editing flag
        // matching the form.
        const auto refused = [](CampaignData& campaign, bool referenceForm) {
            CampaignData read;
            return !readBytes(read, bytesOf(campaign, referenceForm), false, !referenceForm, false);
        };
        // A separate campaign for each field, so every refusal comes from that one path and not
        // from another bad one beside it.
        CampaignData pending;
        pending.pendingMission = WideString(path);
        EXPECT_TRUE(refused(pending, false));
        CampaignData core;
        core.coreMissions.emplace_back();
        core.coreMissions[0].missionFile = WideString(path);
        EXPECT_TRUE(refused(core, false));
        CampaignData force;
        force.randomForces.emplace_back();
        force.randomForces[0].missionFile = WideString(path);
        EXPECT_TRUE(refused(force, false));
        CampaignData landscape;
        landscape.landscapes = {WideString(path)};
        EXPECT_TRUE(refused(landscape, false));
        CampaignData reference;
        // The campaign's own name is tested in the reference form, the form that stores it.
        reference.campaignFileName = WideString(path);
        EXPECT_TRUE(refused(reference, true));
    }
    EXPECT_TRUE(warnings_.saw("outside the content folders"));
}

TEST_F(CampaignFileTest, WritingGoesThroughATemporaryFile)
{
    CampaignData campaign;
    fillSample(campaign);
    ASSERT_TRUE(campaign.writeToFile(WideString("out.cam"), nullptr, false));
    const std::string written = halcyx::test::readBytes(folder_ / "out.cam");
    // The file must hold exactly what the stream form gives, with nothing added on the way through
    // the temporary file.
    EXPECT_EQ(written, bytesOf(campaign, false));
    EXPECT_FALSE(halcyx::test::fs::exists(folder_ / "out.cam.tmp"));

    // Set without resizeGrid, so the count says 7 while the grid still has 3 columns.
    campaign.gridColumns = 7; // the grid no longer matches its size: the write fails
    EXPECT_FALSE(campaign.writeToFile(WideString("out.cam"), nullptr, false));
    // The failed write only ever touched the temporary file, so the earlier good file keeps its
    // bytes, and the temporary one is removed on failure too.
    EXPECT_EQ(halcyx::test::readBytes(folder_ / "out.cam"), written) << "the old file stays";
    EXPECT_FALSE(halcyx::test::fs::exists(folder_ / "out.cam.tmp"));
    EXPECT_TRUE(warnings_.saw("Failed Campaign Write"));
}

} // namespace
} // namespace kyv
