// Registers the shell's pages with the page manager: the message dialog, the
// home page, the settings, notice and shop pages, and the interlude that
// stands in for a rewarded video.
#pragma once

namespace gomoku {

void RegisterShellPages();

}  // namespace gomoku
