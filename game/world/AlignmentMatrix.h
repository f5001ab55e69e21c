#pragma once
// How each of the nine teams feels about each other team: -10 enemy,
// 0 neutral, 10 friend; indexed [row team][column team].
#include <array>
#include <cstdint>

namespace kyv {

struct AlignmentMatrix {
    static constexpr int32_t teamCount = 9;

    // The cell of row a, column b (both 0 to 8).
    int8_t& at(int32_t a, int32_t b) { return cells[static_cast<size_t>(a)][static_cast<size_t>(b)]; }
    int8_t at(int32_t a, int32_t b) const { return cells[static_cast<size_t>(a)][static_cast<size_t>(b)]; }

    std::array<std::array<int8_t, teamCount>, teamCount> cells{};
};

} // namespace kyv
