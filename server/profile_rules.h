// ProfileRules: what the server accepts as a player's nickname and as the
// birthday of a real-name record, and who counts as adult.
//
// A nickname loses its line breaks, spaces, tabs and carriage returns, must
// then be valid UTF-8 and not empty, and its length, counting a character
// above U+007F as 2 and any other as 1, is at most kMaxNicknameLength. A
// birthday is "YYYY-MM-DD", a real date from 1900 up to today.
//
//   CleanNickname(text)                 // the nickname to keep, or nullopt when refused
//   NicknameLength(text)                // the length as the rule counts it (UTF-8 text)
//   ValidBirthday(text, nowSeconds)     // a real date, not in the future
//   IsAdult(birthday, nowSeconds)       // 18 years old or more on that day (UTC)
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gomoku::server {

inline constexpr int kMaxNicknameLength = 10;
inline constexpr int kAdultAge = 18;

std::optional<std::string> CleanNickname(std::string_view text);
int NicknameLength(std::string_view text);
bool ValidBirthday(std::string_view text, int64_t nowSeconds);
bool IsAdult(std::string_view birthday, int64_t nowSeconds);

}  // namespace gomoku::server
