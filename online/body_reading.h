// Reading a handler's body: the guarded block every handler runs in, and the
// readers the envelope does not offer (an object member, a uid parsed as an
// integer).
//
//   RunGuarded(prefix, envelope, read, onError)
//       runs read on the envelope's body; a MessageError or any other reading
//       failure is logged as prefix + the error text, then handed to onError.
//       What read changed before the failure stays changed.
//   ReadObject(body, key)    the member, which must be a JSON object
//   ParseUid(text, what)     a uid's text as a 32-bit integer
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "online/message.h"

namespace gomoku::online {

void RunGuarded(std::string_view prefix, const Json& envelope,
                const std::function<void(const Json& body)>& read,
                const std::function<void(const std::string& error)>& onError);

const Json& ReadObject(const Json& body, std::string_view key);
int ParseUid(std::string_view text, std::string_view what);

}  // namespace gomoku::online
