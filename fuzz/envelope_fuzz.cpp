// Fuzz target: the envelope reader, the body readers and the masking of log
// lines. Any bytes are one received message. A message that is read must be
// an object with a "msgType" text whose compact text reads back as the same
// envelope; every body member read as any kind either gives a value or a
// MessageError; masking never fails on any text, and the masked text of an
// envelope is still JSON with every password and token replaced.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "online/message.h"

namespace {

using namespace gomoku::online;

bool IsSecretKey(const std::string& key) {
  return key == "pass" || key == "oldPass" || key == "newPass" || key == "token";
}

// Every secret member at any depth reads "***".
bool AllSecretsMasked(const Json& root) {
  std::vector<const Json*> pending{&root};
  while (!pending.empty()) {
    const Json* value = pending.back();
    pending.pop_back();
    if (value->is_object()) {
      for (auto it = value->begin(); it != value->end(); ++it) {
        if (IsSecretKey(it.key()) && *it != "***") return false;
        pending.push_back(&*it);
      }
    } else if (value->is_array()) {
      for (const Json& element : *value) pending.push_back(&element);
    }
  }
  return true;
}

void ReadEveryMember(const Json& body) {
  if (!body.is_object()) return;
  for (auto it = body.begin(); it != body.end(); ++it) {
    const std::string& key = it.key();
    try {
      ReadInt(body, key);
    } catch (const MessageError&) {
    }
    try {
      ReadLong(body, key);
    } catch (const MessageError&) {
    }
    try {
      ReadText(body, key);
    } catch (const MessageError&) {
    }
    try {
      ReadBool(body, key);
    } catch (const MessageError&) {
    }
    try {
      ReadArray(body, key);
    } catch (const MessageError&) {
    }
    if (!Has(body, key)) std::abort();
    IsNull(body, key);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  MaskSecrets(bytes);
  MaskUrlToken(bytes, bytes.substr(size / 2));

  std::string why;
  const std::optional<Json> envelope = ParseEnvelope(bytes, &why);
  if (!envelope) {
    if (why.empty()) std::abort();
    return 0;
  }
  if (size > kMaxMessageBytes || !envelope->is_object() || !envelope->contains("msgType") ||
      !envelope->at("msgType").is_string()) {
    std::abort();
  }
  MessageType(*envelope);
  ReadEveryMember(BodyOf(*envelope));

  const std::string text = Compact(*envelope);
  if (text.size() <= kMaxMessageBytes) {
    const std::optional<Json> again = ParseEnvelope(text, &why);
    if (!again || *again != *envelope) std::abort();
  }
  for (const std::string& masked : {MaskSecrets(text), MaskSecrets(bytes)}) {
    const Json read = Json::parse(masked, nullptr, false);
    if (read.is_discarded() || !AllSecretsMasked(read)) std::abort();
  }
  return 0;
}
