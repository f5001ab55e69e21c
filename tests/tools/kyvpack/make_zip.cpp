// Writes a zip archive of a folder laid out as "zip -r" from inside the
// folder lays it out: an entry "<folder>/" without data for every folder,
// before its content, and every file stored.
//   kyvpack_make_zip <folder> <archive> [<extra-folder-entry> ...]
// Extra folder entries (names ending in '/') go after the others.
#include <zlib.h>

#include "content/ZipBytes.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using kyvpack::put16;
using kyvpack::put32;

namespace fs = std::filesystem;

struct Entry {
    std::string name; // '/' separators; a folder's ends in '/'
    std::string data;
};

class ZipOut {
public:
    void add(const Entry& entry)
    {
        const bool folder = !entry.name.empty() && entry.name.back() == '/';
        const auto crc = static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()), static_cast<uInt>(entry.data.size())));
        const auto size = static_cast<uint32_t>(entry.data.size());
        const auto offset = static_cast<uint32_t>(body_.size());
        put32(body_, 0x04034B50);
        put16(body_, folder ? 10 : 20); // version needed
        put16(body_, 0);                // flags
        put16(body_, 0);                // stored
        put32(body_, 0x00210000);       // 1980-01-01 00:00
        put32(body_, crc);
        put32(body_, size);
        put32(body_, size);
        put16(body_, static_cast<uint32_t>(entry.name.size()));
        put16(body_, 0);
        body_ += entry.name;
        body_ += entry.data;

        put32(central_, 0x02014B50);
        put16(central_, 0x031E); // made by a Unix tool, version 3.0
        put16(central_, folder ? 10 : 20);
        put16(central_, 0);
        put16(central_, 0);
        put32(central_, 0x00210000);
        put32(central_, crc);
        put32(central_, size);
        put32(central_, size);
        put16(central_, static_cast<uint32_t>(entry.name.size()));
        put16(central_, 0); // extra field
        put16(central_, 0); // comment
        put16(central_, 0); // disk
        put16(central_, 0); // internal attributes
        put32(central_, folder ? (040755u << 16) | 0x10 : (0100644u << 16));
        put32(central_, offset);
        central_ += entry.name;
        ++count_;
    }

    std::string finish() const
    {
        std::string out = body_ + central_;
        put32(out, 0x06054B50);
        put16(out, 0);
        put16(out, 0);
        put16(out, count_);
        put16(out, count_);
        put32(out, static_cast<uint32_t>(central_.size()));
        put32(out, static_cast<uint32_t>(body_.size()));
        put16(out, 0);
        return out;
    }

private:
    std::string body_;
    std::string central_;
    uint32_t count_ = 0;
};

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The folder's entries, each folder before what it holds.
void collect(const fs::path& root, const fs::path& folder, std::vector<Entry>& entries)
{
    std::vector<fs::directory_entry> children{fs::directory_iterator(folder), fs::directory_iterator()};
    std::sort(children.begin(), children.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    for (const auto& child : children) {
        const std::string name = fs::relative(child.path(), root).generic_string();
        if (child.is_directory()) {
            entries.push_back({name + "/", ""});
            collect(root, child.path(), entries);
        } else {
            entries.push_back({name, readFile(child.path())});
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: kyvpack_make_zip <folder> <archive> [<extra-folder-entry> ...]\n");
        return 2;
    }
    std::vector<Entry> entries;
    collect(argv[1], argv[1], entries);
    for (int i = 3; i < argc; ++i)
        entries.push_back({argv[i], ""});
    ZipOut zip;
    for (const Entry& entry : entries)
        zip.add(entry);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    const std::string bytes = zip.finish();
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return out ? 0 : 1;
}
