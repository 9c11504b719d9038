#pragma once

#include <array>
#include <cstddef>

namespace rules {

// A fixed array indexed by question number, 1 to N, as the game counts them.
// Out-of-range numbers throw std::out_of_range instead of touching memory.
template <typename T, std::size_t N>
struct OneBased {
    std::array<T, N> items{};

    constexpr T& operator[](std::size_t k) { return items.at(k - 1); }
    constexpr const T& operator[](std::size_t k) const { return items.at(k - 1); }
    static constexpr std::size_t size() { return N; }
    constexpr auto begin() { return items.begin(); }
    constexpr auto end() { return items.end(); }
    constexpr auto begin() const { return items.begin(); }
    constexpr auto end() const { return items.end(); }
};

}  // namespace rules
