/*
 * A fresh AppSettings already holds the defaults, and a value from the JSON file replaces one only
 * after its type and its length or range have been checked. Load fetches the bytes and hands them
 * to Parse, which refuses a document as a whole when it is malformed or not an object, and
 * otherwise judges it key by key through the two Read overloads. A refused key therefore costs
 * only that key. Complaints go to problems, which may be null, so each report is guarded by a
 * check.
 */
#include "platform/app_settings.h"

#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/regular_file.h"

namespace gomoku {

namespace {

using Json = nlohmann::json;

// The characters of a UTF-8 text (the parser has checked its encoding).
size_t CharacterCount(const std::string& text) {
  size_t count = 0;
  // Continuation bytes have the form 10xxxxxx and add nothing, so a character counts 1 whatever
  // its length: for the bytes C3 A9, C3 & C0 is C0 and counts, A9 & C0 is 80 and does not.
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// out is written only on the last line, so every early return keeps the default it came with. An
// empty text passes and replaces the default; a text over the limit is refused whole, not cut.
void Read(const Json& doc, const char* key, size_t max_chars, std::string& out,
          const std::string& source, std::vector<std::string>* problems) {
  const auto it = doc.find(key);
  if (it == doc.end()) return;
  if (!it->is_string()) {
    if (problems)
      problems->push_back(source + ": \"" + key + "\" must be a text; the default is used");
    return;
  }
  const std::string& text = it->get_ref<const std::string&>();
  if (CharacterCount(text) > max_chars) {
    if (problems)
      problems->push_back(source + ": \"" + key + "\" is longer than " + std::to_string(max_chars) +
                          " characters; the default is used");
    return;
  }
  out = text;
}

// True for a whole number from low to high; texts of digits beyond 64 bits
// and fractions are not.
bool WholeNumberIn(const Json& v, int low, int high) {
  // Unsigned values are tested first because is_number_integer() is true for them too, and reading
  // 18446744073709551615 as int64_t would give -1. The signs of high and low are checked before
  // their casts, which would turn a negative bound into a huge one.
  if (v.is_number_unsigned()) {
    const std::uint64_t u = v.get<std::uint64_t>();
    return high >= 0 && u <= static_cast<std::uint64_t>(high) &&
           (low <= 0 || u >= static_cast<std::uint64_t>(low));
  }
  // A number written with a decimal point, even 5.0, is held as a float and refused here.
  if (!v.is_number_integer()) return false;
  const std::int64_t i = v.get<std::int64_t>();
  return i >= low && i <= high;
}

void Read(const Json& doc, const char* key, int& out, int low, int high, const std::string& source,
          std::vector<std::string>* problems) {
  const auto it = doc.find(key);
  if (it == doc.end()) return;
  if (WholeNumberIn(*it, low, high)) {
    out = static_cast<int>(it->get<std::int64_t>());
  } else if (problems) {
    problems->push_back(source + ": \"" + key + "\" must be a whole number from " +
                        std::to_string(low) + " to " + std::to_string(high) +
                        "; the default is used");
  }
}

}  // namespace

std::string AppSettings::DefaultPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/gomoku/settings.json";
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return std::string(home) + "/.config/gomoku/settings.json";
  return {};
}

AppSettings AppSettings::Load(const std::string& path, std::vector<std::string>* problems) {
  // DefaultPath gives an empty path when it finds no usable variable; that counts as having no
  // file and is not reported.
  if (path.empty()) return {};
  const RegularFileRead file = ReadRegularFile(path, kMaxFileBytes);
  switch (file.status) {
    case RegularFileStatus::kRead: return Parse(file.bytes, path, problems);
    case RegularFileStatus::kMissing: return {};
    case RegularFileStatus::kNotAFile:
    case RegularFileStatus::kTooLarge:
    case RegularFileStatus::kUnreadable: break;
  }
  if (problems)
    problems->push_back(path + " could not be read (" + file.why + "); the defaults are used");
  return {};
}

AppSettings AppSettings::Parse(const std::string& text, const std::string& source,
                               std::vector<std::string>* problems) {
  AppSettings s;
  Json doc;
  try {
    doc = Json::parse(text);
  } catch (const Json::exception& e) {
    // Malformed text, and numbers beyond a double's range, alike.
    if (problems)
      problems->push_back(source + " is not valid JSON (" + e.what() + "); the defaults are used");
    return s;
  }
  if (!doc.is_object()) {
    if (problems) problems->push_back(source + " must hold one JSON object; the defaults are used");
    return s;
  }
  // Keep this list in step with the Read calls below: a key read there but absent here would take
  // effect and still be reported as unknown.
  static const char* kKnown[] = {"loginServer",
                                 "appVersion",
                                 "appKey",
                                 "infoHost",
                                 "storeId",
                                 "moreGamesUrl",
                                 "serviceContact",
                                 "debugMenuTapsBefore",
                                 "debugMenuTapsAfter",
                                 "tlsCaFile"};
  for (const auto& item : doc.items()) {
    bool known = false;
    for (const char* k : kKnown) known = known || item.key() == k;
    if (!known && problems)
      problems->push_back(source + ": unknown key \"" + item.key() + "\" ignored");
  }
  try {
    Read(doc, "loginServer", kMaxAddressChars, s.loginServer, source, problems);
    Read(doc, "appVersion", kMaxNameChars, s.appVersion, source, problems);
    Read(doc, "appKey", kMaxNameChars, s.appKey, source, problems);
    Read(doc, "infoHost", kMaxAddressChars, s.infoHost, source, problems);
    Read(doc, "storeId", kMaxNameChars, s.storeId, source, problems);
    Read(doc, "moreGamesUrl", kMaxAddressChars, s.moreGamesUrl, source, problems);
    Read(doc, "serviceContact", kMaxContactChars, s.serviceContact, source, problems);
    // With 51 here the value is reported and the default 5 stays; 1 and 50 themselves are
    // accepted.
    Read(doc, "debugMenuTapsBefore", s.debugMenuTapsBefore, 1, 50, source, problems);
    Read(doc, "debugMenuTapsAfter", s.debugMenuTapsAfter, 1, 50, source, problems);
    Read(doc, "tlsCaFile", kMaxAddressChars, s.tlsCaFile, source, problems);
  } catch (const Json::exception& e) {
    // Every read checks its type first; should one still throw, nothing read
    // from the file is kept.
    if (problems)
      problems->push_back(source + " could not be read (" + e.what() + "); the defaults are used");
    return AppSettings{};
  }
  return s;
}

}  // namespace gomoku
