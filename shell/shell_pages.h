// Registers the shell's pages with the page manager: the message dialog, the
// home page, and the settings, notice and shop pages.
#pragma once

namespace gomoku {

void RegisterShellPages();

}  // namespace gomoku
