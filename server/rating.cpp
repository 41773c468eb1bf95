#include "server/rating.h"

namespace gomoku::server::rating {

int Change(int, int, Outcome) { return 0; }

int AiLevelRating(int) { return 0; }

}  // namespace gomoku::server::rating
