// The seed runner: every fuzz target linked into one program, each under its
// own entry name. "kyv_fuzz_seeds <target> <seed folder or file>..." feeds
// the target the empty input, then each seed file (a folder's files in name
// order), as the fuzzer would start; a target that crashes or aborts ends the
// run. "kyv_fuzz_seeds --list" names the targets.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#define KYV_FUZZ_TARGET(name) extern "C" int kyvFuzzEntry_##name(const uint8_t* data, size_t size);
#include "FuzzTargets.inc"
#undef KYV_FUZZ_TARGET

namespace {

namespace fs = std::filesystem;

struct FuzzTarget {
    const char* name;
    int (*entry)(const uint8_t* data, size_t size);
};

const FuzzTarget kTargets[] = {
#define KYV_FUZZ_TARGET(name) {#name, kyvFuzzEntry_##name},
#include "FuzzTargets.inc"
#undef KYV_FUZZ_TARGET
};

// The seed files a name stands for: the file itself, or a folder's regular files in name order.
std::vector<fs::path> seedFiles(const fs::path& name)
{
    std::vector<fs::path> files;
    std::error_code error;
    if (fs::is_directory(name, error)) {
        for (const fs::directory_entry& entry : fs::directory_iterator(name, error))
            if (entry.is_regular_file(error))
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
    } else if (fs::is_regular_file(name, error)) {
        files.push_back(name);
    }
    return files;
}

void run(const FuzzTarget& target, const std::string& label, const std::vector<uint8_t>& bytes)
{
    std::fprintf(stderr, "%s: %s (%zu bytes)\n", target.name, label.c_str(), bytes.size());
    std::fflush(stderr);
    // A heap copy the size of the input, as the fuzzer hands it, so reading past it is caught;
    // the empty input too comes at a valid address.
    std::vector<uint8_t> input(bytes);
    input.reserve(1);
    target.entry(input.data(), input.size());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const FuzzTarget& target : kTargets)
            std::printf("%s\n", target.name);
        return 0;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: kyv_fuzz_seeds <target> [seed folder or file]... | --list\n");
        return 2;
    }
    const FuzzTarget* target = nullptr;
    for (const FuzzTarget& candidate : kTargets)
        if (std::strcmp(candidate.name, argv[1]) == 0)
            target = &candidate;
    if (!target) {
        std::fprintf(stderr, "kyv_fuzz_seeds: no fuzz target %s\n", argv[1]);
        return 2;
    }
    run(*target, "the empty input", {});
    size_t seeds = 0;
    for (int i = 2; i < argc; ++i) {
        for (const fs::path& file : seedFiles(argv[i])) {
            std::ifstream in(file, std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (!in.eof() && in.fail()) {
                std::fprintf(stderr, "kyv_fuzz_seeds: cannot read %s\n", file.string().c_str());
                return 2;
            }
            run(*target, file.filename().string(), bytes);
            ++seeds;
        }
    }
    std::printf("%s: the empty input and %zu seed files passed\n", target->name, seeds);
    return 0;
}
