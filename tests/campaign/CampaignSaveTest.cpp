// The campaign saved game: the running mission and campaign data stored into
// the current-game folder, the folder's campaign files packed behind a save
// header and unpacked again, and the members and sizes a load refuses.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "game/campaign/CampaignData.h"
#include "game/campaign/CampaignWorld.h"
#include "game/gui/SaveHeader.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/imageformat/Status.h"
#include "halcyx/math/Random.h"
#include "tests/support/TestFiles.h"

namespace kyv::test {
namespace {

using halcyx::WideString;
namespace fs = halcyx::test::fs;

const char* const kCurrent = "user/$$current$$/";

// A world that saves a mission as a short marker file.
struct MarkerWorld : CampaignWorld {
    halcyx::Random random;
    // Set to false to make the mission save fail while everything around it still works.
    bool saves = true;
    std::vector<std::string> saved;
    halcyx::Random& campaignRandom() override { return random; }
    bool isCampaignMultiplayer() const override { return false; }
    std::vector<EntityHandle> humanSquadUnits() override { return {}; }
    bool missionSpeechFile(const WideString&, WideString&) override { return false; }
    // Opens the path through the file manager, so the file lands under the scratch folder like
    // those of the campaign code. It reports success only if the file opened and all seven bytes
    // were written.
    bool saveCampaignMission(const WideString& path, halcyx::Status*, SaveStateLink*) override
    {
        if (!saves)
            return false;
        saved.push_back(path.toUtf8());
        halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(path, halcyx::openWrite);
        return file && file->write("mission", 7) == 7;
    }
};

class CampaignSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = halcyx::test::scratchFolder();
        halcyx::fileManager.setCreated(true);
        halcyx::fileManager.create();
        halcyx::fileManager.setSearchPath(WideString::fromUtf8(folder_.string().c_str()));
        // Created once and left standing for the tests that follow, since TearDown does not
        // destroy it.
        if (!halcyx::imageFormatManager.isCreated()) {
            halcyx::imageFormatManager.setCreated(true);
            halcyx::imageFormatManager.create();
        }
        fs::create_directories(folder_ / kCurrent);
        fs::create_directories(folder_ / "user/save");
        // The campaign code finds its world through this registration. The tests pass no world to
        // storeCurrentGame, yet the mission save reaches world_.
        world_.makeCurrentCampaignWorld();
        CoreMission core;
        // The name differs from the mission file's base name on purpose: the state is stored as
        // b.sav, after b.mis, and not as core_b.sav.
        core.name = WideString("core_b");
        core.missionFile = WideString("campaigns/missions/b.mis");
        campaign_.coreMissions.push_back(core);
    }
    // The file manager is shared by the whole test program, so the path to this test's folder must
    // not stay behind.
    void TearDown() override { halcyx::fileManager.setSearchPath(WideString()); }

    // Gives the path on disk for direct checks, whereas the campaign code is given names relative
    // to the search path.
    fs::path current(const char* name) const { return folder_ / kCurrent / name; }
    // Called before a load so that files found in the folder afterwards can only have come from
    // the pack.
    void emptyCurrentFolder()
    {
        fs::remove_all(folder_ / kCurrent);
        fs::create_directories(folder_ / kCurrent);
    }
    // A "<campaign_save>" file without a save header holding the members given as (stored path, bytes,
    // size written); the campaign data of a fresh campaign goes last unless left out.
    std::string packedFile(const std::vector<std::tuple<std::string, std::string, uint32_t>>& members)
    {
        const fs::path path = folder_ / "user/save/built.sav";
        {
            // The block releases the file before the function returns, so a load that follows
            // opens a finished file.
            halcyx::RefPtr<halcyx::File> file =
                halcyx::fileManager.open(WideString("user/save/built.sav"), halcyx::openWrite);
            halcyx::BOStream out(file.get(), true);
            // The layout is the tag with version 1, the member count, then for each member its
            // stored path, its size and its bytes.
            halcyx::writeTaggedHeader(halcyx::TaggedHeader{halcyx::String("<campaign_save>"), 1}, out);
            out.writeUInt(static_cast<uint32_t>(members.size()));
            for (const auto& [stored, bytes, size] : members) {
                out.writeWideString(WideString::fromUtf8(stored.c_str()));
                // The size is written as given and not taken from the bytes, which lets a case
                // announce more than it supplies.
                out.writeUInt(size);
                out.write(bytes.data(), static_cast<int32_t>(bytes.size()));
            }
            out.clearLookahead();
        }
        return path.string();
    }

    halcyx::test::WarningCapture warnings_;
    fs::path folder_;
    MarkerWorld world_;
    CampaignData campaign_;
};

TEST_F(CampaignSaveTest, TheRunningMissionIsStoredUnderItsCoreNameOrAsRandom)
{
    // A core mission is stored under its file's base name and an encounter under the fixed name
    // random.sav. The revisit names a file no core mission has, so there is nothing to store it
    // under and the store fails.
    const struct {
        int32_t kind;
        const char* pending;
        const char* stored; // empty: the store fails
    } cases[] = {
        {MissionCore, "campaigns/missions/b.mis", "user/$$current$$/b.sav"},
        {MissionEncounter, "campaigns/landscapes/desert.mis", "user/$$current$$/random.sav"},
        {MissionRevisit, "campaigns/missions/unknown.mis", ""},
    };
    for (const auto& c : cases) {
        // A new campaign for each case, because a store rewrites pendingMission and, for a core,
        // the core's missionFile. The fixture's own campaign stays untouched and serves as the
        // original to compare with.
        CampaignData campaign;
        campaign.coreMissions = campaign_.coreMissions;
        campaign.pendingKind = c.kind;
        campaign.pendingMission = WideString(c.pending);
        const bool stored = campaign.storeCurrentGame(nullptr, nullptr);
        EXPECT_EQ(stored, *c.stored != 0) << c.pending;
        if (*c.stored == 0) {
            EXPECT_NE(warnings_.text().find("could not find core mission"), std::string::npos);
            continue;
        }
        EXPECT_EQ(campaign.pendingMission, WideString(c.stored));
        EXPECT_TRUE(fs::exists(folder_ / c.stored)) << c.stored;
        EXPECT_TRUE(fs::exists(current("save.cam")));
        if (c.kind == MissionCore)
            EXPECT_EQ(campaign.coreMissions[0].missionFile, WideString(c.stored)) << "the core mission points at its state";
        else
            EXPECT_EQ(campaign.coreMissions[0].missionFile, campaign_.coreMissions[0].missionFile);
    }
    world_.saves = false;
    // An encounter needs no core mission to be found, so the refusal of the world is the only
    // cause left for the failure.
    campaign_.pendingKind = MissionEncounter;
    campaign_.pendingMission = WideString("x.mis");
    EXPECT_FALSE(campaign_.storeCurrentGame(nullptr, nullptr));
    EXPECT_NE(warnings_.text().find("could not save mission to"), std::string::npos);
}

TEST_F(CampaignSaveTest, ASaveGamePacksTheCampaignFilesAndALoadRestoresThemByteForByte)
{
    campaign_.pendingKind = MissionCore;
    campaign_.pendingMission = WideString("campaigns/missions/b.mis");
    campaign_.leaderName = WideString("Ash");
    // Three things that must not upset the packing: a text file, a state file no core mission
    // points at, and a directory whose name ends like a state file.
    halcyx::test::writeBytes(folder_ / "user/$$current$$/warning.txt", "anything placed here");
    halcyx::test::writeBytes(current("stale.sav"), "no core mission points here");
    fs::create_directories(current("folder.sav"));

    SaveHeader header;
    header.name = WideString("first");
    // No store is called beforehand: the save does it itself, which is why b.sav and save.cam can
    // be read from the folder below.
    ASSERT_TRUE(campaign_.saveGame(WideString("user/save/a.sav"), nullptr, header, nullptr, false));
    EXPECT_EQ(header.flags, 1) << "a campaign save is flagged";
    const std::string saved = halcyx::test::readBytes(folder_ / "user/save/a.sav");
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the file begins with the tag.
    EXPECT_EQ(saved.rfind("<saveh>", 0), 0u);
    EXPECT_FALSE(fs::exists(folder_ / "user/save/a.sav.tmp"));
    SaveHeader back;
    // The header can be read alone, without unpacking the campaign behind it.
    ASSERT_TRUE(back.readFromFile(WideString("user/save/a.sav")));
    EXPECT_EQ(back.flags, 1);
    EXPECT_EQ(back.name, WideString("first"));

    const std::string mission = halcyx::test::readBytes(current("b.sav"));
    const std::string data = halcyx::test::readBytes(current("save.cam"));
    // The expected bytes have been read by now. Without this step the files left by the save would
    // pass for unpacked ones.
    emptyCurrentFolder();
    CampaignData loaded;
    ASSERT_TRUE(loaded.loadGame(WideString("user/save/a.sav"), nullptr)) << warnings_.text();
    EXPECT_EQ(halcyx::test::readBytes(current("b.sav")), mission);
    EXPECT_EQ(halcyx::test::readBytes(current("save.cam")), data);
    EXPECT_FALSE(fs::exists(current("warning.txt"))) << "the warning file is not packed";
    EXPECT_FALSE(fs::exists(current("stale.sav"))) << "a state no mission points at is not packed";
    // The campaign data was written after the pending mission had been redirected to its state, so
    // the loaded campaign resumes from the unpacked file and not from b.mis.
    EXPECT_EQ(loaded.pendingMission, WideString("user/$$current$$/b.sav"));
    EXPECT_EQ(loaded.leaderName, WideString("Ash"));
}

// The folder's files are written over in place: a longer file left from the
// running game keeps none of its bytes past the new end.
TEST_F(CampaignSaveTest, StoringAndLoadingOverLongerFilesLeaveNoOldBytes)
{
    campaign_.pendingKind = MissionCore;
    campaign_.pendingMission = WideString("campaigns/missions/b.mis");
    SaveHeader header;
    ASSERT_TRUE(campaign_.saveGame(WideString("user/save/a.sav"), nullptr, header, nullptr, false));
    const std::string mission = halcyx::test::readBytes(current("b.sav"));
    const std::string data = halcyx::test::readBytes(current("save.cam"));
    // At least 5000 bytes longer than either file, so a write that did not cut the old file short
    // would leave a tail of z behind.
    const std::string longer(mission.size() + data.size() + 5000, 'z');
    halcyx::test::writeBytes(current("b.sav"), longer);
    halcyx::test::writeBytes(current("save.cam"), longer);
    CampaignData loaded;
    ASSERT_TRUE(loaded.loadGame(WideString("user/save/a.sav"), nullptr)) << warnings_.text();
    EXPECT_EQ(halcyx::test::readBytes(current("b.sav")), mission);
    EXPECT_EQ(halcyx::test::readBytes(current("save.cam")), data);

    halcyx::test::writeBytes(current("save.cam"), longer);
    // The save above already pointed the pending mission and its core at b.sav. Storing again
    // still finds that core and gives the same data, byte for byte.
    ASSERT_TRUE(campaign_.storeCurrentGame(nullptr, nullptr));
    EXPECT_EQ(halcyx::test::readBytes(current("save.cam")), data);
    EXPECT_FALSE(fs::exists(current("save.cam.tmp")));
}

TEST_F(CampaignSaveTest, WithProgressTheSaveReachesTheWholeListing)
{
    // Keeps only the latest report, so what is compared at the end is the final state of the
    // progress.
    struct Recording : halcyx::Status {
        int32_t done = 0;
        int32_t total = 0;
        void setProgress(int32_t d, int32_t t) override
        {
            done = d;
            total = t;
        }
    } progress;
    // One more file in the folder, so that the progress has to reach its total with a file of
    // another kind in the listing.
    halcyx::test::writeBytes(current("other.txt"), "x");
    SaveHeader header;
    ASSERT_TRUE(campaign_.saveGame(WideString("user/save/p.sav"), &progress, header, nullptr, true));
    EXPECT_GT(progress.total, 1);
    EXPECT_EQ(progress.done, progress.total);
}

TEST_F(CampaignSaveTest, AFailedSaveKeepsTheOldFile)
{
    halcyx::test::writeBytes(folder_ / "user/save/keep.sav", "old save");
    // The save goes to this name first and takes the real name only once it is complete. A
    // directory in its place stops it before the old save is touched.
    fs::create_directories(folder_ / "user/save/keep.sav.tmp"); // the temporary file cannot be made
    SaveHeader header;
    EXPECT_FALSE(campaign_.saveGame(WideString("user/save/keep.sav"), nullptr, header, nullptr, false));
    EXPECT_EQ(halcyx::test::readBytes(folder_ / "user/save/keep.sav"), "old save");
}

TEST_F(CampaignSaveTest, MembersAreUnpackedByBaseNameAndBadOnesFailTheLoad)
{
    // The campaign data the members travel with.
    ASSERT_TRUE(campaign_.storeCurrentGame(nullptr, nullptr));
    const std::string data = halcyx::test::readBytes(current("save.cam"));
    const auto dataMember = std::make_tuple(std::string("user/$$current$$/save.cam"), data,
                                            static_cast<uint32_t>(data.size()));
    // Only the part after the last slash or backslash is used, so both kinds of folder prefix
    // vanish. An empty name, "." and ".." leave no file name and fail the load. The member one
    // byte over the limit fails by its announced size, though it supplies a single byte; cut.sav
    // announces 100 and supplies 10.
    const struct {
        const char* stored;
        std::string bytes;
        uint32_t size;
        const char* unpacked; // null: the load fails
    } cases[] = {
        {"other/folder/c.sav", "cccc", 4, "c.sav"},
        {"..\\up\\d.sav", "dd", 2, "d.sav"},
        {"", "e", 1, nullptr},
        {"user/..", "e", 1, nullptr},
        {"user/.", "e", 1, nullptr},
        {"big.sav", "f", CampaignData::MaxPackedFileSize + 1, nullptr},
        {"cut.sav", "only ten b", 100, nullptr},
    };
    for (const auto& c : cases) {
        // Clears what the previous case unpacked, so each case is judged by its own files.
        emptyCurrentFolder();
        // The member last, so that a cut one has nothing after it.
        std::vector<std::tuple<std::string, std::string, uint32_t>> members{dataMember, {c.stored, c.bytes, c.size}};
        packedFile(members);
        CampaignData loaded;
        const bool ok = loaded.loadGame(WideString("user/save/built.sav"), nullptr);
        EXPECT_EQ(ok, c.unpacked != nullptr) << "'" << c.stored << "'";
        if (c.unpacked != nullptr) {
            EXPECT_EQ(halcyx::test::readBytes(current(c.unpacked)), c.bytes) << c.stored;
        }
        EXPECT_FALSE(fs::exists(folder_ / "user/save" / "e")) << "nothing lands outside the folder";
    }
}

TEST_F(CampaignSaveTest, AFileCountBeyondWhatTheFileCanHoldFails)
{
    {
        halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(WideString("user/save/n.sav"), halcyx::openWrite);
        halcyx::BOStream out(file.get(), true);
        halcyx::writeTaggedHeader(halcyx::TaggedHeader{halcyx::String("<campaign_save>"), 1}, out);
        // The largest count 32 bits can hold, with no member after it. The load has to fail on it,
        // as the file has no bytes left for even one.
        out.writeUInt(0xFFFFFFFFu);
        out.clearLookahead();
    }
    CampaignData loaded;
    EXPECT_FALSE(loaded.loadGame(WideString("user/save/n.sav"), nullptr));
    // The explicit lengths keep the zero bytes that end the tag and the version; built from the
    // literals alone, the strings would stop before them.
    halcyx::test::writeBytes(folder_ / "user/save/w.sav", std::string("<world>\0", 8) + std::string("5\0", 2));
    EXPECT_FALSE(loaded.loadGame(WideString("user/save/w.sav"), nullptr)) << "another tag is not a campaign save";
    EXPECT_FALSE(loaded.loadGame(WideString("user/save/none.sav"), nullptr));
}

} // namespace
} // namespace kyv::test
