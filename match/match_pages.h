// Registers the match layer's pages with the page manager: the match screen
// and the AI level chooser.
#pragma once

namespace gomoku {

void RegisterMatchPages();

}  // namespace gomoku
