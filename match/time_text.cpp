/*
 * Formats seconds as a clock text, taking a negative count as 0.
 */
#include "match/time_text.h"

#include <cstdio>

namespace gomoku {

std::string switchSecondForShow(int nGetSecond, bool nNeedShowHour) {
  const int s = nGetSecond < 0 ? 0 : nGetSecond;
  char buf[32];
  if (nNeedShowHour) {
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", s / 3600, (s / 60) % 60, s % 60);
  } else {
    // Minutes do not wrap at 60 here: 3725 gives "62:05", but "01:02:05" with hours.
    std::snprintf(buf, sizeof buf, "%02d:%02d", s / 60, s % 60);
  }
  return buf;
}

}  // namespace gomoku
