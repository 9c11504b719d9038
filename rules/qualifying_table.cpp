#include "rules/qualifying_round.h"

namespace rules {

// PLACEHOLDER: the wording of the twenty questions is being written.
constexpr std::array<QualifyingQuestion, QualifyingQuestions> QualifyingTable{{
    {1, u"1", u"разность"}, {2, u"2", u"0"},   {3, u"3", u"99"},     {4, u"4", u"60"},
    {5, u"5", u"1/6"},      {6, u"6", u"биссектриса"}, {7, u"7", u"0"}, {8, u"8", u"1"},
    {9, u"9", u"1000000"},  {10, u"10", u"1/2"}, {11, u"11", u"сторона"}, {12, u"12", u"125"},
    {13, u"13", u"100"},    {14, u"14", u"тупоугольный"}, {15, u"15", u"8"}, {16, u"16", u"1"},
    {17, u"17", u"шар"},    {18, u"18", u"24"}, {19, u"19", u"не обязательно"}, {20, u"20", u"8"},
}};

}  // namespace rules
