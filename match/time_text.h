// Clock texts: "hh:mm:ss" or "mm:ss" of a number of seconds.
#pragma once

#include <string>

namespace gomoku {

std::string switchSecondForShow(int nGetSecond, bool nNeedShowHour);

}  // namespace gomoku
