// The folder device: open modes, memory mapping, names found without regard
// to case, listings, queries and native paths.
#include <gtest/gtest.h>

#include <algorithm>

#include "FileSystemTestSupport.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/file/Win32FileDevice.h"

namespace halcyx {
namespace {

using namespace halcyx::test;

// Gives each test a device rooted at its own folder. Files are mostly prepared and checked
// directly in that folder, beside the device, so a mistake in the device's path handling cannot
// cancel itself out.
class Win32FileDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = scratchFolder();
        device = makeRef<Win32FileDevice>(String(folder.string().c_str()));
    }

    // The class name shows which kind of file the device chose for a mode: BufferedFile,
    // UncachedFile or Win32MmapFile.
    std::string nameOf(File* file) { return file->className().toUtf8(); }

    fs::path folder;
    RefPtr<Win32FileDevice> device;
};

TEST_F(Win32FileDeviceTest, RootGetsOneSeparatorAndPathsJoinIt)
{
    // The root is given without a trailing separator, and one is added before the path is joined.
    EXPECT_STREQ(Win32FileDevice(String("C:/game/core")).nativePath(String("sprites/a.spr")).c_str(),
                 "C:/game/core/sprites/a.spr");
    // Backslashes turn into slashes, and a separator already at the end is not doubled.
    EXPECT_STREQ(Win32FileDevice(String("mods\\x\\")).root().c_str(), "mods/x/");
    // An empty root must stay empty: with a separator added, the relative name would become the
    // absolute path /a.txt.
    EXPECT_STREQ(Win32FileDevice(String("")).nativePath(String("a.txt")).c_str(), "a.txt");
    // Absolute paths ignore the root: a drive path loses its mark, a POSIX path keeps its '/'.
    EXPECT_STREQ(Win32FileDevice(String("core")).nativePath(String("/D:/x.txt")).c_str(), "D:/x.txt");
    EXPECT_STREQ(Win32FileDevice(String("core")).nativePath(String("/tmp/x.txt")).c_str(), "/tmp/x.txt");
}

TEST_F(Win32FileDeviceTest, OpenModesWriteTruncateAppendAndRead)
{
    writeBytes(folder / "f.bin", "old content");
    // The numbers are sums of open bits: 1 reads, 2 writes, 4 appends, 8 asks for a mapping and 16
    // keeps the content. Mode 6 therefore still appends although it has the write bit, and mode 18
    // replaces only the first three of the eleven old bytes.
    const struct {
        OpenMode mode;
        const char* write;
        const char* after;
        bool readable;
    } cases[] = {
        {2, "new", "new", false},          {3, "rw", "rw", true},
        {4, "+a", "old content+a", false}, {6, "+b", "old content+b", false},
        {10, "mapped?", "mapped?", false}, // a mapping request with write opens buffered
        {18, "new", "new content", false}, // kept: written over in place
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Each case starts from the same content, since the one before has changed the file.
        writeBytes(folder / "f.bin", "old content");
        RefPtr<File> file = device->open(String("f.bin"), c.mode);
        ASSERT_TRUE(file);
        EXPECT_EQ(nameOf(file.get()), "BufferedFile");
        const int32_t n = static_cast<int32_t>(strlen(c.write));
        EXPECT_EQ(file->write(c.write, n), n);
        if (c.readable) {
            file->seek(0);
            // The zeroed buffer ends the text after the n bytes read, so it can be compared as a C
            // string.
            char back[8] = {};
            EXPECT_EQ(file->read(back, 8), n);
            EXPECT_EQ(std::string(back), c.write);
        }
        file = nullptr; // the last reference writes out the buffer
        EXPECT_EQ(readBytes(folder / "f.bin"), c.after);
    }
    writeBytes(folder / "f.bin", "old content");
    RefPtr<File> reader = device->open(String("f.bin"), openRead);
    ASSERT_TRUE(reader);
    EXPECT_EQ(readAll(reader.get()), "old content");
    // The result is not checked here because the byte only goes into the buffer; the refusal shows
    // when flush hands it to the descriptor.
    reader->write("x", 1);
    EXPECT_EQ(reader->flush(), -1) << "a read-only descriptor refuses the write-out";
    EXPECT_FALSE(device->open(String("missing.bin"), openRead));
    EXPECT_TRUE(device->open(String("created.bin"), openWrite));
    EXPECT_TRUE(fs::exists(folder / "created.bin"));
    EXPECT_TRUE(device->open(String("kept.bin"), openWrite | openKeep)) << "a kept write creates a missing file";
    EXPECT_TRUE(fs::exists(folder / "kept.bin"));
}

// A cut drops everything past the position, pending bytes written first and
// bytes read ahead forgotten.
TEST_F(Win32FileDeviceTest, TruncateCutsTheFileAtThePosition)
{
    writeBytes(folder / "f.bin", "old content");
    RefPtr<File> kept = device->open(String("f.bin"), openWrite | openKeep);
    ASSERT_TRUE(kept);
    kept->write("new", 3);
    // The position is 3 and the three bytes may still be pending. They have to reach the file
    // before the cut, which then removes " content".
    EXPECT_EQ(kept->truncate(), 0);
    kept = nullptr;
    EXPECT_EQ(readBytes(folder / "f.bin"), "new");

    RefPtr<File> both = device->open(String("g.bin"), openRead | openWrite);
    ASSERT_TRUE(both);
    both->write("abcdef", 6);
    both->seek(0);
    char two[2];
    ASSERT_EQ(both->read(two, 2), 2); // the window now holds all six
    // Position 4 lies inside the bytes already read ahead. If the cut left that window alone, the
    // read below would still deliver e and f.
    both->seek(4);
    EXPECT_EQ(both->truncate(), 0);
    EXPECT_EQ(both->length(), 4);
    EXPECT_EQ(both->read(two, 2), 0) << "nothing lies past the cut";
    both->seek(0);
    EXPECT_EQ(readAll(both.get()), "abcd");
    EXPECT_EQ(RefPtr<File>(makeRef<StringFile>(String("x")))->truncate(), -1) << "a memory file cannot be cut";
}

// A copy between two native files goes through the kernel; any other pair, or
// an appending target the kernel refuses, through reads and writes, straight
// out of or into an uncached file's window. Each keeps the byte read ahead, the
// bytes still buffered and both positions.
TEST_F(Win32FileDeviceTest, CopiesKeepEveryByteAndBothPositions)
{
    const std::string bytes = textPattern(200000);
    writeBytes(folder / "source.bin", bytes);
    const struct {
        const char* name;
        OpenMode sourceMode; // 0: a memory file
        OpenMode targetMode;
    } cases[] = {
        {"native to native", openRead, openWrite},
        {"native to appended", openRead, openAppend},
        {"memory to native", 0, openWrite},
        {"native to kept", openRead, openWrite | openKeep},
        {"uncached to kept", openRead | openUncached, openWrite | openKeep},
        {"native to uncached", openRead, openWrite | openUncached},
        {"memory to uncached", 0, openWrite | openUncached},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(folder / "target.bin", "");
        // Building the String from c_str() keeps all 200000 bytes because textPattern produces no
        // zeros.
        RefPtr<File> source = c.sourceMode != 0 ? device->open(String("source.bin"), c.sourceMode)
                                                : RefPtr<File>(makeRef<StringFile>(String(bytes.c_str())));
        RefPtr<File> target = device->open(String("target.bin"), c.targetMode);
        ASSERT_TRUE(source && target);
        char first[3];
        ASSERT_EQ(source->read(first, 3), 3);
        ASSERT_EQ(source->peekChar(), bytes[3]); // read ahead, not yet delivered
        target->write("<<", 2);                  // still in the target's window
        // Three bytes are read and the fourth is only peeked, so the copy has to begin with that
        // pending byte and cover source bytes 3 to 150002.
        EXPECT_EQ(source->copyBytesTo(*target, 150000), 150000);
        EXPECT_EQ(source->getChar(), static_cast<uint8_t>(bytes[150003])) << "the source goes on after the copy";
        // The two bytes written before the copy count too: 2 + 150000.
        EXPECT_EQ(target->tell(), 150002);
        target->write(">>", 2);
        // The source has used up 3 + 150000 + 1 bytes, the last one through getChar, so 49996
        // remain of the 100000 asked for.
        EXPECT_EQ(source->copyBytesTo(*target, 100000), 200000 - 150004) << "a copy stops at the source's end";
        EXPECT_EQ(source->copyBytesTo(*target, 10), 0);
        target = nullptr;
        // Byte 150003 is absent from the expected content because getChar took it between the two
        // copies.
        EXPECT_EQ(readBytes(folder / "target.bin"), "<<" + bytes.substr(3, 150000) + ">>" + bytes.substr(150004));
    }
}

// An uncached file moves whole blocks through its window: written in pieces of
// any size, synced halfway and read back with seeks across the window's edge,
// it holds every byte and its exact length. Other modes with the bit open buffered.
TEST_F(Win32FileDeviceTest, UncachedFilesKeepEveryByteAcrossBlocksAndWindows)
{
    constexpr int32_t window = 2 * 1024 * 1024;
    // The sizes cover an empty file, a single byte, and two lengths that end one byte past a
    // multiple of 4096, the larger one also crossing the window's edge.
    for (const int32_t size : {0, 1, 4097, window + 4097}) {
        SCOPED_TRACE(size);
        // With the size as salt, the numbers in the pattern differ from round to round, so bytes
        // left over in u.bin from an earlier round would not pass unnoticed.
        const std::string bytes = textPattern(static_cast<size_t>(size), size);
        RefPtr<File> out = device->open(String("u.bin"), openWrite | openUncached);
        ASSERT_TRUE(out);
        EXPECT_EQ(nameOf(out.get()), "UncachedFile");
        int32_t done = 0;
        // The pieces run 1, 8, 57, 400, 2801, 19608, 137257 and then 60779 after the modulo, so
        // their edges fall at uneven places in the blocks. A piece is at most 300007 bytes, which
        // keeps the product well inside 32 bits.
        for (int32_t piece = 1; done < size; piece = piece * 7 % 300007 + 1) {
            const int32_t n = std::min(piece, size - done);
            ASSERT_EQ(out->write(bytes.data() + done, n), n);
            done += n;
            // True for just one piece, the one that carries the total over the half. For size 4097
            // the totals are 1, 9, 66, 466 and 3267, and the sync comes at 3267.
            if (done > size / 2 && done - n <= size / 2) {
                ASSERT_EQ(out->sync(), 0);
                // The total is rarely a whole number of blocks, so padding left by a block-wise
                // write would show here. Writing must then go on from the same uneven place.
                EXPECT_EQ(static_cast<int32_t>(fs::file_size(folder / "u.bin")), done) << "synced to its exact length";
            }
        }
        EXPECT_EQ(out->length(), size);
        // In an empty file position 0 is also the end, which is why that seek succeeds and the
        // others fail.
        EXPECT_EQ(out->seek(0), size == 0 ? 0 : -1) << "written only at the end";
        char byte = 0;
        EXPECT_EQ(out->read(&byte, 1), -1);
        // Releasing the file has to write out the last partial block before the content is
        // compared.
        out = nullptr;
        ASSERT_EQ(readBytes(folder / "u.bin"), bytes);

        RefPtr<File> in = device->open(String("u.bin"), openRead | openUncached);
        ASSERT_TRUE(in);
        EXPECT_EQ(in->length(), size);
        EXPECT_EQ(in->write("x", 1), -1);
        // The chunk of 3001 bytes does not divide the window, so reads also straddle its edge.
        EXPECT_EQ(readAll(in.get(), 3001), bytes);
        for (const int32_t at : {size - 1, size / 2, 0, size}) {
            // Size 0 makes the first target -1, which is no position to test.
            if (at < 0)
                continue;
            ASSERT_EQ(in->seek(at), at);
            EXPECT_EQ(readAll(in.get(), 65536), bytes.substr(static_cast<size_t>(at)));
        }
        // A seek to the size itself worked in the loop above; one byte further is refused instead
        // of clipped.
        EXPECT_EQ(in->seek(size + 1), -1);
    }
    // The uncached kind serves reading or writing but not both at once, so this combination falls
    // back to the buffered one.
    RefPtr<File> both = device->open(String("u.bin"), openRead | openWrite | openUncached);
    ASSERT_TRUE(both);
    EXPECT_EQ(nameOf(both.get()), "BufferedFile");
}

// Only regular files open, and the open of a FIFO never waits for its other
// end; output may also go to a character device.
TEST_F(Win32FileDeviceTest, FifosAndDevicesOpenAsMissingFilesWithoutWaiting)
{
    ASSERT_TRUE(makeFifo(folder / "pipe"));
    // The link gives the character device a name below the device's root, so it is opened by the
    // same path handling as the other cases.
    fs::create_symlink("/dev/null", folder / "null");
    fs::create_directory(folder / "folder");
    const struct {
        const char* name;
        OpenMode mode;
        bool opens;
    } cases[] = {
        {"pipe", openRead, false},
        {"pipe", openRead | openMemoryMap, false},
        {"pipe", openRead | openWrite, false},
        {"pipe", openWrite, false},
        {"pipe", openAppend, false},
        {"null", openRead, false},
        {"null", openRead | openMemoryMap, false},
        {"null", openRead | openWrite, false},
        {"null", openWrite, true},
        {"null", openAppend, true},
        {"folder", openRead, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " mode " << c.mode);
        bool opened = false;
        // A plain blocking open of a FIFO waits until the other end is opened too. The open
        // therefore runs inside a helper that reports whether it came back, so a wait shows as a
        // failed expectation.
        EXPECT_TRUE(finishesBesideFifo(folder / "pipe", [&] {
            opened = device->open(String(c.name), c.mode) != nullptr;
        })) << "the open waited for the FIFO's other end";
        EXPECT_EQ(opened, c.opens);
    }
    // The refused write and append modes must not have replaced the pipe with a regular file.
    EXPECT_TRUE(fs::is_fifo(folder / "pipe"));
}

TEST_F(Win32FileDeviceTest, BadOpenFlagsAreRefusedWithAWarning)
{
    writeBytes(folder / "f.bin", "x");
    // Modes 0, 8 and 16 name neither reading, writing nor appending, and 5, 7 and 13 join reading
    // with appending. The file exists, so the refusal can only come from the flags.
    for (OpenMode mode : {0u, 5u, 7u, 8u, 13u, 16u}) {
        SCOPED_TRACE(mode);
        WarningCapture warnings;
        EXPECT_FALSE(device->open(String("f.bin"), mode));
        EXPECT_TRUE(warnings.saw("Bad open flags"));
    }
}

TEST_F(Win32FileDeviceTest, MappingServesSmallFilesAndFallsBackOtherwise)
{
    const std::string small = textPattern(5000);
    writeBytes(folder / "small.bin", small);
    {
        WarningCapture warnings;
        RefPtr<File> file = device->open(String("small.bin"), openRead | openMemoryMap);
        ASSERT_TRUE(file);
        EXPECT_EQ(nameOf(file.get()), "Win32MmapFile");
        EXPECT_EQ(file->length(), 5000);
        // Chunks of 777 bytes end in a short one: 5000 is 6 * 777 + 338.
        EXPECT_EQ(readAll(file.get(), 777), small);
        file->seek(0);
        EXPECT_EQ(file->write("x", 1), -1) << "the view is read-only";
        // The refused write is answered by its return value alone and reports nothing.
        EXPECT_TRUE(warnings.all().empty());
    }
    // Above 10 MiB: buffered, without a report.
    const std::string large(0xA00001, 'L');
    writeBytes(folder / "large.bin", large);
    {
        WarningCapture warnings;
        RefPtr<File> file = device->open(String("large.bin"), openRead | openMemoryMap);
        ASSERT_TRUE(file);
        EXPECT_EQ(nameOf(file.get()), "BufferedFile");
        EXPECT_EQ(file->length(), 0xA00001);
        EXPECT_TRUE(warnings.all().empty());
    }
    // Exactly 10 MiB still maps.
    writeBytes(folder / "limit.bin", std::string(0xA00000, 'M'));
    // Mode 9 is openRead | openMemoryMap; together with the file one byte larger above, this pins
    // the limit as inclusive.
    EXPECT_EQ(nameOf(device->open(String("limit.bin"), 9).get()), "Win32MmapFile");
    // An empty file has nothing to map: reported, then buffered.
    writeBytes(folder / "empty.bin", "");
    {
        WarningCapture warnings;
        RefPtr<File> file = device->open(String("empty.bin"), 9);
        ASSERT_TRUE(file);
        EXPECT_EQ(nameOf(file.get()), "BufferedFile");
        EXPECT_TRUE(warnings.saw("Failed CreateFileMapping()"));
    }
    {
        WarningCapture warnings;
        // The request to map is dropped with a warning, but the write itself still opens, so a
        // caller gets a usable file.
        RefPtr<File> file = device->open(String("small.bin"), openWrite | openMemoryMap);
        ASSERT_TRUE(file);
        EXPECT_EQ(nameOf(file.get()), "BufferedFile");
        EXPECT_TRUE(warnings.saw("Memory mapped write currently unsupported"));
    }
}

TEST_F(Win32FileDeviceTest, NamesBelowTheRootAreFoundWithoutRegardToCase)
{
    writeBytes(folder / "Sprites" / "Units" / "Foo.SPR", "sprite");
    // The first spelling is exact; the others differ in the folder names as well as the file name,
    // so each part of the path has to be matched on its own.
    const char* spellings[] = {"Sprites/Units/Foo.SPR", "sprites/units/foo.spr", "SPRITES/UNITS/FOO.SPR"};
    for (const char* path : spellings) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(device->exists(String(path)));
        RefPtr<File> file = device->open(String(path), openRead);
        ASSERT_TRUE(file);
        EXPECT_EQ(readAll(file.get()), "sprite");
        FileInfo info;
        EXPECT_TRUE(device->getInfo(String(path), info));
        EXPECT_EQ(info.flags, 0u);
    }
    FileInfo info;
    EXPECT_TRUE(device->getInfo(String("sprites/UNITS"), info));
    EXPECT_EQ(info.flags, fileInfoFolder);
    EXPECT_FALSE(device->exists(String("sprites/units/bar.spr")));
    // Here a folder in the middle of the path has no match in any case, and the lookup has to end
    // as a missing file.
    EXPECT_FALSE(device->exists(String("nothere/foo.spr")));

    // A new file goes into the existing folder, under the name as given.
    RefPtr<File> out = device->open(String("SPRITES/units/New.txt"), openWrite);
    ASSERT_TRUE(out);
    out = nullptr;
    EXPECT_TRUE(fs::exists(folder / "Sprites" / "Units" / "New.txt"));
    // An existing file of another case is the one rewritten.
    out = device->open(String("sprites/units/FOO.spr"), openWrite);
    ASSERT_TRUE(out);
    out->write("new", 3);
    out = nullptr;
    // Read through its old name, the file shows that the write went into Foo.SPR and replaced the
    // content.
    EXPECT_EQ(readBytes(folder / "Sprites" / "Units" / "Foo.SPR"), "new");

    EXPECT_TRUE(device->makeFolder(String("SPRITES/Extra")));
    EXPECT_TRUE(fs::is_directory(folder / "Sprites" / "Extra"));
    EXPECT_TRUE(device->removeFolder(String("sprites/extra")));
    EXPECT_TRUE(device->removeFile(String("sprites/units/new.TXT")));
    EXPECT_FALSE(fs::exists(folder / "Sprites" / "Units" / "New.txt"));
    // The same call succeeded just before, so the failure comes from the file being gone.
    EXPECT_FALSE(device->removeFile(String("sprites/units/new.TXT")));
    // A folder is no file.
    EXPECT_FALSE(device->open(String("sprites"), openRead));
}

TEST_F(Win32FileDeviceTest, ExactNameWinsOverOtherCases)
{
    // The two names differ only in case, so this test needs a file system that keeps them as
    // separate files.
    writeBytes(folder / "a.txt", "lower");
    writeBytes(folder / "A.txt", "upper");
    RefPtr<File> file = device->open(String("A.txt"), openRead);
    ASSERT_TRUE(file);
    EXPECT_EQ(readAll(file.get()), "upper");
    // With no exact name the choice is the first in byte order, whatever the listing order.
    file = device->open(String("a.TXT"), openRead);
    ASSERT_TRUE(file);
    // Both files match a.TXT apart from case, and A (0x41) sorts before a (0x61), so A.txt is the
    // one opened.
    EXPECT_EQ(readAll(file.get()), "upper");
}

TEST_F(Win32FileDeviceTest, ListingMatchesThePatternAcrossCase)
{
    for (const char* name : {"b.kyv", "DATA.KYV", "a.Kyv", "a.kyvx", "notes.txt"})
        writeBytes(folder / name, "x");
    // A folder whose name fits the pattern, to show that the pattern applies to folders as well.
    fs::create_directories(folder / "Maps.kyv");
    fs::create_directories(folder / "sub");

    FolderListing listing;
    ASSERT_TRUE(device->getFolder(String("."), listing, String("*.kyv")));
    std::vector<std::string> names;
    for (const auto& n : listing.names)
        names.push_back(n.toUtf8());
    // The order ignores case; by bytes DATA.KYV would come first. The pattern must fit the whole
    // name, which leaves out a.kyvx.
    EXPECT_EQ(names, (std::vector<std::string>{"a.Kyv", "b.kyv", "DATA.KYV", "Maps.kyv"}));
    ASSERT_EQ(listing.infos.size(), 4u);
    // infos runs parallel to names, so index 3 describes Maps.kyv.
    EXPECT_EQ(listing.infos[3].flags, fileInfoFolder);
    EXPECT_EQ(listing.infos[0].flags, 0u);
    EXPECT_NE(listing.infos[0].modified, 0u);
    ASSERT_EQ(listing.folders.size(), 1u);
    EXPECT_EQ(listing.folders[0].toUtf8(), "Maps.kyv");

    // An empty pattern lists everything but "." and ".."; listings append.
    ASSERT_TRUE(device->getFolder(String(""), listing, String()));
    // The second listing adds five files and two folders behind the four names already there,
    // Maps.kyv and its like appearing twice.
    EXPECT_EQ(listing.names.size(), 4u + 7u);
    EXPECT_EQ(listing.folders.size(), 1u + 2u);
    EXPECT_FALSE(device->getFolder(String("missing"), listing, String()));
    // Folder names of content are found without regard to case too.
    writeBytes(folder / "Sub" / "x.txt", "x");
    FolderListing sub;
    // Both sub and Sub now exist and either fits SUB, so the test asks only that a folder is
    // found.
    EXPECT_TRUE(device->getFolder(String("SUB"), sub, String()));
}

TEST_F(Win32FileDeviceTest, RootOfTheFileSystemListsItsFolders)
{
    // Both separators must be taken as the root of the file system, not as a name below the
    // device's own folder.
    for (const char* root : {"/", "\\"}) {
        SCOPED_TRACE(root);
        FolderListing listing;
        ASSERT_TRUE(device->getFolder(String(root), listing, String()));
        bool sawTmp = false;
        // Only tmp is looked for, since the other folders depend on the machine.
        for (const auto& f : listing.folders)
            sawTmp = sawTmp || f.toUtf8() == "tmp";
        EXPECT_TRUE(sawTmp);
    }
}

TEST_F(Win32FileDeviceTest, RealPathIsFullWithForwardSlashes)
{
    writeBytes(folder / "Data" / "x.txt", "x");
    String out("unchanged");
    // With true as the last argument the file has to exist, and the result carries the spelling on
    // disk, Data/x.txt, not that of the request.
    EXPECT_TRUE(device->getRealPath(String("data/X.TXT"), out, true));
    EXPECT_EQ(std::string(out.c_str()), (folder / "Data" / "x.txt").string());
    out = String("unchanged");
    EXPECT_FALSE(device->getRealPath(String("missing.txt"), out, true));
    // A failed query must leave the caller's string as it was.
    EXPECT_STREQ(out.c_str(), "unchanged");
    // With false nothing has to exist: missing/.. cancels out even though there is no such folder.
    EXPECT_TRUE(device->getRealPath(String("missing/../y.txt"), out, false));
    EXPECT_EQ(std::string(out.c_str()), (folder / "y.txt").string());
    EXPECT_TRUE(device->getRealPath(String("."), out, false));
    // The device's own folder comes back without the separator that its root ends with.
    EXPECT_EQ(std::string(out.c_str()), folder.string());
}

} // namespace
} // namespace halcyx
