// The file manager: devices built from the search path in order, the first
// device that answers wins, content paths stay inside the search path, and
// trusted native paths go through their own calls.
#include <gtest/gtest.h>

#include "FileManagerFixture.h"

namespace halcyx {
namespace {

using namespace halcyx::test;

using FileManagerTest = FileManagerFixture;

TEST_F(FileManagerTest, SearchPathGivesFolderThenArchivesPerEntry)
{
    // The name a.txt sits in the archives of both entries, so the read further down shows which
    // entry wins.
    writeBytes(folder / "mods" / "x" / "m.kyv", buildZip({{"a.txt", "mod archive", false}}).bytes);
    writeBytes(folder / "core" / "data.kyv",
               buildZip({{"a.txt", "core archive", true}, {"b.txt", "core b", true}}).bytes);
    writeBytes(folder / "core" / "more.KYV", buildZip({{"c.txt", "core c", false}}).bytes);
    manager.setSearchPath(WideString("mods/x;core"));
    // Each entry gives its folder device first and then one archive device. The 3 counts the two
    // members of data.kyv plus the one in more.KYV: archives of one folder share a device, and
    // their extension matches in either case.
    EXPECT_EQ(describeDevices(),
              (std::vector<std::string>{"Win32FileDevice " + here() + "mods/x/", "ZipFileDevice 1",
                                        "Win32FileDevice " + here() + "core/", "ZipFileDevice 3"}));
    ASSERT_EQ(manager.searchEntries().size(), 2u);
    EXPECT_EQ(manager.searchEntries()[0].toUtf8(), "mods/x/");
    EXPECT_EQ(manager.searchPath().toUtf8(), "mods/x;core");

    // Earlier devices override later ones; a folder file overrides its folder's archives.
    EXPECT_EQ(read("a.txt"), "mod archive");
    EXPECT_EQ(read("B.TXT"), "core b");
    EXPECT_EQ(read("c.txt"), "core c");
    // Written after the search path was set, yet found at once: the folder device sees files that
    // appear later, and it stands before the archive that also holds b.txt. The different spelling
    // shows that case is ignored on disk as well.
    writeBytes(folder / "core" / "B.txt", "core folder b");
    EXPECT_EQ(read("b.txt"), "core folder b");
    writeBytes(folder / "mods" / "x" / "A.TXT", "mod folder");
    EXPECT_EQ(read("a.txt"), "mod folder");
    EXPECT_EQ(read("missing.txt"), "<null>");

    EXPECT_TRUE(manager.exists(WideString("C.TXT")));
    EXPECT_FALSE(manager.exists(WideString("d.txt")));
    FileInfo info;
    // This succeeds only because of the folder file B.txt written above; c.txt exists in an
    // archive alone, so it opens but has no information to give.
    EXPECT_TRUE(manager.getInfo(WideString("b.txt"), info));
    EXPECT_FALSE(manager.getInfo(WideString("c.txt"), info)) << "archives give no information";

    // A change of search path rebuilds everything.
    manager.setSearchPath(WideString("core\\"));
    // The trailing backslash ends up as the single slash of the root, and both devices of mods/x
    // are gone. With them gone, a.txt falls through to core's archive, since the core folder has
    // no such file.
    EXPECT_EQ(describeDevices(), (std::vector<std::string>{"Win32FileDevice " + here() + "core/", "ZipFileDevice 3"}));
    EXPECT_EQ(read("a.txt"), "core archive");
}

TEST_F(FileManagerTest, AbsoluteEntriesAndTheEmptyEntry)
{
    writeBytes(folder / "abs" / "a.txt", "absolute");
    // An absolute entry is used as it stands, without the current directory in front. The folder
    // holds no archive, so no archive device follows it.
    manager.setSearchPath(WideString((here() + "abs").c_str()));
    EXPECT_EQ(describeDevices(), (std::vector<std::string>{"Win32FileDevice " + here() + "abs/"}));
    EXPECT_EQ(read("a.txt"), "absolute");

    // The empty text appends one empty entry each time: the current directory twice.
    manager.setSearchPath(WideString(""));
    manager.setSearchPath(WideString(""));
    // The three are abs and two empty entries: empty text adds to the list, while any other text
    // replaces it, as the next call shows.
    ASSERT_EQ(manager.searchEntries().size(), 3u);
    EXPECT_EQ(describeDevices(),
              (std::vector<std::string>{"Win32FileDevice " + here() + "abs/", "Win32FileDevice " + here(),
                                        "Win32FileDevice " + here()}));
    // "a;;b" keeps its empty part.
    manager.setSearchPath(WideString("a;;b"));
    // The parts are "a", "" and "b". The earlier abs and empty entries are gone, otherwise the
    // count would be 6.
    EXPECT_EQ(manager.searchEntries().size(), 3u);
    EXPECT_EQ(manager.searchEntries()[1].toUtf8(), "");
}

TEST_F(FileManagerTest, CreateUsesTheCurrentDirectoryAndItsArchives)
{
    writeBytes(folder / "top.kyv", buildZip({{"z.txt", "zipped", true}}).bytes);
    // No search path is set beforehand; create() alone mounts the current directory and the
    // archive found there.
    EXPECT_TRUE(manager.create());
    EXPECT_EQ(describeDevices(), (std::vector<std::string>{"Win32FileDevice " + here(), "ZipFileDevice 1"}));
    EXPECT_EQ(read("Z.txt"), "zipped");
}

TEST_F(FileManagerTest, ExtraPathComesLastAndIsReplaced)
{
    writeBytes(folder / "core" / "a.txt", "core");
    writeBytes(folder / "cd1" / "core" / "disc.kyv",
               buildZip({{"a.txt", "disc a", false}, {"m.txt", "disc m", false}}).bytes);
    writeBytes(folder / "cd2" / "core" / "n.txt", "disc n");
    manager.setSearchPath(WideString("core"));
    manager.addExtraPath(WideString("cd1/core"));
    // The extra root stays relative, as it was given, while the search path entry was made
    // absolute. A later change of the current directory would therefore move the one and not the
    // other.
    EXPECT_EQ(describeDevices(),
              (std::vector<std::string>{"Win32FileDevice " + here() + "core/", "Win32FileDevice cd1/core/",
                                        "ZipFileDevice 2"}));
    // Both core and the disc archive hold a.txt; the extra devices stand last, so core's copy
    // wins.
    EXPECT_EQ(read("a.txt"), "core");
    EXPECT_EQ(read("m.txt"), "disc m");
    manager.addExtraPath(WideString("cd2/core"));
    // Both devices of cd1, folder and archive, are taken out. The folder cd2/core has no archive,
    // so a single device replaces the two.
    EXPECT_EQ(describeDevices(),
              (std::vector<std::string>{"Win32FileDevice " + here() + "core/", "Win32FileDevice cd2/core/"}));
    EXPECT_EQ(read("m.txt"), "<null>");
    EXPECT_EQ(read("n.txt"), "disc n");
    manager.destroy();
    manager.addExtraPath(WideString("cd1/core")); // after destroy the old extra devices stay
    // The four are core and cd2 from before, plus the folder and the archive of cd1. After
    // destroy() the manager keeps its devices but no longer replaces the previous extra path, so
    // cd2 remains beside cd1.
    EXPECT_EQ(describeDevices().size(), 4u);
    manager.setSearchPath(WideString("core"));
    // Setting a search path clears the whole device list, leftover extra devices included, and
    // leaves core alone.
    EXPECT_EQ(describeDevices().size(), 1u);
}

TEST_F(FileManagerTest, ContentPathsCannotLeaveTheSearchPath)
{
    writeBytes(folder / "secret.txt", "secret");
    writeBytes(folder / "core" / "ok.txt", "ok");
    manager.setSearchPath(WideString("core"));
    const std::string absolute = here() + "secret.txt";
    // The path "core/.." is refused even though it climbs no higher than the root, because a
    // parent step is not resolved first. Absolute paths, backslashes and drive letters are covered
    // too, whatever the platform's own path style is.
    const char* escapes[] = {"../secret.txt",  "sub/../../secret.txt", "..\\secret.txt", "core/..",
                             absolute.c_str(), "/etc/passwd",          "C:\\secret.txt"};
    for (const char* path : escapes) {
        SCOPED_TRACE(path);
        // A new capture for each path means that a warning from an earlier path cannot satisfy the
        // check at the end of the loop.
        WarningCapture warnings;
        EXPECT_FALSE(manager.open(WideString(path), openRead));
        EXPECT_FALSE(manager.exists(WideString(path)));
        EXPECT_FALSE(manager.removeFile(WideString(path)));
        EXPECT_FALSE(manager.makeFolder(WideString(path)));
        FolderListing listing;
        EXPECT_FALSE(manager.getFolder(WideString(path), listing));
        EXPECT_TRUE(warnings.saw("Refused a path outside the search path"));
    }
    // The loop asked for this very file to be removed under several spellings, so its survival
    // shows that the refusals happened before the disk was touched.
    EXPECT_TRUE(fs::exists(folder / "secret.txt"));
    EXPECT_EQ(read("ok.txt"), "ok");
    EXPECT_EQ(read("./ok.txt"), "ok");

    // Trusted native paths: absolute, or relative to the current directory.
    RefPtr<File> file = manager.openNative(WideString(absolute.c_str()), openRead);
    ASSERT_TRUE(file);
    EXPECT_EQ(readAll(file.get()), "secret");
    // Native paths also ignore case and accept backslashes, just as content paths do; only the
    // limit to the search path is lifted.
    EXPECT_TRUE(manager.existsNative(WideString("core/OK.txt")));
    EXPECT_TRUE(manager.existsNative(WideString("core\\ok.txt")));
    EXPECT_TRUE(manager.makeFolderNative(WideString((here() + "user").c_str())));
    file = manager.openNative(WideString((here() + "user/save.sav").c_str()), openWrite);
    ASSERT_TRUE(file);
    file->write("save", 4);
    // Releasing the reference closes the file. Before that, written bytes may still wait in its
    // buffer and the read below could miss them.
    file = nullptr;
    EXPECT_EQ(readBytes(folder / "user" / "save.sav"), "save");
    FileInfo info;
    EXPECT_TRUE(manager.getInfoNative(WideString("user"), info));
    EXPECT_EQ(info.flags, fileInfoFolder);
    FolderListing listing;
    EXPECT_TRUE(manager.getFolderNative(WideString("user"), listing));
    EXPECT_EQ(listing.names.size(), 1u);
    EXPECT_TRUE(manager.removeFileNative(WideString("user/save.sav")));
}

TEST_F(FileManagerTest, FolderListingsOfEveryDeviceAreJoined)
{
    writeBytes(folder / "a" / "maps" / "one.map", "1");
    writeBytes(folder / "b" / "Maps" / "two.map", "2");
    writeBytes(folder / "b" / "Maps" / "one.map", "1b");
    writeBytes(folder / "b" / "maps.kyv", buildZip({{"maps/three.map", "3", false}}).bytes);
    manager.setSearchPath(WideString("a;b"));
    FolderListing listing;
    EXPECT_TRUE(manager.getFolder(WideString("maps"), listing));
    std::vector<std::string> names;
    for (const auto& n : listing.names)
        names.push_back(n.toUtf8());
    // The folder is found as "maps" in a and as "Maps" in b. A name present in both is listed
    // twice, so callers must expect duplicates. The archive member maps/three.map is absent:
    // archives add nothing to a listing.
    EXPECT_EQ(names, (std::vector<std::string>{"one.map", "one.map", "two.map"}));
    // A listing fails when no device has the folder.
    EXPECT_FALSE(manager.getFolder(WideString("nothing"), listing));
}

TEST_F(FileManagerTest, FoldersAndFilesAreMadeAndRemovedOnTheFirstDeviceThatCan)
{
    fs::create_directories(folder / "first");
    // The second root already has this folder under another spelling. The folder is still made in
    // the first root, so an existing one further down the list does not count as success.
    fs::create_directories(folder / "second" / "Saves");
    manager.setSearchPath(WideString("first;second"));
    EXPECT_TRUE(manager.makeFolder(WideString("saves")));
    EXPECT_TRUE(fs::is_directory(folder / "first" / "saves"));
    RefPtr<File> file = manager.open(WideString("saves/game.sav"), openWrite);
    ASSERT_TRUE(file);
    // Closes the file before it is looked for and removed.
    file = nullptr;
    EXPECT_TRUE(fs::exists(folder / "first" / "saves" / "game.sav"));
    EXPECT_TRUE(manager.removeFile(WideString("SAVES/GAME.SAV")));
    // The same name fails the second time because no device holds the file any more.
    EXPECT_FALSE(manager.removeFile(WideString("saves/game.sav")));
}

// A file still open with bytes waiting in its buffer is committed whole: the
// bytes reach the target, which is replaced in one step; a rename that cannot
// happen keeps the written file.
TEST_F(FileManagerTest, AnOpenFileIsCommittedWithTheBytesItStillHolds)
{
    writeBytes(folder / "saves" / "game.sav", "the old save");
    // On a new manager the empty text gives one entry, the current directory, so content names
    // here start at the scratch folder.
    manager.setSearchPath(WideString(""));
    RefPtr<File> file = manager.open(WideString("saves/game.sav.tmp"), openWrite);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->write("new", 3), 3);
    EXPECT_TRUE(manager.commitFile(*file, WideString("saves/game.sav.tmp"), WideString("saves/game.sav")));
    // Read while the handle is still open: the three bytes must already have left the buffer when
    // commitFile returns, not when the file is closed.
    EXPECT_EQ(readBytes(folder / "saves" / "game.sav"), "new");
    file = nullptr;
    EXPECT_FALSE(fs::exists(folder / "saves" / "game.sav.tmp"));

    file = manager.open(WideString("saves/other.tmp"), openWrite);
    ASSERT_TRUE(file);
    // The target's folder does not exist, so the rename has nowhere to go and the call reports
    // failure.
    EXPECT_FALSE(manager.commitFile(*file, WideString("saves/other.tmp"), WideString("missing/other.sav")));
    file = nullptr;
    EXPECT_TRUE(fs::exists(folder / "saves" / "other.tmp"));
}

TEST_F(FileManagerTest, RealAndRelativePaths)
{
    writeBytes(folder / "core" / "Sprites" / "a.spr", "a");
    fs::create_directories(folder / "core2");
    manager.setSearchPath(WideString("core"));
    // A file that exists comes back in its spelling on disk, so sprites/A.SPR turns into
    // Sprites/a.spr. One that does not exist is joined to the root with the spelling asked for.
    EXPECT_EQ(manager.getRealPath(WideString("sprites/A.SPR")).toUtf8(), here() + "core/Sprites/a.spr");
    EXPECT_EQ(manager.getRealPath(WideString("new/x.txt")).toUtf8(), here() + "core/new/x.txt");
    EXPECT_EQ(manager.makeRelativePath(WideString((here() + "core/Sprites/a.spr").c_str())).toUtf8(), "Sprites/a.spr");
    // A sibling folder that merely starts with the root's name is not below it.
    const std::string sibling = here() + "core2/x.txt";
    EXPECT_EQ(manager.makeRelativePath(WideString(sibling.c_str())).toUtf8(), sibling);

    FileManager empty;
    // Without any device there is no root to put in front, so the path is returned unchanged.
    EXPECT_EQ(empty.getRealPath(WideString("as/is")).toUtf8(), "as/is");
}

TEST_F(FileManagerTest, DevicesAddedAndRemovedByHand)
{
    manager.setSearchPath(WideString("core"));
    auto extra = makeRef<ZipFileDevice>();
    manager.addDevice(nullptr);
    manager.addDevice(extra.get());
    manager.addDevice(extra.get());
    // The three references are the test's own and one for each of the two adds: the same device
    // may be mounted twice, and null is ignored. One removal takes out both entries, which brings
    // the count back to 1.
    EXPECT_EQ(extra->refCount(), 3);
    EXPECT_EQ(describeDevices().size(), 3u);
    manager.removeDevice(extra.get());
    EXPECT_EQ(extra->refCount(), 1);
    EXPECT_EQ(describeDevices().size(), 1u);
}

TEST_F(FileManagerTest, DamagedArchivesAreSkippedSilently)
{
    writeBytes(folder / "core" / "junk.kyv", "this is not an archive at all\n");
    writeBytes(folder / "core" / "good.kyv", buildZip({{"g.txt", "good", false}}).bytes);
    // A ZIP archive is read from the directory record at its end, so losing the last 10 bytes
    // leaves a file that starts correctly but cannot be listed.
    std::string cut = buildZip({{"h.txt", textPattern(3000), true}}).bytes;
    cut.resize(cut.size() - 10);
    writeBytes(folder / "core" / "cut.kyv", cut);
    WarningCapture warnings;
    manager.setSearchPath(WideString("core"));
    EXPECT_EQ(warnings.all(), std::vector<std::string>{});
    // The damaged neighbours must not keep the good archive of the same folder from being mounted.
    EXPECT_EQ(read("g.txt"), "good");

    // Only junk: the archive device is still made, with no members.
    fs::remove(folder / "core" / "good.kyv");
    fs::remove(folder / "core" / "cut.kyv");
    manager.setSearchPath(WideString("core"));
    EXPECT_EQ(describeDevices(), (std::vector<std::string>{"Win32FileDevice " + here() + "core/", "ZipFileDevice 0"}));
}

TEST_F(FileManagerTest, MembersOfOneArchiveOnDiskReadAlternately)
{
    // Three different sizes make the files end in different rounds of the loop below. With full
    // reads of 5000 bytes they need 24, 18 and 14 rounds.
    const std::vector<ZipMember> members = {
        {"one.txt", textPattern(120000, 1), true},
        {"two.txt", textPattern(90000, 2), true},
        {"three.txt", textPattern(70000, 3), false},
    };
    writeBytes(folder / "core" / "data.kyv", buildZip(members).bytes);
    manager.setSearchPath(WideString("core"));
    std::vector<RefPtr<File>> files;
    for (const auto& member : members) {
        files.push_back(manager.open(WideString(member.name.c_str()), openRead));
        ASSERT_TRUE(files.back());
    }
    std::vector<std::string> got(files.size());
    std::vector<char> buffer(5000);
    // Takes one block from each file in turn, so each open member has to keep its own place in the
    // archive they share. The loop stops after a round in which all reads return 0; files that
    // ended earlier are read again and must go on returning 0, not an error.
    for (bool any = true; any;) {
        any = false;
        for (size_t i = 0; i < files.size(); ++i) {
            const int32_t n = files[i]->read(buffer.data(), static_cast<int32_t>(buffer.size()));
            ASSERT_GE(n, 0);
            got[i].append(buffer.data(), static_cast<size_t>(n));
            any = any || n > 0;
        }
    }
    // Compares inside EXPECT_TRUE, so a failure prints the member's name and not two texts of up
    // to 120000 bytes.
    for (size_t i = 0; i < members.size(); ++i)
        EXPECT_TRUE(got[i] == members[i].data) << members[i].name;
}

TEST_F(FileManagerTest, LostCurrentDirectoryIsReported)
{
    fs::create_directories(folder / "gone");
    // Removing the folder the process stands in leaves it without a current directory that can be
    // looked up.
    fs::current_path(folder / "gone");
    fs::remove(folder / "gone");
    WarningCapture warnings;
    manager.setSearchPath(WideString("core"));
    EXPECT_TRUE(warnings.saw("Could not locate current directory"));
    // A relative entry needs the current directory for its root, so core is not mounted at all.
    EXPECT_TRUE(describeDevices().empty());
    EXPECT_FALSE(manager.addCurrentDirectory());
    // Once the process stands in an existing folder again, the same manager works without being
    // reset.
    fs::current_path(folder);
    EXPECT_TRUE(manager.addCurrentDirectory());
    EXPECT_EQ(describeDevices(), (std::vector<std::string>{"Win32FileDevice " + here()}));
}

TEST_F(FileManagerTest, TheProcessWideManagerStartsEmpty)
{
    // The fixture's tests use a manager of their own. This check holds only while nothing else in
    // the test process sets up the shared one.
    EXPECT_EQ(fileManager.className().toUtf8(), "FileManager");
    EXPECT_FALSE(fileManager.isCreated());
    std::vector<FileDevice*> devices;
    fileManager.getDevices(devices);
    EXPECT_TRUE(devices.empty());
}

} // namespace
} // namespace halcyx
