// Reading a large deflated archive member through the file manager (folder
// device, archive device, buffered native file, decompressing member) against
// raw zlib inflate of the same compressed bytes from memory.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "halcyx/file/FileManager.h"

namespace {

namespace fs = std::filesystem;

// 32 MiB, or 33,554,432 bytes, which still fits the 32-bit size fields of the archive and zlib's
// uInt counters.
constexpr size_t memberSize = 32u << 20;
// Both benchmarks drain into a buffer of this size, so one member takes 512 full chunks and the
// two loops differ only in where the bytes come from.
constexpr int32_t chunk = 0x10000;

// Low byte first, as ZIP fields require whatever the host's byte order: 0x0403 becomes 03 04.
void put16(std::string& out, uint32_t v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

// Low half first, so 0x04034B50 comes out as 50 4B 03 04, the "PK" signature.
void put32(std::string& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// One archive with one deflated member, written once per run.
struct Fixture {
    fs::path folder;
    // The same raw deflate bytes that go into the archive, kept so the baseline can inflate them
    // without touching a file.
    std::string compressed;

    Fixture()
    {
        // Text-like content with some randomness: deflates to roughly a third.
        std::mt19937 random(12345);
        std::string member;
        member.reserve(memberSize);
        const char* words[] = {"tile ", "sprite ", "unit ", "mission ", "map ", "trigger ", "sound "};
        // The last word may overshoot the target size; the resize below trims it.
        while (member.size() < memberSize) {
            member += words[random() % 7];
            member += std::to_string(random() % 100000);
            member += (random() % 8 == 0) ? '\n' : ' ';
        }
        member.resize(memberSize);

        z_stream s{};
        // Negative window bits give raw deflate without the zlib header and trailer, which is the
        // form a ZIP member holds.
        deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        // The bound depends on the initialised stream, and it leaves room for a single Z_FINISH
        // call to write everything.
        compressed.resize(deflateBound(&s, memberSize));
        s.next_in = reinterpret_cast<Bytef*>(member.data());
        s.avail_in = static_cast<uInt>(member.size());
        s.next_out = reinterpret_cast<Bytef*>(compressed.data());
        s.avail_out = static_cast<uInt>(compressed.size());
        deflate(&s, Z_FINISH);
        compressed.resize(s.total_out);
        deflateEnd(&s);
        // ZIP stores the checksum of the uncompressed bytes, not of the deflated ones.
        const auto crc = static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(member.data()), static_cast<uInt>(member.size())));

        const std::string name = "big.dat";
        std::string archive;
        // Local header: 30 bytes plus the 7-byte name, then the data. Method 8 means deflate.
        put32(archive, 0x04034B50);
        put16(archive, 20);
        put16(archive, 0);
        put16(archive, 8);
        put32(archive, 0x00210000);
        put32(archive, crc);
        put32(archive, static_cast<uint32_t>(compressed.size()));
        put32(archive, static_cast<uint32_t>(memberSize));
        put16(archive, static_cast<uint32_t>(name.size()));
        put16(archive, 0);
        archive += name + compressed;
        // Taken before the directory is appended, since the end record must give this offset: 37
        // plus the compressed size.
        const auto directory = static_cast<uint32_t>(archive.size());
        put32(archive, 0x02014B50);
        put16(archive, 20);
        put16(archive, 20);
        put16(archive, 0);
        put16(archive, 8);
        put32(archive, 0x00210000);
        put32(archive, crc);
        put32(archive, static_cast<uint32_t>(compressed.size()));
        put32(archive, static_cast<uint32_t>(memberSize));
        put16(archive, static_cast<uint32_t>(name.size()));
        // Extra length, comment length, disk number and internal attributes.
        for (int i = 0; i < 4; ++i)
            put16(archive, 0);
        put32(archive, 0);
        // The local header starts at offset 0, because nothing precedes it in the archive.
        put32(archive, 0);
        archive += name;
        // Measured before the end record is added: 46 bytes of entry plus the 7-byte name, so 53.
        const auto directorySize = static_cast<uint32_t>(archive.size()) - directory;
        put32(archive, 0x06054B50);
        put32(archive, 0);
        put16(archive, 1);
        put16(archive, 1);
        put32(archive, directorySize);
        put32(archive, directory);
        put16(archive, 0);

        folder = fs::temp_directory_path() / ("kyv-file-read-bench-" + std::to_string(random()));
        fs::create_directories(folder);
        // The temporary stream closes at the end of this statement, so the file is flushed before
        // a benchmark opens it.
        std::ofstream(folder / "bench.kyv", std::ios::binary).write(archive.data(), std::streamsize(archive.size()));
    }
    ~Fixture() { fs::remove_all(folder); }
};

// Built on first use and shared by both benchmarks, so the setup cost is paid once; the folder is
// removed when the program exits.
Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_InflateRawFromMemory(benchmark::State& state)
{
    const std::string& compressed = fixture().compressed;
    std::vector<uint8_t> out(chunk);
    for (auto _ : state) {
        z_stream s{};
        inflateInit2(&s, -15);
        // zlib declares the input pointer non-const, but inflate only reads through it.
        s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
        s.avail_in = static_cast<uInt>(compressed.size());
        size_t total = 0;
        int result = Z_OK;
        // Ends at Z_STREAM_END or on an error; a stream cut short by an error then fails the size
        // check below.
        while (result == Z_OK) {
            s.next_out = out.data();
            s.avail_out = chunk;
            result = inflate(&s, Z_NO_FLUSH);
            total += chunk - s.avail_out;
        }
        inflateEnd(&s);
        if (total != memberSize)
            state.SkipWithError("raw inflate gave the wrong size");
        benchmark::DoNotOptimize(out.data());
    }
    // Counts uncompressed bytes, as the other benchmark does, so the two throughputs compare
    // directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(memberSize));
}

void BM_ReadDeflatedMemberThroughFileManager(benchmark::State& state)
{
    halcyx::FileManager manager;
    manager.setSearchPath(halcyx::WideString(fixture().folder.string().c_str()));
    std::vector<uint8_t> out(chunk);
    for (auto _ : state) {
        // Opened anew each pass, so the lookup is timed too. The archive spells the name in lower
        // case, so the match must ignore case.
        halcyx::RefPtr<halcyx::File> file = manager.open(halcyx::WideString("BIG.DAT"), halcyx::openRead);
        if (!file) {
            state.SkipWithError("member does not open");
            // SkipWithError does not leave a range-for loop by itself, and the null file must not
            // reach the read below.
            break;
        }
        size_t total = 0;
        // Short reads are fine, since the loop adds what it got and stops at zero or a negative
        // result.
        for (int32_t got; (got = file->read(out.data(), chunk)) > 0;)
            total += static_cast<size_t>(got);
        if (total != memberSize)
            state.SkipWithError("member read gave the wrong size");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(memberSize));
}

BENCHMARK(BM_InflateRawFromMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDeflatedMemberThroughFileManager)->Unit(benchmark::kMillisecond);

} // namespace
