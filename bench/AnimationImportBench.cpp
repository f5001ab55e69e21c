// Importing a rendered animation of 8 rotations x 20 frames (64 x 64 PNG
// files) through the sprite editor's importer, against decoding the same
// files with libpng plus one quantisation of all of them: the goal is the
// import within three times the baseline.
#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "halcyx/file/FileManager.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/Quantizer.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/imageformat/Status.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/sprite/AnimationImporter.h"

namespace {

namespace fs = std::filesystem;
using namespace halcyx;

// Measures how long the sprite importer takes to turn a folder of rendered frames into one
// animation, next to the bare decoding and palette work on the same pictures. Both benchmarks
// share the fixture behind walk(), which writes the frames and starts the file and image format
// managers before any timing. The baseline opens the frames by full path, while the importer gets
// a bare file name and relies on the search path set by the fixture. Each counts 160 frames per
// iteration, so their item rates compare directly.
constexpr int32_t kRotations = 8;
constexpr int32_t kFrames = 20;
constexpr int32_t kSide = 64;

// The frames on disk, the file manager searching their folder.
struct RenderedWalk {
    fs::path folder;
    std::vector<std::string> files;

    RenderedWalk()
    {
        setReportSink([](const char*) {});
        folder = fs::temp_directory_path() / ("kyv-anim-import-bench-" + std::to_string(std::rand()));
        fs::create_directories(folder);
        std::vector<uint8_t> rgba(size_t(kSide) * kSide * 4);
        for (int32_t r = 0; r < kRotations; ++r)
            for (int32_t f = 0; f < kFrames; ++f) {
                // A shaded figure on a transparent ground, as a renderer gives it: it moves with
                // the frame, turns its colour with the rotation and has a soft two-pixel edge.
                const int32_t left = 16 + f / 2, right = 40 + f / 2, top = 6, bottom = 60;
                for (int32_t y = 0; y < kSide; ++y)
                    for (int32_t x = 0; x < kSide; ++x) {
                        uint8_t* p = &rgba[(size_t(y) * kSide + size_t(x)) * 4];
                        // Counts pixels inward from the nearest side, with zero or less outside.
                        // In frame 0, well away from top and bottom, x 16 gives 1 (alpha 70), x 17
                        // gives 2 (170), x 18 gives 3 (opaque) and x 40 gives 0 (transparent).
                        const int32_t edge = std::min({x - left + 1, right - x, y - top + 1, bottom - y});
                        // The sum passes 255 only in rotation 7 from x 56 on, which is right of
                        // the figure in every frame, so the wrap touches transparent pixels only.
                        p[0] = static_cast<uint8_t>(60 + 20 * r + x);
                        p[1] = static_cast<uint8_t>(40 + 2 * y);
                        p[2] = static_cast<uint8_t>(30 + 5 * f + (x * y) % 23);
                        p[3] = edge <= 0 ? 0 : edge == 1 ? 70 : edge == 2 ? 170 : 255;
                    }
                char name[64];
                // The import benchmark starts from Walk_base_0_0000.png, so this pattern and that
                // name must stay in step.
                std::snprintf(name, sizeof name, "Walk_base_%d_%04d.png", r, f);
                const std::string path = (folder / name).string();
                png_image image{};
                image.version = PNG_IMAGE_VERSION;
                image.width = kSide;
                image.height = kSide;
                image.format = PNG_FORMAT_RGBA;
                // A row stride of 0 tells libpng that the rows are tightly packed, as they are in
                // rgba.
                png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr);
                files.push_back(path);
            }
        fileManager.setCreated(true);
        fileManager.create();
        fileManager.setSearchPath(WideString::fromUtf8(folder.c_str()));
        imageFormatManager.create();
    }
    ~RenderedWalk() { fs::remove_all(folder); }
};

// The static is built on the first call and destroyed at program exit, so the frames are written
// once and the folder stays until both benchmarks are done.
RenderedWalk& walk()
{
    static RenderedWalk w;
    return w;
}

void BM_PngDecodeAndQuantiseBaseline(benchmark::State& state)
{
    const RenderedWalk& files = walk();
    for (auto _ : state) {
        // This vector owns the images, and the quantiser gets plain pointers to them, so it must
        // live until the palette is made.
        std::vector<RefPtr<Image32>> decoded;
        std::vector<Image*> pictures;
        for (const std::string& path : files.files) {
            png_image image{};
            image.version = PNG_IMAGE_VERSION;
            if (!png_image_begin_read_from_file(&image, path.c_str())) {
                state.SkipWithError("a frame does not decode");
                return;
            }
            // Set between begin and finish, this makes libpng convert to BGRA while it writes
            // straight into the image's own rows.
            image.format = PNG_FORMAT_BGRA;
            RefPtr<Image32> picture = makeRef<Image32>(Size{int32_t(image.width), int32_t(image.height)});
            png_image_finish_read(&image, nullptr, picture->pixels(), picture->pitch(), nullptr);
            pictures.push_back(picture.get());
            decoded.push_back(std::move(picture));
        }
        Quantizer quantizer;
        benchmark::DoNotOptimize(&quantizer.generatePaletteForImages(pictures, 256));
    }
    state.SetItemsProcessed(state.iterations() * kRotations * kFrames);
}
BENCHMARK(BM_PngDecodeAndQuantiseBaseline)->Unit(benchmark::kMillisecond);

void BM_AnimationImport(benchmark::State& state)
{
    walk();
    for (auto _ : state) {
        Status status;
        AnimationImporter importer;
        // Only the first frame is named. Checking for 20 frames in each of 8 rotations keeps a
        // partial import from passing as a fast one, and result() is read only after import()
        // succeeds.
        if (!importer.import(WideString("Walk_base_0_0000.png"), status, false) ||
            importer.result()->frameCount() != uint32_t(kFrames) ||
            importer.result()->rotationCount() != uint32_t(kRotations)) {
            state.SkipWithError("the animation did not import whole");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kRotations * kFrames);
}
BENCHMARK(BM_AnimationImport)->Unit(benchmark::kMillisecond);

} // namespace
