#pragma once

#include <array>
#include <cstddef>

namespace rules {

// A fixed array indexed by question number, 1 to N, as the game counts them.
// Out-of-range numbers throw std::out_of_range instead of touching memory.
template <typename T, std::size_t N>
struct OneBased {
    std::array<T, N> items{};

    T& operator[](std::size_t k) { return items.at(k - 1); }
    const T& operator[](std::size_t k) const { return items.at(k - 1); }
    static constexpr std::size_t size() { return N; }
    auto begin() { return items.begin(); }
    auto end() { return items.end(); }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }
};

}  // namespace rules
