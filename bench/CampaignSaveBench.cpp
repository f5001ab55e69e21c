// Saving and travelling, each against a baseline in the same run:
// - filling a save header's pictures from an 800 x 472 picture of the game,
//   against copying that picture's bytes and quantising one preview (goal:
//   under 100 ms);
// - packing a current-game folder into a campaign save and unpacking it,
//   against copying the same files once (goal: within twice the copy);
// - one frame of the travel view over 9 x 8 cells, against one 800 x 600
//   blit (goal: under 1 ms);
// - reading one save header, against reading its bytes and decoding its
//   preview.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/campaign/CampaignData.h"
#include "campaign/map/WWorldWindow.h"
#include "game/gui/SaveHeader.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/RamFile.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/image/FilterManager.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/math/Region.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/render/DrawContext.h"

namespace {

namespace fs = std::filesystem;
using halcyx::WideString;

// Prepares the global managers that the benchmarks below rely on, and may be called repeatedly
// because each manager is started only if it is not yet running. The benchmarks come in pairs, a
// campaign operation and a baseline doing the least comparable work, with fixtures built before
// the timed loop. PackFolder points the global file manager at a scratch folder, and TravelScene
// fills the global campaign data; both undo this in their destructors, so their lifetimes must not
// overlap with other users of that state. Saved headers pass through memory files, which keeps the
// disk out of the reading times.
void startEngine()
{
    halcyx::setReportSink([](const char*) {});
    if (!halcyx::fileManager.isCreated()) {
        halcyx::fileManager.setCreated(true);
        halcyx::fileManager.create();
    }
    if (!halcyx::imageFormatManager.isCreated()) {
        halcyx::imageFormatManager.setCreated(true);
        halcyx::imageFormatManager.create();
    }
    if (halcyx::filterManager.count() == 0)
        halcyx::filterManager.registerDefaults();
}

// The casts wrap on purpose of range, so red runs up to 255 at x 85 and starts again at 2 at x 86.
// The picture thus has many colours, which gives the quantiser real work.
halcyx::RefPtr<halcyx::Image32> gamePicture(int32_t width, int32_t height)
{
    auto picture = halcyx::makeRef<halcyx::Image32>(halcyx::Size{width, height});
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            picture->setPixel(halcyx::Point{x, y}, halcyx::Color32::rgb(static_cast<uint8_t>(x * 3),
                                                                        static_cast<uint8_t>(y * 5),
                                                                        static_cast<uint8_t>((x ^ y) & 0xF0)));
    return picture;
}

void BM_SaveHeaderPictures(benchmark::State& state)
{
    startEngine();
    halcyx::RefPtr<halcyx::Image32> picture = gamePicture(800, 472);
    for (auto _ : state) {
        // A new header in each pass means that its pictures are made afresh and none is left from
        // the pass before.
        kyv::SaveHeader header;
        header.setPictures(*picture);
        benchmark::DoNotOptimize(header.thumbnail.get());
    }
}
BENCHMARK(BM_SaveHeaderPictures)->Unit(benchmark::kMillisecond);

void BM_SaveHeaderPicturesBaseline(benchmark::State& state)
{
    startEngine();
    halcyx::RefPtr<halcyx::Image32> picture = gamePicture(800, 472);
    // 280 x 165 keeps the shape of 800 x 472, whose height at that width would be 165.2.
    halcyx::RefPtr<halcyx::Image32> preview = gamePicture(280, 165);
    std::vector<uint8_t> copy(800 * 472 * 4);
    for (auto _ : state) {
        halcyx::Image::Access access(picture.get());
        // One copy takes all 472 rows starting from row 0, so it relies on rows of 3,200 bytes
        // that follow one another without padding.
        std::memcpy(copy.data(), picture->row(0), copy.size());
        halcyx::RefPtr<halcyx::ImageZAR> zar = halcyx::ImageZAR::constructFromImage(preview.get(), 0);
        benchmark::DoNotOptimize(zar.get());
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_SaveHeaderPicturesBaseline)->Unit(benchmark::kMillisecond);

// A current-game folder of three mission states of 512 KiB and the campaign data, in a scratch folder.
struct PackFolder {
    fs::path root;
    // Folders and search path must be ready before the first open, since the file names below are
    // relative to root.
    PackFolder()
    {
        startEngine();
        // The random number keeps runs at the same time out of each other's folders.
        root = fs::temp_directory_path() / ("kyv_bench_campaign_save_" + std::to_string(std::random_device()()));
        fs::create_directories(root / "user/$$current$$");
        fs::create_directories(root / "user/save");
        halcyx::fileManager.setSearchPath(WideString::fromUtf8(root.string().c_str()));
        campaign.pendingKind = kyv::MissionNone;
        for (int32_t i = 0; i < 3; ++i) {
            kyv::CoreMission core;
            core.missionFile = WideString::fromUtf8(("user/$$current$$/m" + std::to_string(i) + ".sav").c_str());
            campaign.coreMissions.push_back(core);
            std::string bytes(512 * 1024, static_cast<char>('a' + i));
            // The reference ends with each pass, so the file is let go before the campaign is
            // stored.
            halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(core.missionFile, halcyx::openWrite);
            file->write(bytes.data(), static_cast<int32_t>(bytes.size()));
        }
        // Comes last, when the campaign already lists all three mission files.
        campaign.storeCurrentGame(nullptr, nullptr);
    }
    // The search path is moved off the folder before the folder is deleted. The error code form of
    // remove_all reports a file system error there instead of throwing it out of a destructor.
    ~PackFolder()
    {
        halcyx::fileManager.setSearchPath(WideString());
        std::error_code error;
        fs::remove_all(root, error);
    }
    kyv::CampaignData campaign;
};

void BM_CampaignPackUnpack(benchmark::State& state)
{
    PackFolder folder;
    for (auto _ : state) {
        kyv::SaveHeader header;
        // Each pass writes to the same save name, so the folder does not grow with the number of
        // iterations.
        bool ok = folder.campaign.saveGame(WideString("user/save/bench.sav"), nullptr, header, nullptr, false);
        // Loading into a separate campaign keeps the result from leaning on what the saving one
        // still holds in memory.
        kyv::CampaignData loaded;
        // A failed save skips the load, and either failure marks the run as an error instead of
        // giving a time.
        ok = ok && loaded.loadGame(WideString("user/save/bench.sav"), nullptr);
        if (!ok)
            state.SkipWithError("the save did not go through");
    }
}
BENCHMARK(BM_CampaignPackUnpack)->Unit(benchmark::kMillisecond);

void BM_CampaignPackUnpackBaseline(benchmark::State& state)
{
    PackFolder folder;
    // At 64 KiB a block, a mission file of 512 KiB takes eight full reads, and a ninth that finds
    // nothing ends the loop.
    std::vector<char> block(64 * 1024);
    for (auto _ : state) {
        // Each file read once and written once, in blocks.
        for (int32_t i = 0; i < 3; ++i) {
            const WideString from = WideString::fromUtf8(("user/$$current$$/m" + std::to_string(i) + ".sav").c_str());
            // The copies go to the save folder, so the sources stay unchanged for the next
            // iteration.
            const WideString to = WideString::fromUtf8(("user/save/copy" + std::to_string(i) + ".sav").c_str());
            halcyx::RefPtr<halcyx::File> in = halcyx::fileManager.open(from, halcyx::openRead);
            halcyx::RefPtr<halcyx::File> out = halcyx::fileManager.open(to, halcyx::openWrite);
            // Writes only the n bytes just read, so a short block would not drag along old data;
            // zero or a negative count ends the copy.
            for (int32_t n; (n = in->read(block.data(), static_cast<int32_t>(block.size()))) > 0;)
                out->write(block.data(), n);
        }
    }
}
BENCHMARK(BM_CampaignPackUnpackBaseline)->Unit(benchmark::kMillisecond);

// A campaign of 12 x 10 cells of 75 pixels, every cell explored and pictured.
struct TravelScene {
    // The window is handed no campaign, so the global one is filled before the window is made.
    TravelScene()
    {
        startEngine();
        kyv::campaignData = std::make_unique<kyv::CampaignData>();
        kyv::CampaignData& data = *kyv::campaignData;
        data.gridColumns = 12;
        data.gridRows = 10;
        data.resizeGrid();
        // All 120 cells share this one compressed picture by reference, which saves compressing it
        // for each cell; drawing still has to handle each cell on its own.
        halcyx::RefPtr<halcyx::ImageZAR> cell =
            halcyx::ImageZAR::constructFromImage(gamePicture(75, 75).get(), 0);
        for (auto& column : data.grid)
            for (kyv::CampaignTile& tile : column) {
                tile.image = cell;
                tile.visibility = 2;
            }
        data.partyX = data.partyY = 300.0f;
        view = std::make_unique<kyv::WWorldWindow>(nullptr, kyv::WWorldWindow::CampaignRect, false);
        target = halcyx::makeRef<halcyx::Image32>(halcyx::Size{800, 600});
    }
    // The window goes first, so that it never outlives the campaign data it shows.
    ~TravelScene()
    {
        view.reset();
        kyv::campaignData.reset();
    }
    std::unique_ptr<kyv::WWorldWindow> view;
    halcyx::RefPtr<halcyx::Image32> target;
};

void BM_TravelFrame(benchmark::State& state)
{
    TravelScene scene;
    // The clip region covers the whole 800 x 600 target and is built once; only the context is
    // made anew for each frame.
    halcyx::Region whole;
    whole.addRect(halcyx::Rect{0, 0, 800, 600});
    for (auto _ : state) {
        halcyx::DrawContext context(scene.target.get(), whole, halcyx::Point{0, 0});
        scene.view->draw(context);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TravelFrame)->Unit(benchmark::kMicrosecond);

void BM_TravelFrameBaseline(benchmark::State& state)
{
    startEngine();
    halcyx::RefPtr<halcyx::Image32> source = gamePicture(800, 600);
    auto target = halcyx::makeRef<halcyx::Image32>(halcyx::Size{800, 600});
    halcyx::Region whole;
    whole.addRect(halcyx::Rect{0, 0, 800, 600});
    for (auto _ : state) {
        // The context is set up in the same way as for the travel view, so the two timings differ
        // only in what is drawn.
        halcyx::DrawContext context(target.get(), whole, halcyx::Point{0, 0});
        context.drawImage(*source, halcyx::Point{0, 0});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TravelFrameBaseline)->Unit(benchmark::kMicrosecond);

// The bytes of a header with both pictures and two portraits.
std::string headerBytes()
{
    startEngine();
    kyv::SaveHeader header;
    header.setPictures(*gamePicture(800, 472));
    header.name = WideString("bench");
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        // The inner block ends the stream's life before the text is taken from the file, so
        // nothing can still be waiting in the stream.
        halcyx::BOStream out(file.get(), true);
        header.write(out);
        out.clearLookahead();
    }
    // The length is passed along because the bytes are binary and may hold zeros, at which a plain
    // C string would stop.
    return std::string(file->text().c_str(), file->text().length());
}

void BM_SaveHeaderRead(benchmark::State& state)
{
    const std::string bytes = headerBytes();
    for (auto _ : state) {
        // The memory file and stream are rebuilt in each pass, so reading always begins at the
        // first byte.
        auto memory = halcyx::RefPtr<halcyx::RamFile>::adopt(new halcyx::RamFile);
        // open() takes a non-const pointer, hence the cast; the bytes are only read here, and they
        // outlive the loop.
        memory->open(const_cast<char*>(bytes.data()), static_cast<int32_t>(bytes.size()));
        halcyx::BIStream in(memory.get(), true);
        kyv::SaveHeader header;
        header.read(in);
        benchmark::DoNotOptimize(header.preview.get());
    }
}
BENCHMARK(BM_SaveHeaderRead)->Unit(benchmark::kMicrosecond);

void BM_SaveHeaderReadBaseline(benchmark::State& state)
{
    const std::string bytes = headerBytes();
    // Compressed before the loop, so that the timing holds only the decoding.
    halcyx::RefPtr<halcyx::ImageZAR> preview =
        halcyx::ImageZAR::constructFromImage(gamePicture(280, 165).get(), 0);
    std::string copy(bytes.size(), '\0');
    for (auto _ : state) {
        // Stands for fetching the header's bytes, with the same length as the real header.
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        halcyx::RefPtr<halcyx::Image32> decoded = preview->decodeToImage32(halcyx::Rect{0, 0, 280, 165});
        benchmark::DoNotOptimize(decoded.get());
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_SaveHeaderReadBaseline)->Unit(benchmark::kMicrosecond);

} // namespace
