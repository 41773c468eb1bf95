// The online layer's log: plain text lines to a sink the program sets
// (std::clog until one is set), so tests can read the lines. Every line goes
// through MaskSecrets first: a password or token inside a message never
// reaches the log, whoever writes the line. Frame thread only.
//
// Operations: SetOnlineLogSink, OnlineLog.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace gomoku::online {

using OnlineLogSink = std::function<void(const std::string&)>;

// Replaces the sink; an empty function restores std::clog.
void SetOnlineLogSink(OnlineLogSink sink);
void OnlineLog(std::string_view line);

}  // namespace gomoku::online
