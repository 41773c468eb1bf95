// Page templates: JSON files under the data folder that describe a tree of
// nodes, "UI/<name>.json" for pages and "Prefebs/<name>.json" for small
// repeated widgets. The format is in docs/ui-templates.md; in short:
//
//   { "size": [750, 1334], "children": [
//       { "name": "bg", "type": "image", "image": "panel", "slice": 44,
//         "rect": [75, 300, 600, 640], "children": [
//           { "name": "btn_close", "style": "button_close", "rect": [530, 10, 60, 60] },
//           { "name": "text_title", "type": "text", "text": "设置", "size": 40,
//             "rect": [0, 20, 600, 60] } ] } ] }
//
// "style" names an entry of "UI/styles.json" whose keys the node takes unless
// it sets them itself. Every key is checked: an unknown key, a wrong type or a
// bad value makes the whole template fail with its file and the node's path.
// Every number lies within +-kMaxMagnitude. Only a regular file of at most
// kMaxFileBytes is read, nested at most kMaxDepth levels deep.
//
//   TemplateLibrary lib(data_dir);
//   std::string problem;
//   auto page = lib.Build("UI", "SettingPage", &problem);  // null: missing or malformed
//
// Parsed files are kept, so building a page again reads nothing from disk.
//
// Operations: Build, BuildFromText, Clear, DataDir; IsTemplateName.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/node.h"

namespace gomoku {

class TemplateLibrary {
 public:
  // The largest template file read; a larger one fails unread.
  static constexpr size_t kMaxFileBytes = 4 << 20;
  // The largest magnitude of any number in a template (layout units, sizes,
  // counts): the canvas is 750 x 1334.
  static constexpr double kMaxMagnitude = 100000;
  // The deepest nesting of JSON arrays and objects in a template.
  static constexpr int kMaxDepth = 100;

  explicit TemplateLibrary(std::string data_dir);
  ~TemplateLibrary();

  const std::string& DataDir() const { return data_dir_; }

  // Builds a fresh tree from <folder>/<name>.json, the root named name. Null
  // when there is no such template (problem left empty) or when it is
  // malformed (problem says which file and what is wrong). A name with
  // anything but letters, digits, '_' and '-' is never looked up.
  std::unique_ptr<Node> Build(std::string_view folder, std::string_view name,
                              std::string* problem = nullptr);

  // Builds a tree from JSON text (source names it in problems).
  std::unique_ptr<Node> BuildFromText(std::string_view text, std::string_view source,
                                      std::string_view name, std::string* problem = nullptr);

  // Forgets the parsed files (after templates changed on disk).
  void Clear();

 private:
  struct Parsed;
  const Parsed* Load(const std::string& relative, std::string* problem);

  std::string data_dir_;
  std::map<std::string, std::unique_ptr<Parsed>> cache_;
};

// True for a name made only of letters, digits, '_' and '-'.
bool IsTemplateName(std::string_view name);

}  // namespace gomoku
