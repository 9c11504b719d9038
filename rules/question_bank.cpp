#include "rules/question_bank.h"

#include <stdexcept>

namespace rules {

namespace {

struct PrizeTier {
    int last;  // last question of the tier; tiers are inclusive and follow each other
    std::int32_t prize;
};

constexpr std::array<PrizeTier, 8> PrizeTiers{{
    {6, 100},
    {12, 500},
    {18, 1000},
    {23, 2000},
    {28, 16000},
    {32, 32000},
    {37, 64000},
    {42, 100000},
}};

}  // namespace

std::int32_t PrizeLadder(int question) {
    if (question >= 1) {
        for (const PrizeTier& tier : PrizeTiers) {
            if (question <= tier.last) {
                return tier.prize;
            }
        }
    }
    throw std::out_of_range("no main-game question with this number");
}

}  // namespace rules
