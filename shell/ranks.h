// Ranks: the two ladders of rank titles, offline (experience) and online
// (score), and the rank of a value on each. The home page names the online
// rank; the match layer's results and panels use both (GameData offers them
// under its own names).
//
//   ranks::NetRankName(score)        // "十级" .. "棋圣"
//   ranks::ExperienceRankIndex(exp)  // into kSingleLevelName
#pragma once

#include <array>
#include <string>

namespace gomoku::ranks {

inline constexpr std::array<int, 23> kScoreLevel = {
    0,    30,   60,   100,  180,  300,   500,   1000,  1600,  2300,  3100, 4000,
    5000, 6000, 7000, 8000, 9000, 10000, 11000, 12000, 13000, 14000, 15000};
extern const std::array<std::string, 23> kSingleLevelName;
inline constexpr std::array<int, 22> kScoreNetLevel = {
    0,    20,   50,   100,  180,  300,  500,  700,  900,  1100, 1300,
    1600, 2000, 2400, 2800, 3200, 3600, 4000, 4500, 5000, 5500, 6000};
extern const std::array<std::string, 22> kNetLevelName;

// The rank of a value on a ladder: the last threshold at or below it,
// scanning from the first; 0 when even the first is above it.
int NetRankIndex(int score);
int ExperienceRankIndex(int experience);
const std::string& NetRankName(int score);

}  // namespace gomoku::ranks
