// Building a campaign from its sources: the tables file's sections and the
// map picture cut into cells.
#include <gtest/gtest.h>

#include "game/campaign/CampaignData.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/image/Image32.h"
#include "halcyx/memory/RefCount.h"
#include "tests/support/TestFiles.h"

namespace kyv {
namespace {

using halcyx::WideString;

// These tests drive CampaignData's imports from a small tables file written to a scratch folder,
// then compare the lists and the per-cell weights that come out. The search path points at that
// folder, so the name given to an import resolves there. A test that looks at cell weights sizes
// the grid first, since the imports fit the weights to cells that already exist. The last test
// leaves the tables aside and cuts a picture into cells, which sets the grid size itself.
class CampaignImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = halcyx::test::scratchFolder();
        halcyx::fileManager.setSearchPath(WideString::fromUtf8(folder_.string().c_str()));
    }
    // Writes "tables/t.txt" and returns its name.
    WideString tables(const std::string& text)
    {
        // Each call writes over the same file, so a name returned earlier refers to whatever text
        // was written last. A test that imports one text twice must do so before it calls this
        // again.
        halcyx::test::writeBytes(folder_ / "tables/t.txt", text);
        return WideString("tables/t.txt");
    }
    void grid(uint32_t columns, uint32_t rows)
    {
        campaign.gridColumns = columns;
        campaign.gridRows = rows;
        // Must come after both counts are set, as it takes no arguments and works from them.
        campaign.resizeGrid();
    }
    halcyx::test::fs::path folder_;
    CampaignData campaign;
};

TEST_F(CampaignImportTest, CoresTakeTheOldLocationsAndReadTheirFields)
{
    // Two old cores, at (10, 20) and (11, 21), for an import that yields three. The first two take
    // the locations in order and the third, with no old core of its own, takes the last one, (11,
    // 21).
    for (int32_t i = 0; i < 2; ++i) {
        CoreMission old;
        old.x = 10 + i;
        old.y = 20 + i;
        campaign.coreMissions.push_back(old);
    }
    campaign.pendingMission = WideString("kept.mis");
    halcyx::test::WarningCapture warnings;
    // Radius 300 comes back as 250, while 2 and the unreadable "text" come back as 5. "uncovered"
    // is recognised, but "Visited" with a capital falls back to Covered. "False" with a capital
    // still means a bunker. The third entry has four fields and is accepted; the fourth has three
    // and is dropped with a warning.
    const WideString path = tables("cores = {{a.mis;A;300;uncovered;False} {b.mis;B;2;Visited;false} "
                                   "{c.mis;C;text;visited} {bad;format;x}}\r\n");
    campaign.importCores(path);
    ASSERT_EQ(campaign.coreMissions.size(), 3u);
    const struct {
        int32_t x, y, radius, state;
        bool bunker;
    } want[] = {{10, 20, 250, CoreMission::UnCovered, true},
                {11, 21, 5, CoreMission::Covered, false},
                {11, 21, 5, CoreMission::Visited, false}};
    for (size_t i = 0; i < 3; ++i) {
        const CoreMission& m = campaign.coreMissions[i];
        EXPECT_EQ(m.x, want[i].x) << i;
        EXPECT_EQ(m.y, want[i].y) << i;
        EXPECT_EQ(m.radius, want[i].radius) << i;
        EXPECT_EQ(m.state, want[i].state) << i;
        EXPECT_EQ(m.isBunker, want[i].bunker) << i << ": four fields name no bunker; only \"false\" clears it";
    }
    EXPECT_EQ(campaign.pendingMission, WideString("kept.mis")) << "the import chooses no mission to play";
    EXPECT_EQ(campaign.coreMissions[0].colour.z, bunkerColour.z) << "a bunker as a campaign file gives it back";
    EXPECT_TRUE(warnings.saw("bad core mission format"));

    // A malformed first entry leaves the pending mission; without earlier cores every location is (0, 0).
    CampaignData fresh;
    fresh.pendingMission = WideString("kept.mis");
    fresh.importCores(tables("cores = {{x;y} {b.mis;B;50;covered;true}}"));
    // The malformed entry adds no placeholder, so the good one moves up to index 0. Forces behave
    // differently and keep the place.
    ASSERT_EQ(fresh.coreMissions.size(), 1u);
    EXPECT_EQ(fresh.pendingMission, WideString("kept.mis"));
    EXPECT_EQ(fresh.coreMissions[0].x, 0);
    // A radius inside the limits passes through unchanged.
    EXPECT_EQ(fresh.coreMissions[0].radius, 50);

    // A file that does not load changes nothing.
    halcyx::test::WarningCapture missing;
    campaign.importCores(WideString("tables/none.txt"));
    EXPECT_EQ(campaign.coreMissions.size(), 3u);
    EXPECT_TRUE(missing.saw("Couldnt find file"));
}

TEST_F(CampaignImportTest, SpecialsKeepCellWeightsOnlyForTheSameCount)
{
    // The fourth field is cleared only by "false", so "x" in the second entry leaves shouldMorph
    // on. The last entry has four fields, enough for a core but not for a special mission, and is
    // dropped.
    const WideString two = tables("specials = {{s.mis;S;40;false;true} {t.mis;T;40;x;false} {short;1;2;3}}");
    grid(2, 1);
    halcyx::test::WarningCapture warnings;
    campaign.importSpecials(two);
    ASSERT_EQ(campaign.specialMissions.size(), 2u);
    EXPECT_FALSE(campaign.specialMissions[0].shouldMorph);
    EXPECT_TRUE(campaign.specialMissions[0].onceOnly);
    EXPECT_TRUE(campaign.specialMissions[1].shouldMorph);
    EXPECT_FALSE(campaign.specialMissions[1].onceOnly);
    EXPECT_TRUE(warnings.saw("bad special mission format"));
    // One weight for each special mission, in list order. Importing the same two entries again
    // must leave them alone.
    campaign.cell(1, 0).specialWeights = {3, 4};
    campaign.importSpecials(two);
    EXPECT_EQ(campaign.cell(1, 0).specialWeights, (std::vector<int32_t>{3, 4})) << "same count: weights kept";
    // Going from two entries to three does not extend {3, 4} to {3, 4, 0}: the old weights are
    // discarded, even though the first two entries are the same as before.
    campaign.importSpecials(tables("specials = {{s.mis;S;40;false;true} {t.mis;T;40;x;false} {u;U;9;1;1}}"));
    EXPECT_EQ(campaign.cell(1, 0).specialWeights, (std::vector<int32_t>{0, 0, 0})) << "another count: zeroes";
}

TEST_F(CampaignImportTest, ForcesKeepOneRecordPerEntry)
{
    grid(1, 1);
    // A single weight that fits no list of four forces, so the import has to replace it.
    campaign.cell(0, 0).forceWeights = {7};
    halcyx::test::WarningCapture warnings;
    // Each force is a header of six fields followed by its critters as file, level and weight. In
    // raid, a.ent has an unreadable level and is kept at level 1, b.ent has weight 0 and is
    // dropped, c.ent lacks a field and is dropped, and d.ent is kept whole.
    campaign.importForces(tables("forces = {\r\n"
                                 " {{raid;bad;1;4;true;r.mis} {a.ent;x;5} {b.ent;3;0} {c.ent;2} {d.ent;4;2}}\r\n"
                                 " {{none;bad;1;0;true;n.mis} {a.ent;1;1}}\r\n"
                                 " {{odd;Bad;x;3;true;o.mis}}\r\n"
                                 " {{beast;monster;0;2;false;m.mis}}\r\n"
                                 "}\r\n"));
    ASSERT_EQ(campaign.randomForces.size(), 4u) << "a malformed force keeps its place";
    const RandomForce& raid = campaign.randomForces[0];
    EXPECT_EQ(raid.name, WideString("raid"));
    EXPECT_EQ(raid.maximumCount, 4);
    // Files, levels and weights are parallel lists: a dropped critter must be missing from all
    // three, or the later ones would pair up wrongly.
    EXPECT_EQ(raid.critterFiles, (std::vector<WideString>{WideString("a.ent"), WideString("d.ent")}));
    EXPECT_EQ(raid.levels, (std::vector<int32_t>{1, 4})) << "an unreadable level keeps 1";
    EXPECT_EQ(raid.weights, (std::vector<int32_t>{5, 2}));
    // The force whose maximum 0 lies below its minimum 1, and the one with "x" as its minimum,
    // come back as blank records. Dropping them would shift the later forces against the cells'
    // forceWeights, which hold one weight per force.
    for (size_t i : {1u, 2u}) {
        const RandomForce& empty = campaign.randomForces[i];
        EXPECT_TRUE(empty.name.isEmpty()) << i;
        EXPECT_EQ(empty.minimumCount, 0) << i;
        EXPECT_EQ(empty.maximumCount, 0) << i;
        EXPECT_EQ(empty.enabled, 0) << i << ": an empty record is not enabled";
        EXPECT_TRUE(empty.critterFiles.empty()) << i;
    }
    EXPECT_EQ(campaign.randomForces[3].enabled, 0);
    // An unknown alignment is reported but stored as written, and the record is not blanked.
    EXPECT_EQ(campaign.randomForces[3].alignment, WideString("monster"));
    EXPECT_TRUE(warnings.saw("do not recognise monster as an alignment type"));
    // With parentheses the vector is four zeroes; braces would make it the two values 4 and 0.
    EXPECT_EQ(campaign.cell(0, 0).forceWeights, (std::vector<int32_t>(4, 0)));
}

TEST_F(CampaignImportTest, ImportAllReadsEverySection)
{
    grid(1, 1);
    const WideString path = tables("cores = {{a.mis;A;40;covered;false}}\r\nspecials = {}\r\n"
                                   "landscapes = {{l1.mis} {l2.mis}}\r\nprefabs = {{p.chr}}\r\n"
                                   "forces = {{{f;good;1;2;true;f.mis} {a.ent;1;1}}}\r\n"
                                   "quarterMaster = {{p1;2;knife}}\r\nrecruitsPool = {{r1;add;e.ent}}\r\n");
    EXPECT_TRUE(campaign.importAll(path));
    EXPECT_EQ(campaign.coreMissions.size(), 1u);
    EXPECT_EQ(campaign.landscapes, (std::vector<WideString>{WideString("l1.mis"), WideString("l2.mis")}));
    EXPECT_EQ(campaign.prefabs, (std::vector<WideString>{WideString("p.chr")}));
    EXPECT_EQ(campaign.randomForces.size(), 1u);
    // Landscape weights are sized by the import too, one per landscape in each cell.
    EXPECT_EQ(campaign.cell(0, 0).landscapeWeights.size(), 2u);
    EXPECT_EQ(campaign.quarterMasterImport.size(), 1u);
    EXPECT_EQ(campaign.recruitsImport.size(), 1u);
    // A failed load returns false before anything is cleared, so the lists of the first import
    // remain.
    EXPECT_FALSE(campaign.importAll(WideString("tables/none.txt")));
    EXPECT_EQ(campaign.prefabs.size(), 1u);
}

TEST_F(CampaignImportTest, EntriesNamingFilesOutsideTheContentFoldersAreLeftOutAndTheCampaignReadsBack)
{
    grid(2, 1);
    // Paths starting with a slash or climbing with ".." are refused in each of the four lists that
    // name mission files here. In three of them the entry disappears; a force leaves an empty
    // record, so the second force stays at index 1.
    const WideString path = tables("cores = {{/abs/a.mis;A;40;covered;false} {b.mis;B;40;covered;false}}\r\n"
                                   "specials = {{../s.mis;S;30;false;false} {t.mis;T;30;false;false}}\r\n"
                                   "landscapes = {{/kyv/l1.mis} {l2.mis}}\r\nprefabs = {}\r\n"
                                   "forces = {{{f;good;1;2;true;/f.mis} {a.ent;1;1}} {{g;bad;1;2;true;g.mis} {a.ent;1;1}}}"
                                   "\r\nquarterMaster = {}\r\nrecruitsPool = {}\r\n");
    EXPECT_TRUE(campaign.importAll(path));
    ASSERT_EQ(campaign.coreMissions.size(), 1u);
    EXPECT_EQ(campaign.coreMissions[0].missionFile, WideString("b.mis"));
    EXPECT_EQ(campaign.pendingMission, WideString()) << "a first entry left out sets no pending mission";
    ASSERT_EQ(campaign.specialMissions.size(), 1u);
    EXPECT_EQ(campaign.landscapes, (std::vector<WideString>{WideString("l2.mis")}));
    ASSERT_EQ(campaign.randomForces.size(), 2u);
    EXPECT_EQ(campaign.randomForces[0].enabled, 0) << "a force naming an outside file stays empty";
    EXPECT_EQ(campaign.randomForces[0].missionFile, WideString());
    EXPECT_EQ(campaign.randomForces[1].missionFile, WideString("g.mis"));

    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        // The inner scope ends the stream before the text is taken from the file below.
        halcyx::BOStream out(file.get(), true);
        ASSERT_TRUE(campaign.write(out, nullptr, false));
    }
    // A new file over the same text is read from its start, where the written one has been left at
    // its end.
    auto again = halcyx::makeRef<halcyx::StringFile>(file->text());
    halcyx::BIStream in(again.get(), true);
    CampaignData back;
    EXPECT_TRUE(back.read(in, nullptr, false, true, false)) << "what the import took, the reader takes";
}

TEST_F(CampaignImportTest, APictureIsCutIntoWholeCells)
{
    auto picture = halcyx::makeRef<halcyx::Image32>(halcyx::Size{800, 600});
    // Red encodes the cell column: column 3 gets 60 and column 9 gets 180. The strip from x = 750
    // on gets 200, which still fits a byte.
    for (int32_t y = 0; y < 600; ++y)
        for (int32_t x = 0; x < 800; ++x)
            picture->setPixel(halcyx::Point{x, y}, halcyx::Color32::rgb(static_cast<uint8_t>(x / 75 * 20), 0, 0));
    campaign.cellSize = 75;
    campaign.cutMapPicture(*picture);
    // 800 / 75 is 10 with 50 pixels over, and those are left out, as no partial cell is made. 600
    // / 75 is exactly 8.
    EXPECT_EQ(campaign.gridColumns, 10u);
    EXPECT_EQ(campaign.gridRows, 8u);
    // The outer list is indexed by column, so its size is 10 and not 80.
    ASSERT_EQ(campaign.grid.size(), 10u);
    ASSERT_TRUE(campaign.cell(9, 7).image);
    EXPECT_EQ(campaign.cell(9, 7).image->width(), 75);
    // Pixel (10, 10) of this cell lies at x = 3 * 75 + 10 = 235 in the picture, and 235 / 75 * 20
    // is 60. It is taken away from the border because the edge line overwrites the picture there.
    EXPECT_EQ(campaign.cell(3, 2).image->getPixel(halcyx::Point{10, 10}).r, 60) << "each cell holds its own block";
    EXPECT_EQ(campaign.cell(3, 2).image->getPixel(halcyx::Point{0, 10}).g, 255) << "the cell's edge line";

    // A second picture of the same grid size replaces only the images.
    campaign.cell(2, 2).forceWeights = {9};
    // Holding the old image keeps it alive, so the new one cannot be given the same address and
    // the pointer comparison below means something.
    const auto before = campaign.cell(2, 2).image;
    campaign.cutMapPicture(*picture);
    EXPECT_EQ(campaign.cell(2, 2).forceWeights, (std::vector<int32_t>{9}));
    EXPECT_NE(campaign.cell(2, 2).image.get(), before.get());

    auto movement = halcyx::makeRef<halcyx::Image32>(halcyx::Size{800, 600});
    campaign.setMovementPicture(*movement);
    ASSERT_TRUE(campaign.mapImage);
    // The movement picture is kept at half its width and height, unlike the cells, which keep
    // their pixels at full size.
    EXPECT_EQ(campaign.mapImage->width(), 400);
    EXPECT_EQ(campaign.mapImage->height(), 300);
}

} // namespace
} // namespace kyv
