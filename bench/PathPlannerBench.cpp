// The route planner on a 512 x 512-cell maze built in code (corridors and
// walls one cell wide, one route between any two corridor cells), corner to
// corner, against a plain A* over a byte grid of the same maze: binary heap,
// flat arrays, the same eight neighbours (a diagonal only beside two open
// sides), costs 8 and 10, estimate, tie rule (lowest total, then first
// found) and re-costing of nodes already found. Both must find routes of the
// same length before anything is timed; both report expanded nodes per
// second. Goal: the planner expands at least 1,000,000 nodes per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <vector>

#include "game/entity/EntityWorld.h"
#include "game/path/PathPlanner.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapObjectCore.h"
#include "halcyx/math/Vector3.h"

namespace {

using halcyx::Integer3;
using halcyx::IntegerBox;

constexpr int32_t kSide = 512;
constexpr int32_t kNodes = 1 << 20;

// The maze as bytes, 1 for a wall: cells with odd x and z are rooms, linked
// by a depth-first walk drawn from a fixed linear congruential sequence.
std::vector<uint8_t> makeMaze()
{
    std::vector<uint8_t> wall(static_cast<size_t>(kSide * kSide), 1);
    auto at = [&wall](int32_t x, int32_t z) -> uint8_t& { return wall[static_cast<size_t>(z * kSide + x)]; };
    uint32_t seed = 20261214;
    auto next = [&seed](uint32_t range) {
        seed = seed * 214013u + 2531011u;
        return ((seed >> 16) & 0x7FFF) % range;
    };
    std::vector<std::pair<int32_t, int32_t>> stack{{1, 1}};
    at(1, 1) = 0;
    const int32_t dx[4] = {2, -2, 0, 0};
    const int32_t dz[4] = {0, 0, 2, -2};
    while (!stack.empty()) {
        const auto [x, z] = stack.back();
        int32_t options[4];
        int32_t count = 0;
        for (int32_t d = 0; d < 4; ++d) {
            const int32_t nx = x + dx[d];
            const int32_t nz = z + dz[d];
            if (nx > 0 && nz > 0 && nx < kSide - 1 && nz < kSide - 1 && at(nx, nz))
                options[count++] = d;
        }
        if (count == 0) {
            stack.pop_back();
            continue;
        }
        const int32_t d = options[next(static_cast<uint32_t>(count))];
        at(x + dx[d] / 2, z + dz[d] / 2) = 0;
        at(x + dx[d], z + dz[d]) = 0;
        stack.push_back({x + dx[d], z + dz[d]});
    }
    // A few extra openings make loops, so that cheaper routes to nodes
    // already found turn up.
    for (int32_t i = 0; i < 4000; ++i) {
        const int32_t x = 1 + static_cast<int32_t>(next(kSide - 3));
        const int32_t z = 1 + static_cast<int32_t>(next(kSide - 3));
        if ((x + z) % 2 == 1)
            at(x, z) = 0;
    }
    return wall;
}

// The maze on a map: a floor at height 0..1 in 8 x 8 tiles, walls at 1..4
// in boxes of equal runs along x over consecutive rows. The unit is 1 x 2 x 1 cells and stands at height 1.
class MazeWorld : public kyv::EntityWorld {
public:
    explicit MazeWorld(const std::vector<uint8_t>& wall)
    {
        map.buildGrid(IntegerBox{{0, 0, 0}, {kSide, 256, kSide}});
        for (int32_t x = 0; x < kSide; x += 8)
            for (int32_t z = 0; z < kSide; z += 8)
                add({x, 0, z}, {x + 8, 1, z + 8});
        // Runs of wall along x, each carried on over the rows below that
        // hold the same run: the walls as few boxes as the maze allows.
        std::map<std::pair<int32_t, int32_t>, int32_t> open; // (first x, end x) -> first row
        for (int32_t z = 0; z <= kSide; ++z) {
            std::map<std::pair<int32_t, int32_t>, int32_t> next;
            for (int32_t x = 0; z < kSide && x < kSide;) {
                if (!wall[static_cast<size_t>(z * kSide + x)]) {
                    ++x;
                    continue;
                }
                int32_t end = x;
                while (end < kSide && wall[static_cast<size_t>(z * kSide + end)])
                    ++end;
                const auto run = std::make_pair(x, end);
                const auto found = open.find(run);
                next[run] = found != open.end() ? found->second : z;
                x = end;
            }
            for (const auto& [run, firstRow] : open)
                if (!next.count(run))
                    add({run.first, 1, firstRow}, {run.second, 4, z});
            open.swap(next);
        }
        for (halcyx::MapObjectCore& o : objects)
            map.linkToCells(o);
        makeCurrentEntityWorld();
    }
    ~MazeWorld() override
    {
        for (halcyx::MapObjectCore& o : objects)
            map.unlinkFromCells(o);
    }
    float entityWorldTime() const override { return 0.0f; }
    int32_t entityFrameNumber() const override { return 0; }
    halcyx::MapManager& entityMap() override { return map; }

    halcyx::MapManager map;
    std::deque<halcyx::MapObjectCore> objects;

private:
    void add(const Integer3& minimum, const Integer3& maximum)
    {
        halcyx::MapObjectCore& o = objects.emplace_back();
        o.kind = halcyx::MapObjectCore::KindPlacedTile;
        o.box = IntegerBox{minimum, maximum};
    }
};

// The plain search over the byte grid; keeps its arrays between runs.
class GridSearch {
public:
    explicit GridSearch(const std::vector<uint8_t>& wall_) : wall(wall_) {}

    // Searches from start to goal; the route's length in world units, or -1.
    float run(int32_t sx, int32_t sz, int32_t gx, int32_t gz)
    {
        const size_t cells = wall.size();
        state.assign(cells, 0);
        cost.assign(cells, 0);
        parent.assign(cells, -1);
        neighbourCount.assign(cells, 0);
        neighbours.resize(cells * 8);
        heap.clear();
        expanded = 0;
        created = 0;
        int64_t order = 0;
        auto later = [](const Entry& a, const Entry& b) {
            return a.total != b.total ? a.total > b.total : a.order > b.order;
        };
        auto estimate = [gx, gz](int32_t x, int32_t z) { return 10 * (std::abs(x - gx) + std::abs(z - gz)); };
        const int32_t start = sz * kSide + sx;
        const int32_t goal = gz * kSide + gx;
        state[static_cast<size_t>(start)] = 1;
        heap.push_back({estimate(sx, sz), order++, start});
        while (!heap.empty()) {
            std::pop_heap(heap.begin(), heap.end(), later);
            const int32_t n = heap.back().cell;
            heap.pop_back();
            state[static_cast<size_t>(n)] = 2;
            ++expanded;
            if (n == goal)
                return routeLength(start, goal);
            const int32_t nx = n % kSide;
            const int32_t nz = n / kSide;
            auto open = [&](int32_t dx, int32_t dz) { return !wall[static_cast<size_t>((nz + dz) * kSide + nx + dx)]; };
            const bool west = open(-1, 0), east = open(1, 0), north = open(0, -1), south = open(0, 1);
            for (int32_t dx = -1; dx <= 1; ++dx) {
                for (int32_t dz = -1; dz <= 1; ++dz) {
                    if ((dx == 0 && dz == 0) || !open(dx, dz))
                        continue;
                    if (dx != 0 && dz != 0 && !((dx < 0 ? west : east) && (dz < 0 ? north : south)))
                        continue;
                    const int32_t m = n + dz * kSide + dx;
                    const int32_t g = cost[static_cast<size_t>(n)] + (dx != 0 && dz != 0 ? 10 : 8);
                    neighbours[static_cast<size_t>(n) * 8 + neighbourCount[static_cast<size_t>(n)]++] = m;
                    if (state[static_cast<size_t>(m)] != 0) {
                        lower(m, n, g);
                        continue;
                    }
                    state[static_cast<size_t>(m)] = 1;
                    ++created;
                    cost[static_cast<size_t>(m)] = g;
                    parent[static_cast<size_t>(m)] = n;
                    heap.push_back({g + estimate(nx + dx, nz + dz), order++, m});
                    std::push_heap(heap.begin(), heap.end(), later);
                }
            }
        }
        return -1.0f;
    }

    int64_t expanded = 0; // nodes taken from the heap
    int64_t created = 0;  // nodes found, the start left out

private:
    struct Entry {
        int32_t total;
        int64_t order;
        int32_t cell;
    };

    // A cheaper route to a node found before, carried on through the
    // neighbours it met, depth first.
    void lower(int32_t node, int32_t from, int32_t g)
    {
        if (g >= cost[static_cast<size_t>(node)])
            return;
        cost[static_cast<size_t>(node)] = g;
        parent[static_cast<size_t>(node)] = from;
        work.clear();
        work.push_back({node, 0});
        while (!work.empty()) {
            auto& top = work.back();
            if (top.second >= neighbourCount[static_cast<size_t>(top.first)]) {
                work.pop_back();
                continue;
            }
            const int32_t at = top.first;
            const int32_t n = neighbours[static_cast<size_t>(at) * 8 + top.second++];
            const bool diagonal = (at % kSide != n % kSide) && (at / kSide != n / kSide);
            const int32_t through = cost[static_cast<size_t>(at)] + (diagonal ? 10 : 8);
            if (through < cost[static_cast<size_t>(n)]) {
                cost[static_cast<size_t>(n)] = through;
                parent[static_cast<size_t>(n)] = at;
                work.push_back({n, 0});
            }
        }
    }

    // The length through the cells where the route turns, as the planner
    // lists them (the start itself only when it is the goal's parent).
    float routeLength(int32_t start, int32_t goal) const
    {
        auto cellOf = [](int32_t c) { return Integer3(c % kSide, 1, c / kSide); };
        std::vector<Integer3> points{cellOf(goal)};
        Integer3 previous;
        Integer3 direction;
        for (int32_t v = parent[static_cast<size_t>(goal)]; v >= 0; v = parent[static_cast<size_t>(v)]) {
            const int32_t p = parent[static_cast<size_t>(v)];
            if (p >= 0) {
                const Integer3 a = cellOf(p);
                const Integer3 b = cellOf(v);
                direction = Integer3(std::clamp(a.x - b.x, -1, 1), 0, std::clamp(a.z - b.z, -1, 1));
            }
            if (direction == previous && !(direction == Integer3()))
                continue;
            previous = direction;
            points.push_back(cellOf(v));
        }
        float length = 0.0f;
        halcyx::Vector3 at = kyv::PathPlanner::toWorld(cellOf(start));
        for (auto it = points.rbegin(); it != points.rend(); ++it) {
            const halcyx::Vector3 w = kyv::PathPlanner::toWorld(*it);
            length += (w - at).length();
            at = w;
        }
        return length;
    }

    const std::vector<uint8_t>& wall;
    std::vector<uint8_t> state; // 0 unknown, 1 open, 2 closed
    std::vector<int32_t> cost;
    std::vector<int32_t> parent;
    std::vector<uint8_t> neighbourCount;
    std::vector<int32_t> neighbours;
    std::vector<Entry> heap;
    std::vector<std::pair<int32_t, uint8_t>> work;
};

struct Maze {
    Maze() : wall(makeMaze()), world(wall), grid(wall) {}
    std::vector<uint8_t> wall;
    MazeWorld world;
    GridSearch grid;
};

Maze& maze()
{
    static Maze m;
    return m;
}

const Integer3 kStart(1, 1, 1);
const Integer3 kGoal(kSide - 3, 1, kSide - 3);

// One search corner to corner as a moving unit starts it (one slice).
float plannerRoute(int32_t* nodes = nullptr)
{
    kyv::PathPlanner planner(kStart, kGoal, Integer3(1, 2, 1), nullptr, kNodes, kNodes, false, 0.0f, false, false,
                             false);
    if (nodes)
        *nodes = planner.nodesUsed;
    return planner.pathLength(kStart);
}

// The same search without the shortcut pass: a replan of an empty route
// runs it to the final goal in one slice.
float unsmoothedPlannerRoute()
{
    kyv::PathPlanner planner(Integer3(1, 2, 1), nullptr, false);
    planner.finalGoalCell = kGoal;
    planner.replan(kStart, kNodes, kNodes, 0, 0, 0.0f);
    return planner.pathLength(kStart);
}

// Both searches find routes of the same length and make the same number of
// nodes; the plain search's count of expanded nodes stands for both, as they
// expand the same nodes in the same order.
int64_t checkedExpansions()
{
    static int64_t expansions = [] {
        Maze& m = maze();
        const float unsmoothed = unsmoothedPlannerRoute();
        int32_t nodes = 0;
        const float planned = plannerRoute(&nodes);
        const float plain = m.grid.run(kStart.x, kStart.z, kGoal.x, kGoal.z);
        // The planner counts the nodes it made plus one for its slice.
        if (nodes != m.grid.created + 1) {
            std::fprintf(stderr, "the searches differ: planner %d nodes, plain search %lld\n", nodes,
                         static_cast<long long>(m.grid.created + 1));
            std::abort();
        }
        std::fprintf(stderr, "route lengths: planner %f (unsmoothed %f), plain search %f\n",
                     static_cast<double>(planned), static_cast<double>(unsmoothed), static_cast<double>(plain));
        if (planned <= 0.0f || unsmoothed != plain || planned != plain)
            std::abort();
        return m.grid.expanded;
    }();
    return expansions;
}

void BM_PathPlannerMaze(benchmark::State& state)
{
    maze();
    const int64_t expansions = checkedExpansions();
    for (auto _ : state)
        benchmark::DoNotOptimize(plannerRoute());
    state.counters["expanded/s"] =
        benchmark::Counter(static_cast<double>(expansions * state.iterations()), benchmark::Counter::kIsRate);
    state.counters["expanded"] = static_cast<double>(expansions);
}
BENCHMARK(BM_PathPlannerMaze)->Unit(benchmark::kMillisecond);

void BM_PathGridBaseline(benchmark::State& state)
{
    Maze& m = maze();
    const int64_t expansions = checkedExpansions();
    for (auto _ : state)
        benchmark::DoNotOptimize(m.grid.run(kStart.x, kStart.z, kGoal.x, kGoal.z));
    state.counters["expanded/s"] =
        benchmark::Counter(static_cast<double>(expansions * state.iterations()), benchmark::Counter::kIsRate);
    state.counters["expanded"] = static_cast<double>(expansions);
}
BENCHMARK(BM_PathGridBaseline)->Unit(benchmark::kMillisecond);

} // namespace
