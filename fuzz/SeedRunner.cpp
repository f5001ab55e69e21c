// The seed runner: linked with one fuzz target's objects into a program of
// the target's own, on the libraries its libFuzzer build links.
// "fuzz_<target>_seeds <seed folder or file>..." feeds the target the empty
// input, then each seed file (a folder's files in name order), as the fuzzer
// would start; a target that crashes or aborts ends the run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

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

void run(const std::string& target, const std::string& label, const std::vector<uint8_t>& bytes)
{
    std::fprintf(stderr, "%s: %s (%zu bytes)\n", target.c_str(), label.c_str(), bytes.size());
    std::fflush(stderr);
    // A heap copy the size of the input, as the fuzzer hands it, so reading past it is caught;
    // the empty input too comes at a valid address.
    std::vector<uint8_t> input(bytes);
    input.reserve(1);
    LLVMFuzzerTestOneInput(input.data(), input.size());
}

} // namespace

int main(int argc, char** argv)
{
    // The target's name, as its program is named: fuzz_<target>_seeds.
    std::string target = argc > 0 ? fs::path(argv[0]).filename().string() : std::string();
    if (target.size() > 6 && target.compare(target.size() - 6, 6, "_seeds") == 0)
        target.resize(target.size() - 6);
    run(target, "the empty input", {});
    size_t seeds = 0;
    for (int i = 1; i < argc; ++i) {
        for (const fs::path& file : seedFiles(argv[i])) {
            std::ifstream in(file, std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (!in.eof() && in.fail()) {
                std::fprintf(stderr, "%s: cannot read %s\n", target.c_str(), file.string().c_str());
                return 2;
            }
            run(target, file.filename().string(), bytes);
            ++seeds;
        }
    }
    std::printf("%s: the empty input and %zu seed files passed\n", target.c_str(), seeds);
    return 0;
}
