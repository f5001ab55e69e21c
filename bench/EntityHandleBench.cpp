// Dereferencing entity handles (bounds check, indexed load, serial compare)
// against loading the same entities through raw pointers, over 4096
// entities visited in a shuffled order.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "game/entity/Entity.h"
#include "game/entity/EntityTable.h"

namespace {

constexpr int entityCount = 4096;

struct HandleFixture {
    kyv::EntityTable table;
    std::vector<kyv::EntityHandle> handles;
    std::vector<kyv::Entity*> pointers;

    HandleFixture()
    {
        table.makeCurrent();
        for (int i = 0; i < entityCount; ++i) {
            kyv::Entity* entity = table.addEntity(std::make_unique<kyv::Entity>());
            handles.push_back(entity->handle());
            pointers.push_back(entity);
        }
        std::vector<int> order(entityCount);
        for (int i = 0; i < entityCount; ++i)
            order[i] = i;
        std::shuffle(order.begin(), order.end(), std::mt19937(7));
        std::vector<kyv::EntityHandle> shuffledHandles;
        std::vector<kyv::Entity*> shuffledPointers;
        for (int i : order) {
            shuffledHandles.push_back(handles[i]);
            shuffledPointers.push_back(pointers[i]);
        }
        handles.swap(shuffledHandles);
        pointers.swap(shuffledPointers);
    }
};

HandleFixture& fixture()
{
    static HandleFixture f;
    f.table.makeCurrent();
    return f;
}

// Baseline: the entity's table index through a pointer held directly.
void BM_RawPointerLoad(benchmark::State& state)
{
    HandleFixture& f = fixture();
    for (auto _ : state) {
        uint32_t sum = 0;
        for (kyv::Entity* entity : f.pointers)
            sum += entity->tableIndex();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * entityCount);
}
BENCHMARK(BM_RawPointerLoad);

// The same loads through handles resolved by the current table.
void BM_HandleDereference(benchmark::State& state)
{
    HandleFixture& f = fixture();
    for (auto _ : state) {
        uint32_t sum = 0;
        for (kyv::EntityHandle handle : f.handles)
            sum += handle.get()->tableIndex();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * entityCount);
}
BENCHMARK(BM_HandleDereference);

} // namespace
