// Registers the match layer's pages with the page manager: the match screen,
// the AI level chooser, the challenge list, the results panel, the record
// page and the two rule pages.
#pragma once

namespace gomoku {

void RegisterMatchPages();

}  // namespace gomoku
