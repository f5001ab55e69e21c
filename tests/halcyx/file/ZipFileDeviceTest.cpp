// The archive device: finding the end record, merging archives into one
// table, keys without regard to case or slash, stored and deflated members,
// alternating reads and damaged archives.
#include <gtest/gtest.h>

#include "FileSystemTestSupport.h"
#include "FileTestSupport.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/file/RamFile.h"
#include "halcyx/file/Win32FileDevice.h"
#include "halcyx/file/ZipFileDevice.h"

namespace halcyx {
namespace {

using namespace halcyx::test;

// One device over archives given as bytes, each served by a StringFile
// (windows of the archive) or a RamFile (views of its memory).
struct Mounted {
    RefPtr<ZipFileDevice> device = makeRef<ZipFileDevice>();
    // Files opened in memory mode point into these strings, so a Mounted must outlive the files a
    // test opens from it.
    std::vector<std::string> memory; // RamFile archives keep their bytes here
    // The results of addArchive in the order the archives were given, so added[0] belongs to the
    // first one.
    std::vector<bool> added;

    explicit Mounted(const std::vector<std::string>& archives, bool inMemory = false)
    {
        // Growing the vector later would move its strings, and a short string carries its bytes
        // inside itself. The pointers already handed to a RamFile would then dangle, so room for
        // all the strings is made before the first push_back.
        memory.reserve(archives.size());
        for (const auto& bytes : archives) {
            RefPtr<File> file;
            if (inMemory) {
                memory.push_back(bytes);
                auto ram = makeRef<RamFile>();
                ram->open(memory.back().data(), static_cast<int32_t>(bytes.size()));
                file = ram;
            } else {
                file = stringFileWith(bytes);
            }
            // The local reference ends with this pass of the loop. Later reads therefore work only
            // because the device keeps the archive alive itself.
            added.push_back(device->addArchive(file.get()));
        }
        // Runs once, after the last archive and before any lookup. A refused archive does not stop
        // the others from being added.
        device->finishTable();
    }

    // Gives the whole content as text, or "<null>" when the device will not open the path. An
    // empty member gives "" and so stays distinct from a failed open.
    std::string read(const char* path, OpenMode mode = openRead)
    {
        RefPtr<File> file = device->open(String(path), mode);
        return file ? readAll(file.get()) : "<null>";
    }
};

TEST(ZipFileDevice, MembersReadBackInEveryLayout)
{
    const std::string big = textPattern(300000, 1);
    const std::string noise = pattern(70000, 3);
    const std::vector<ZipMember> members = {
        {"stored.txt", "stored bytes", false},
        {"deflated.txt", big, true},
        {"noise.bin", noise, true},
        {"empty.txt", "", false},
        {"emptydeflated.txt", "", true},
        {"dir/", "", false},
    };
    // The end record without its comment is 22 bytes, so a comment of 65513 puts its signature
    // 65513 + 22 = 65535 (0xFFFF) bytes before the end, the farthest place that is still searched.
    const struct {
        const char* what;
        size_t prefix;
        size_t comment;
        bool inMemory;
    } cases[] = {
        {"plain", 0, 0, false},
        {"short comment", 0, 100, false},
        {"longest comment", 0, 65513, false},
        {"50 bytes in front", 50, 0, false},
        {"front and comment", 3000, 2000, false},
        {"in memory", 0, 0, true},
        {"in memory, front and comment", 50, 65513, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ZipImage zip = buildZip(members, std::string(c.prefix, 'P'), std::string(c.comment, 'C'));
        Mounted m({zip.bytes}, c.inMemory);
        ASSERT_TRUE(m.added[0]);
        // Directory entries and empty members count too: all six names differ as keys, so six
        // table entries are expected, and "dir/" opens as a file of length 0.
        EXPECT_EQ(m.device->table().size(), members.size());
        for (const auto& member : members) {
            SCOPED_TRACE(member.name);
            EXPECT_TRUE(m.device->exists(String(member.name.c_str())));
            RefPtr<File> file = m.device->open(String(member.name.c_str()), openRead);
            ASSERT_TRUE(file);
            EXPECT_EQ(file->length(), static_cast<int32_t>(member.data.size()));
            EXPECT_EQ(readAll(file.get(), 1000), member.data);
        }
    }
}

TEST(ZipFileDevice, EndRecordSearchCoversTheLast0xFFFFBytes)
{
    const std::vector<ZipMember> members = {{"a.txt", "a", false}};
    // One byte more than the longest comment that mounts: 65514 + 22 = 65536, so the signature
    // lies just outside the searched range.
    EXPECT_FALSE(Mounted({buildZip(members, "", std::string(65514, 'C')).bytes}).added[0]);
    // A comment that holds a false signature near the end: the last one found is read, and fails.
    std::string decoy = std::string(40, 'C') + "PK\x05\x06" + std::string(30, 'C');
    // The false signature starts 4 + 30 = 34 bytes before the end, which leaves room for a full
    // 22-byte record. Its fields are then read from the letters 'C' and do not describe this
    // archive. The search does not go back to the real record.
    EXPECT_FALSE(Mounted({buildZip(members, "", decoy).bytes}).added[0]);

    // Nothing but an end record (signature at offset 0): mounts with no members.
    Mounted onlyEnd({buildZip({}).bytes});
    // The result of addArchive, not the size of the table, tells an empty archive from a refused
    // one, since both leave the table empty.
    EXPECT_TRUE(onlyEnd.added[0]);
    EXPECT_TRUE(onlyEnd.device->table().empty());
    // Thirty bytes of text: no members.
    EXPECT_FALSE(Mounted({std::string("this is not an archive at all\n")}).added[0]);
    // Shorter than an end record, so the search must cope with a file that has no room for one,
    // down to zero bytes.
    EXPECT_FALSE(Mounted({std::string("PK")}).added[0]);
    EXPECT_FALSE(Mounted({std::string()}).added[0]);
}

// Stored names and requested paths are compared in one common form, so either side may use any mix
// of case and slashes. The key is the whole path: a missing extension or a missing folder finds
// nothing.
TEST(ZipFileDevice, KeysIgnoreCaseAndSlashes)
{
    Mounted m({buildZip({{"Sprites\\Foo.SPR", "foo", true}, {"maps/Town.MAP", "town", false}}).bytes});
    for (const char* path : {"sprites/foo.spr", "SPRITES/FOO.SPR", "Sprites\\Foo.SPR", "sprites\\foo.SPR"}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(m.device->exists(String(path)));
        EXPECT_EQ(m.read(path), "foo");
    }
    EXPECT_EQ(m.read("MAPS/town.map"), "town");
    EXPECT_FALSE(m.device->exists(String("sprites/foo")));
    EXPECT_FALSE(m.device->exists(String("foo.spr")));
}

// Paths reach the device as UTF-8. A stored name that is valid UTF-8 is
// taken as it is; one written by an 8-bit tool is found by its 8-bit form.
TEST(ZipFileDevice, EightBitMemberNamesAreFoundByTheirCharacters)
{
    // In "caf\xE9." and "half\xC3." the high byte has no continuation byte after it, so these
    // names are not valid UTF-8 and are taken character by character. "na\xC3\xAFve" is valid and
    // is read as one ï. The second literal is split because the 'e' would otherwise be read as a
    // further hex digit of \xDF.
    Mounted m({buildZip({{"caf\xE9.txt", "latin", false},
                         {"Gr\xFC\xDF"
                          "e\\\xC4pfel.TXT",
                          "nested", true},
                         {"na\xC3\xAFve.txt", "utf-8", false},
                         {"half\xC3.txt", "cut", false}})
                   .bytes});
    // Only ASCII letters change case in these paths. The é and the Ä are asked for just as they
    // are stored.
    const struct {
        const char16_t* path;
        const char* data;
    } cases[] = {
        {u"caf\u00E9.txt", "latin"},  {u"CAF\u00E9.TXT", "latin"}, {u"gr\u00FC\u00DFe/\u00C4pfel.txt", "nested"},
        {u"na\u00EFve.txt", "utf-8"}, {u"half\u00C3.txt", "cut"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(WideString(c.path).toUtf8());
        const String path = pathBytes(WideString(c.path));
        EXPECT_TRUE(m.device->exists(path));
        EXPECT_EQ(m.read(path.c_str()), c.data);
    }
    // This path is what the UTF-8 name would look like if its two bytes were taken as two
    // characters. A name accepted as UTF-8 must not also be listed under that reading.
    EXPECT_FALSE(m.device->exists(pathBytes(WideString(u"na\u00C3\u00AFve.txt"))));
}

TEST(ZipFileDevice, FirstArchiveAndFirstEntryWin)
{
    // "twice.txt" and "TWICE.TXT" share one key, so the second entry is hidden by the first within
    // the same archive.
    const std::string a =
        buildZip({{"same.txt", "from a", false}, {"twice.txt", "first", true}, {"TWICE.TXT", "second", false}}).bytes;
    const std::string b = buildZip({{"Same.txt", "from b", true}, {"only-b.txt", "b", false}}).bytes;
    Mounted ab({a, b});
    EXPECT_EQ(ab.read("same.txt"), "from a");
    EXPECT_EQ(ab.read("twice.txt"), "first");
    EXPECT_EQ(ab.read("only-b.txt"), "b");
    // The same two archives in the other order give the other answer, so it is the order of adding
    // that decides and not the content.
    Mounted ba({b, a});
    EXPECT_EQ(ba.read("same.txt"), "from b");
}

TEST(ZipFileDevice, OnlyReadModesOpen)
{
    Mounted m({buildZip({{"a.txt", "abc", false}}).bytes});
    // Bit 1 must be set and bits 2 and 4 clear: 3 and 5 are refused although they contain bit 1.
    // Bit 8 may accompany a read, as in 9 = 1 + 8, but does not open anything alone.
    const struct {
        OpenMode mode;
        bool opens;
    } cases[] = {
        {1, true}, {9, true}, {2, false}, {3, false}, {4, false}, {5, false}, {6, false}, {0, false}, {8, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(m.read("a.txt", c.mode) != "<null>", c.opens);
    }
}

TEST(ZipFileDevice, StoredMemberIsAWindowOfItsSize)
{
    const std::string data = pattern(100, 5);
    // A second member follows directly, so a window that is too long would deliver its header and
    // bytes instead of stopping at 100.
    Mounted m({buildZip({{"a.bin", data, false}, {"b.bin", "following bytes", false}}).bytes});
    RefPtr<File> file = m.device->open(String("a.bin"), openRead);
    ASSERT_TRUE(file);
    std::string buffer(1000, '\0');
    EXPECT_EQ(file->read(buffer.data(), 1000), 100);
    EXPECT_EQ(buffer.substr(0, 100), data);
    // At the end of the member a read returns 0, not an error, and the file can still be moved
    // back afterwards.
    EXPECT_EQ(file->read(buffer.data(), 1000), 0);
    EXPECT_EQ(file->seek(40), 40);
    EXPECT_EQ(file->read(buffer.data(), 10), 10);
    EXPECT_EQ(buffer.substr(0, 10), data.substr(40, 10));
}

// All four members draw on one archive, so reading one must not disturb the position of another,
// whether stored or deflated.
TEST(ZipFileDevice, AlternatingReadsReturnEachMembersOwnBytes)
{
    const std::vector<ZipMember> members = {
        {"one.txt", textPattern(200000, 11), true},
        {"two.txt", textPattern(150000, 22), true},
        {"three.bin", pattern(90000, 7), false},
        {"four.bin", pattern(80000, 9), false},
    };
    for (bool inMemory : {false, true}) {
        SCOPED_TRACE(inMemory ? "in memory" : "file");
        Mounted m({buildZip(members).bytes}, inMemory);
        std::vector<RefPtr<File>> files;
        std::vector<std::string> got(members.size());
        for (const auto& member : members)
            files.push_back(m.device->open(String(member.name.c_str()), openRead));
        // Small reads, round robin, until every member is exhausted.
        std::vector<char> buffer(777);
        // Ends after a full round in which every read returned 0. Members that finish early go on
        // being read and must keep returning 0. With 777 bytes a read, "one.txt" takes 257 full
        // reads and a last one of 311.
        for (bool any = true; any;) {
            any = false;
            for (size_t i = 0; i < files.size(); ++i) {
                ASSERT_TRUE(files[i]);
                const int32_t n = files[i]->read(buffer.data(), static_cast<int32_t>(buffer.size()));
                ASSERT_GE(n, 0);
                got[i].append(buffer.data(), static_cast<size_t>(n));
                any = any || n > 0;
            }
        }
        for (size_t i = 0; i < members.size(); ++i)
            EXPECT_TRUE(got[i] == members[i].data) << members[i].name;
    }
}

TEST(ZipFileDevice, MembersOfAMappedArchiveOutliveDeviceAndArchive)
{
    const fs::path folder = scratchFolder();
    const std::string big = textPattern(50000, 4);
    writeBytes(folder / "data.kyv", buildZip({{"a.txt", "mapped stored", false}, {"b.txt", big, true}}).bytes);
    // Declared outside the block so that these two references are all that remains of the device,
    // the archive and the disk device.
    RefPtr<File> stored, deflated;
    {
        auto disk = makeRef<Win32FileDevice>(String(folder.string().c_str()));
        RefPtr<File> archive = disk->open(String("data.kyv"), openRead | openMemoryMap);
        ASSERT_TRUE(archive);
        // Without this check the test could pass on an ordinary file and prove nothing about the
        // mapping.
        ASSERT_EQ(archive->className().toUtf8(), "Win32MmapFile");
        auto device = makeRef<ZipFileDevice>();
        ASSERT_TRUE(device->addArchive(archive.get()));
        device->finishTable();
        stored = device->open(String("a.txt"), openRead);
        deflated = device->open(String("b.txt"), openRead);
    }
    // Device and archive holder are gone; the mapping must still be there.
    ASSERT_TRUE(stored && deflated);
    EXPECT_EQ(readAll(stored.get()), "mapped stored");
    EXPECT_EQ(readAll(deflated.get()), big);
    // Back to the start, so that the refused write cannot be put down to standing at the end of
    // the member.
    stored->seek(0);
    EXPECT_EQ(stored->write("X", 1), -1) << "a member never writes into its archive";
}

// Local headers are compared with the directory when a member is opened, not when the archive is
// added. Damage there costs one member and leaves its neighbour readable.
TEST(ZipFileDevice, InconsistentLocalHeaderStaysListedButNeverOpens)
{
    // Each damage of the local header (or of what it says about the data).
    const struct {
        const char* what;
        size_t at;
        int width;
        uint32_t value;
    } cases[] = {
        {"signature", 0, 32, 0x04034B51},
        {"method differs", 8, 16, 8},
        {"crc differs", 14, 32, 1},
        {"compressed size differs", 18, 32, 999},
        {"uncompressed size differs", 22, 32, 999},
        {"name length differs", 26, 16, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ZipImage zip = buildZip({{"a.txt", "data", false}, {"b.txt", "fine", false}});
        if (c.width == 16)
            patch16(zip.bytes, zip.localHeaders[0] + c.at, c.value);
        else
            patch32(zip.bytes, zip.localHeaders[0] + c.at, c.value);
        Mounted m({zip.bytes});
        EXPECT_TRUE(m.device->exists(String("a.txt")));
        EXPECT_EQ(m.read("a.txt"), "<null>");
        EXPECT_EQ(m.read("a.txt"), "<null>") << "the verdict is kept";
        EXPECT_EQ(m.read("b.txt"), "fine");
    }
    // A method other than stored or deflated, in both headers.
    ZipImage unknown = buildZip({{"a.txt", "data", false}});
    // Both headers get the same method, so they agree with each other and the refusal must come
    // from the method itself.
    patch16(unknown.bytes, unknown.localHeaders[0] + 8, 12);
    patch16(unknown.bytes, unknown.centralHeaders[0] + 10, 12);
    EXPECT_EQ(Mounted({unknown.bytes}).read("a.txt"), "<null>");
    // With bit 3 (sizes after the data) the local sizes and CRC are not compared.
    ZipImage zip = buildZip({{"a.txt", "data", false}});
    // Bit 3 has the value 8 in the flags at offset 6. The CRC and compressed size are zeroed
    // below, so the member's 4 bytes can be found only through the directory.
    patch16(zip.bytes, zip.localHeaders[0] + 6, 8);
    patch32(zip.bytes, zip.localHeaders[0] + 14, 0);
    patch32(zip.bytes, zip.localHeaders[0] + 18, 0);
    EXPECT_EQ(Mounted({zip.bytes}).read("a.txt"), "data");
}

TEST(ZipFileDevice, DamagedDirectoriesAreRefusedWithoutReadingOutOfBounds)
{
    const std::vector<ZipMember> members = {{"a.txt", "alpha", false}, {"b.txt", textPattern(5000), true}};
    const ZipImage good = buildZip(members, "pre");
    const size_t end = good.endRecord;
    const size_t central = good.centralHeaders[0];
    // Damage that the end record's or the directory's checks must catch.
    const struct {
        const char* what;
        size_t at;
        int width;
        uint32_t value;
    } refused[] = {
        {"disk number", end + 4, 16, 1},
        {"directory disk", end + 6, 16, 1},
        {"entry counts differ", end + 8, 16, 1},
        {"entries beyond the directory", end + 8, 32, 0x00400040},
        {"directory larger than the file", end + 12, 32, 0x7FFFFFF0},
        {"size and offset wrap 32 bits", end + 12, 32, 0xFFFFFFF0},
        {"offset beyond the end record", end + 16, 32, 0x80000000},
        {"central signature", central, 32, 0x02014B51},
        {"name runs past the directory", central + 28, 16, 0xFFFF},
        {"extra runs past the directory", central + 30, 16, 0x4000},
        {"comment runs past the directory", central + 32, 16, 0x9000},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        ZipImage zip = good;
        if (c.width == 16)
            patch16(zip.bytes, c.at, c.value);
        else
            patch32(zip.bytes, c.at, c.value);
        Mounted m({zip.bytes});
        EXPECT_FALSE(m.added[0]);
        // A refused archive leaves nothing behind, not even the undamaged "b.txt".
        EXPECT_TRUE(m.device->table().empty());
    }
    // Damage the directory cannot see: the members are listed, only their opens fail.
    const struct {
        const char* what;
        size_t at;
        uint32_t value;
    } unopenable[] = {
        {"local header beyond the file", central + 42, 0x7FFFFF00},
        {"local header far beyond 32 bits", central + 42, 0xFFFFFFF0},
        {"data beyond the file", central + 20, 0x7FFFFFFF},
        {"size beyond the file layer", central + 24, 0x80000000},
    };
    for (const auto& c : unopenable) {
        SCOPED_TRACE(c.what);
        ZipImage zip = good;
        patch32(zip.bytes, c.at, c.value);
        // Keep the local header in step so only the damage itself is judged.
        if (c.at == central + 20)
            patch32(zip.bytes, good.localHeaders[0] + 18, c.value);
        if (c.at == central + 24)
            patch32(zip.bytes, good.localHeaders[0] + 22, c.value);
        Mounted m({zip.bytes});
        EXPECT_TRUE(m.added[0]);
        EXPECT_TRUE(m.device->exists(String("a.txt")));
        EXPECT_EQ(m.read("a.txt"), "<null>");
        EXPECT_EQ(m.read("b.txt"), members[1].data);
    }
}

TEST(ZipFileDevice, DamagedDeflateDataReadsAsError)
{
    ZipImage zip = buildZip({{"a.txt", textPattern(20000), true}});
    // The fixed part of a local header is 30 bytes and "a.txt" adds 5. This holds as long as the
    // header has no extra field.
    const size_t data = zip.localHeaders[0] + 30 + 5; // name, then the deflate data
    // A deflate stream opens with a final-block bit and a two-bit block type. With 0xFF the type
    // is 3, which the format reserves, so decoding fails at the very start.
    for (size_t i = 0; i < 40; ++i)
        zip.bytes[data + i] = static_cast<char>(0xFF);
    Mounted m({zip.bytes});
    RefPtr<File> file = m.device->open(String("a.txt"), openRead);
    // Opening still succeeds because the headers are intact. The damage shows only when the data
    // is read.
    ASSERT_TRUE(file);
    const std::string got = readAll(file.get());
    EXPECT_NE(got.find("<error>"), std::string::npos);
}

// The common form has lower-case ASCII letters and forward slashes. A path with a drive letter
// also gains a leading slash, while a relative one does not.
TEST(ZipFileDevice, ZipKeyForm)
{
    EXPECT_STREQ(ZipFileDevice::zipKey(String("Sprites\\Foo.SPR")).c_str(), "sprites/foo.spr");
    EXPECT_STREQ(ZipFileDevice::zipKey(String("C:\\X")).c_str(), "/c:/x");
    EXPECT_STREQ(ZipFileDevice::zipKey(String("\xC4Z")).c_str(), "\xC4z") << "only A-Z change";
}

} // namespace
} // namespace halcyx
