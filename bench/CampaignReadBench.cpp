// Reading a full-form campaign file of 40 x 30 cells (each with a 75-pixel
// picture, weights for its forces, specials and landscapes) from memory,
// against only copying its bytes and decoding the same ZAR cell pictures, in
// the same run. Goal: the whole read within twice the baseline, so that
// starting a campaign waits on its pictures and not on the parsing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "game/campaign/CampaignData.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/RamFile.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/memory/ErrorReport.h"

namespace {

constexpr uint32_t kCampaignColumns = 40;
constexpr uint32_t kCampaignRows = 30;
constexpr int32_t kCampaignCell = 75;

struct BenchCampaign {
    std::string bytes;
    std::vector<halcyx::RefPtr<halcyx::ImageZAR>> pictures;

    BenchCampaign()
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
        kyv::CampaignData campaign;
        campaign.randomForces.resize(4);
        campaign.specialMissions.resize(2);
        campaign.landscapes = {halcyx::WideString("l/a.mis"), halcyx::WideString("l/b.mis")};
        campaign.gridColumns = kCampaignColumns;
        campaign.gridRows = kCampaignRows;
        campaign.resizeGrid();
        // Sixteen distinct pictures, spread over the cells: each cell still
        // writes, reads and decodes a whole picture of its own bytes, and
        // making the fixture does not compress 1,200 of them.
        constexpr uint32_t kDistinct = 4;
        std::vector<halcyx::RefPtr<halcyx::ImageZAR>> distinct;
        for (uint32_t c = 0; c < kDistinct; ++c)
            for (uint32_t r = 0; r < kDistinct; ++r) {
                auto picture = halcyx::makeRef<halcyx::Image32>(halcyx::Size{kCampaignCell, kCampaignCell});
                for (int32_t y = 0; y < kCampaignCell; ++y)
                    for (int32_t x = 0; x < kCampaignCell; ++x)
                        picture->setPixel(halcyx::Point{x, y},
                                          halcyx::Color32::rgb(static_cast<uint8_t>((x * 7 + c * 16) & 0xF0),
                                                               static_cast<uint8_t>((y * 5 + r * 16) & 0xF0), 40));
                distinct.push_back(halcyx::ImageZAR::constructFromImage(picture.get(), 0));
            }
        for (uint32_t c = 0; c < kCampaignColumns; ++c)
            for (uint32_t r = 0; r < kCampaignRows; ++r) {
                kyv::CampaignTile& tile = campaign.cell(c, r);
                tile.image = distinct[(c % kDistinct) * kDistinct + r % kDistinct];
                tile.forceWeights = {1, 2, 3, 4};
                tile.specialWeights = {0, 1};
                tile.landscapeWeights = {2, 2};
                pictures.push_back(tile.image);
            }
        auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
        {
            halcyx::BOStream out(file.get(), true);
            campaign.write(out, nullptr, false);
            out.clearLookahead();
        }
        bytes.assign(file->text().c_str(), file->text().length());
    }
};

BenchCampaign& benchCampaign()
{
    static BenchCampaign campaign;
    return campaign;
}

void BM_CampaignFullRead(benchmark::State& state)
{
    BenchCampaign& fixture = benchCampaign();
    std::string copy = fixture.bytes;
    for (auto _ : state) {
        auto memory = halcyx::RefPtr<halcyx::RamFile>::adopt(new halcyx::RamFile);
        memory->open(copy.data(), static_cast<int32_t>(copy.size()));
        halcyx::BIStream in(memory.get(), true);
        kyv::CampaignData campaign;
        if (!campaign.read(in, nullptr, false, true, false))
            state.SkipWithError("the campaign does not read");
        // The pictures are decoded when the map is shown: decoded here too, as the baseline does.
        for (const auto& column : campaign.grid)
            for (const kyv::CampaignTile& tile : column)
                benchmark::DoNotOptimize(
                    tile.image->decodeToImage32(halcyx::Rect{0, 0, kCampaignCell, kCampaignCell}).get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(copy.size()));
}
BENCHMARK(BM_CampaignFullRead)->Unit(benchmark::kMillisecond);

// Baseline: copying the file's bytes and decoding the same cell pictures.
void BM_CampaignBytesAndPictures(benchmark::State& state)
{
    BenchCampaign& fixture = benchCampaign();
    std::string copy(fixture.bytes.size(), '\0');
    for (auto _ : state) {
        std::memcpy(copy.data(), fixture.bytes.data(), fixture.bytes.size());
        benchmark::DoNotOptimize(copy.data());
        for (const auto& picture : fixture.pictures)
            benchmark::DoNotOptimize(picture->decodeToImage32(halcyx::Rect{0, 0, kCampaignCell, kCampaignCell}).get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(copy.size()));
}
BENCHMARK(BM_CampaignBytesAndPictures)->Unit(benchmark::kMillisecond);

} // namespace
