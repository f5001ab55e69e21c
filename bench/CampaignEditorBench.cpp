// Cutting a campaign's map picture into cell pictures, per cell, against a
// baseline in the same run: copying one cell's bytes and quantising one cell
// picture (goal: within three times the baseline). The picture is 3000 pixels
// wide at 75-pixel cells; one row of cells keeps the run short, as the work
// per cell does not depend on the number of rows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "game/campaign/CampaignData.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/memory/ErrorReport.h"

namespace {

constexpr int32_t kWidth = 3000;
constexpr int32_t kCell = 75;
constexpr int32_t kHeight = kCell;
constexpr int32_t kCells = (kWidth / kCell) * (kHeight / kCell);

halcyx::RefPtr<halcyx::Image32> mapPicture()
{
    auto picture = halcyx::makeRef<halcyx::Image32>(halcyx::Size{kWidth, kHeight});
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            picture->setPixel(halcyx::Point{x, y},
                              halcyx::Color32::rgb(static_cast<uint8_t>(x * 7 + y), static_cast<uint8_t>(x ^ y),
                                                   static_cast<uint8_t>(y * 3)));
    return picture;
}

void BM_CampaignMapCut(benchmark::State& state)
{
    halcyx::setReportSink([](const char*) {});
    halcyx::RefPtr<halcyx::Image32> picture = mapPicture();
    kyv::CampaignData campaign;
    for (auto _ : state) {
        campaign.cellSize = kCell;
        campaign.cutMapPicture(*picture);
        benchmark::DoNotOptimize(campaign.grid.data());
    }
    state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_CampaignMapCut)->Unit(benchmark::kMillisecond);

void BM_CampaignMapCutBaseline(benchmark::State& state)
{
    halcyx::RefPtr<halcyx::Image32> picture = mapPicture();
    auto cell = halcyx::makeRef<halcyx::Image32>(halcyx::Size{kCell, kCell});
    for (auto _ : state) {
        for (int32_t i = 0; i < kCells; ++i) {
            {
                halcyx::Image::Access from(picture.get());
                halcyx::Image::Access to(cell.get());
                for (int32_t row = 0; row < kCell; ++row)
                    std::memcpy(cell->row(row), picture->row(row) + static_cast<size_t>(i) * kCell * 4,
                                static_cast<size_t>(kCell) * 4);
            }
            halcyx::RefPtr<halcyx::ImageZAR> zar = halcyx::ImageZAR::constructFromImage(cell.get(), 1);
            benchmark::DoNotOptimize(zar.get());
        }
    }
    state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_CampaignMapCutBaseline)->Unit(benchmark::kMillisecond);

} // namespace
