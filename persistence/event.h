// A notification with no argument and any number of subscribers. Pages
// subscribe when they open and unsubscribe when they close, so a handler runs
// only while its page exists.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace gomoku {

class Event {
 public:
  using Handler = std::function<void()>;
  using Token = uint64_t;

  // Returns the token that Unsubscribe takes.
  Token Subscribe(Handler handler) {
    const Token token = ++last_token_;
    handlers_.emplace_back(token, std::move(handler));
    return token;
  }

  void Unsubscribe(Token token) {
    std::erase_if(handlers_, [token](const auto& entry) { return entry.first == token; });
  }

  // Calls the handlers in the order they subscribed. A handler may subscribe or
  // unsubscribe others meanwhile: one removed before its turn is not called,
  // one added during the call waits for the next Raise.
  void Raise() const {
    std::vector<Token> tokens;
    tokens.reserve(handlers_.size());
    for (const auto& entry : handlers_) tokens.push_back(entry.first);
    for (Token token : tokens) {
      for (const auto& entry : handlers_) {
        if (entry.first != token) continue;
        Handler handler = entry.second;  // the handler may unsubscribe itself
        handler();
        break;
      }
    }
  }

  std::size_t size() const { return handlers_.size(); }

 private:
  std::vector<std::pair<Token, Handler>> handlers_;
  Token last_token_ = 0;
};

}  // namespace gomoku
