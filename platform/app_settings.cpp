#include "platform/app_settings.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace gomoku {

namespace {

using Json = nlohmann::json;

void Read(const Json& doc, const char* key, std::string& out, const std::string& source,
          std::vector<std::string>* problems) {
  if (!doc.contains(key)) return;
  if (doc[key].is_string()) {
    out = doc[key].get<std::string>();
  } else if (problems) {
    problems->push_back(source + ": \"" + key + "\" must be a text; the default is used");
  }
}

void Read(const Json& doc, const char* key, int& out, int low, int high, const std::string& source,
          std::vector<std::string>* problems) {
  if (!doc.contains(key)) return;
  if (doc[key].is_number_integer() && doc[key].get<long long>() >= low &&
      doc[key].get<long long>() <= high) {
    out = doc[key].get<int>();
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
  if (path.empty()) return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path, problems);
}

AppSettings AppSettings::Parse(const std::string& text, const std::string& source,
                               std::vector<std::string>* problems) {
  AppSettings s;
  Json doc;
  try {
    doc = Json::parse(text);
  } catch (const Json::parse_error& e) {
    if (problems)
      problems->push_back(source + " is not valid JSON (" + e.what() + "); the defaults are used");
    return s;
  }
  if (!doc.is_object()) {
    if (problems) problems->push_back(source + " must hold one JSON object; the defaults are used");
    return s;
  }
  static const char* kKnown[] = {
      "loginServer",       "appVersion",   "appKey",         "infoHost",
      "storeId",           "moreGamesUrl", "serviceContact", "debugMenuTapsBefore",
      "debugMenuTapsAfter"};
  for (const auto& item : doc.items()) {
    bool known = false;
    for (const char* k : kKnown) known = known || item.key() == k;
    if (!known && problems)
      problems->push_back(source + ": unknown key \"" + item.key() + "\" ignored");
  }
  Read(doc, "loginServer", s.loginServer, source, problems);
  Read(doc, "appVersion", s.appVersion, source, problems);
  Read(doc, "appKey", s.appKey, source, problems);
  Read(doc, "infoHost", s.infoHost, source, problems);
  Read(doc, "storeId", s.storeId, source, problems);
  Read(doc, "moreGamesUrl", s.moreGamesUrl, source, problems);
  Read(doc, "serviceContact", s.serviceContact, source, problems);
  Read(doc, "debugMenuTapsBefore", s.debugMenuTapsBefore, 1, 50, source, problems);
  Read(doc, "debugMenuTapsAfter", s.debugMenuTapsAfter, 1, 50, source, problems);
  return s;
}

}  // namespace gomoku
