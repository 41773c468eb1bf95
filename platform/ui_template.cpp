/*
 * Turns JSON templates into trees of nodes. TemplateLibrary reads a file, parses it and keeps the
 * document under its relative path; a Builder made for each build then walks the document from the
 * root down. For each node it merges the named style, checks the keys, makes the node, fills it in
 * and builds its children the same way. A fault throws with the node's path in its message, and
 * the library's two build methods turn that into a null result and a problem text, so a half-built
 * tree is never handed out.
 */
#include "platform/ui_template.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "platform/regular_file.h"

namespace gomoku {

using Json = nlohmann::json;

// One cache entry. With missing set, doc stays null JSON: the file was not there, and that is
// remembered until Clear, so a template added later is not seen before then.
struct TemplateLibrary::Parsed {
  bool missing = false;
  Json doc;
};

namespace {

// A fault in a template, said with the node's path inside the file.
struct TemplateError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// where is the node's path below the root, such as "panel/btn_close"; the root's own path is
// empty, so it is put in words.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw TemplateError((where.empty() ? std::string("the root") : where) + ": " + what);
}

// The type's own keys joined with the common ones, put together for all types on the first call.
// The type must be listed in extra, since at() throws for another; Build checks it beforehand.
// "comment" is accepted here, but the Builder does not read it.
const std::set<std::string>& KeysFor(const std::string& type) {
  static const std::set<std::string> common = {
      "name",  "type", "style",  "rect",  "size",    "scale",   "color",    "image",
      "slice", "fill", "radius", "block", "visible", "enabled", "children", "comment"};
  static const std::map<std::string, std::set<std::string>> extra = {
      {"group", {}},
      {"image", {}},
      {"text", {"text", "fontSize", "align", "valign", "wrap", "bold", "outline"}},
      {"button", {"pressed", "disabled", "sound", "label"}},
      {"input", {"text", "placeholder", "maxLength", "fontSize", "textColor"}},
      {"slider", {"value", "fillImage", "fillColor", "interactive"}},
      {"scroll", {"content"}},
  };
  static std::map<std::string, std::set<std::string>> all;
  if (all.empty()) {
    for (const auto& [t, keys] : extra) {
      auto& k = all[t];
      k = common;
      k.insert(keys.begin(), keys.end());
    }
  }
  return all.at(type);
}

// "#A0522D" gives 160, 82, 45 and, having no alpha digits, an alpha of 255.
Color ParseColor(const Json& v, const std::string& where, const char* key) {
  if (!v.is_string())
    Fail(where, std::string("\"") + key + "\" must be a colour text like \"#A0522D\"");
  const std::string s = v.get<std::string>();
  auto hex = [&](size_t at) -> uint8_t {
    int value = 0;
    for (size_t i = at; i < at + 2; ++i) {
      const char c = s[i];
      int d = c >= '0' && c <= '9'   ? c - '0'
              : c >= 'a' && c <= 'f' ? c - 'a' + 10
              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                     : -1;
      if (d < 0) Fail(where, std::string("\"") + key + "\" is not a colour: \"" + s + "\"");
      value = value * 16 + d;
    }
    return static_cast<uint8_t>(value);
  };
  // The length is checked before a digit is read, because hex indexes s without a check of its
  // own.
  if (s.size() != 7 && s.size() != 9)
    Fail(where,
         std::string("\"") + key + "\" is not a colour: \"" + s + "\" (use #RRGGBB or #RRGGBBAA)");
  if (s[0] != '#') Fail(where, std::string("\"") + key + "\" is not a colour: \"" + s + "\"");
  return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : uint8_t{255}};
}

// The limit itself is allowed. It also keeps the later casts of "slice", "sound" and "maxLength"
// to int within range.
float Number(const Json& v, const std::string& where, const char* key) {
  if (!v.is_number()) Fail(where, std::string("\"") + key + "\" must be a number");
  const double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > TemplateLibrary::kMaxMagnitude)
    Fail(where, std::string("\"") + key + "\" must lie in -" +
                    std::to_string(static_cast<int>(TemplateLibrary::kMaxMagnitude)) + ".." +
                    std::to_string(static_cast<int>(TemplateLibrary::kMaxMagnitude)) + ", not " +
                    v.dump());
  return static_cast<float>(d);
}

// Parses a template's text. Nesting is bounded: building copies and walks
// the tree recursively.
Json ParseTemplate(std::string_view text) {
  // The callback gets the depth while the text is being read, so the throw stops the parse early
  // instead of measuring a finished tree. It throws a TemplateError, which is not a
  // Json::exception, so callers catch the two separately.
  return Json::parse(text, [](int depth, Json::parse_event_t, Json&) {
    if (depth > TemplateLibrary::kMaxDepth)
      throw TemplateError("nested deeper than " + std::to_string(TemplateLibrary::kMaxDepth) +
                          " levels");
    return true;
  });
}

bool Flag(const Json& v, const std::string& where, const char* key) {
  if (!v.is_boolean()) Fail(where, std::string("\"") + key + "\" must be true or false");
  return v.get<bool>();
}

std::string Text(const Json& v, const std::string& where, const char* key) {
  if (!v.is_string()) Fail(where, std::string("\"") + key + "\" must be a text");
  return v.get<std::string>();
}

// The count must match exactly: a "rect" of three or five numbers fails and is neither padded nor
// cut.
std::vector<float> Numbers(const Json& v, size_t n, const std::string& where, const char* key) {
  if (!v.is_array() || v.size() != n)
    Fail(where, std::string("\"") + key + "\" must be a list of " + std::to_string(n) + " numbers");
  std::vector<float> out;
  for (const auto& x : v) out.push_back(Number(x, where, key));
  return out;
}

HAlign ParseAlign(const Json& v, const std::string& where) {
  const std::string s = Text(v, where, "align");
  if (s == "left") return HAlign::kLeft;
  if (s == "center") return HAlign::kCenter;
  if (s == "right") return HAlign::kRight;
  Fail(where, "\"align\" must be left, center or right, not \"" + s + "\"");
}

VAlign ParseVAlign(const Json& v, const std::string& where) {
  const std::string s = Text(v, where, "valign");
  if (s == "top") return VAlign::kTop;
  if (s == "middle") return VAlign::kMiddle;
  if (s == "bottom") return VAlign::kBottom;
  Fail(where, "\"valign\" must be top, middle or bottom, not \"" + s + "\"");
}

// Builds a tree from a parsed document. styles_ is borrowed from the library's cache, so the cache
// must not be cleared during a build; it is null when there are no styles, and then a node that
// names one fails.
class Builder {
 public:
  explicit Builder(const Json* styles) : styles_(styles) {}

  std::unique_ptr<Node> Build(const Json& written, const std::string& name,
                              const std::string& where) {
    if (!written.is_object()) Fail(where, "a node must be a JSON object");
    // The style is merged before anything else is read, since the type, the rect and even the
    // children may come from it. The key check below therefore covers the style's keys as well: a
    // style with "wrap" fails on a button.
    const Json j = WithStyle(written, where);
    const std::string type = j.contains("type") ? Text(j["type"], where, "type") : "group";
    static const std::set<std::string> kTypes = {"group", "image",  "text",  "button",
                                                 "input", "slider", "scroll"};
    if (!kTypes.count(type)) Fail(where, "unknown type \"" + type + "\"");
    const auto& keys = KeysFor(type);
    for (const auto& item : j.items())
      if (!keys.count(item.key()))
        Fail(where, "unknown key \"" + item.key() + "\" for a node of type " + type);

    // Make must return the class that the casts below expect for the type. A new type has to be
    // added to kTypes, KeysFor and Make together.
    std::unique_ptr<Node> node = Make(type, name);
    // Common goes first because it sets the rect: a button's caption takes its default size from
    // it, and a scroll view without "content" takes its height.
    Common(*node, j, where);
    if (type == "text") LabelKeys(static_cast<Label&>(*node), j, where);
    if (type == "button") ButtonKeys(static_cast<Button&>(*node), j, where);
    if (type == "input") InputKeys(static_cast<InputField&>(*node), j, where);
    if (type == "slider") SliderKeys(static_cast<Slider&>(*node), j, where);
    if (type == "scroll") {
      auto& s = static_cast<ScrollView&>(*node);
      s.contentHeight = j.contains("content") ? Number(j["content"], where, "content") : s.rect.h;
    }

    if (j.contains("children")) {
      const Json& kids = j["children"];
      if (!kids.is_array()) Fail(where, "\"children\" must be a list");
      for (size_t i = 0; i < kids.size(); ++i) {
        const Json& kid = kids[i];
        std::string kid_name;
        // The name is read from the child as written, before its style is merged, so a name given
        // only by the style does not count.
        if (kid.is_object() && kid.contains("name")) kid_name = Text(kid["name"], where, "name");
        if (kid_name.empty()) Fail(where, "child " + std::to_string(i) + " has no \"name\"");
        if (kid_name.find('/') != std::string::npos)
          Fail(where, "child name \"" + kid_name + "\" may not hold '/'");
        // The root's path is empty, so its children get no leading '/': "panel", then
        // "panel/btn_close".
        node->AddChild(Build(kid, kid_name, where.empty() ? kid_name : where + "/" + kid_name));
      }
    }
    return node;
  }

 private:
  // The style's entry is copied and the node's own keys are laid over it. With the style's label
  // {"text": "OK", "fontSize": 30}, a node's label "Close" gives {"text": "Close", "fontSize":
  // 30}, while a label object replaces just the keys it holds. When the style's label is itself a
  // bare text, the node's label replaces it whole.
  Json WithStyle(const Json& written, const std::string& where) const {
    if (!written.contains("style")) return written;
    const std::string style = Text(written["style"], where, "style");
    if (!styles_ || !styles_->contains(style)) Fail(where, "unknown style \"" + style + "\"");
    Json merged = (*styles_)[style];
    for (const auto& item : written.items()) {
      if (item.key() == "label" && merged.contains("label") && merged["label"].is_object() &&
          (item.value().is_object() || item.value().is_string())) {
        // A caption keeps the style's look; a bare text only replaces its words.
        if (item.value().is_string())
          merged["label"]["text"] = item.value();
        else
          merged["label"].update(item.value());
      } else {
        merged[item.key()] = item.value();
      }
    }
    // The key has done its work and is not in KeysFor, except as a common key for the written
    // node; removing it also means that a style naming another style is not followed.
    merged.erase("style");
    return merged;
  }

  // "group" and "image" are both plain nodes, told apart by the keys they set. A misspelt type
  // would end up here as well, which is why Build refuses unknown types first.
  static std::unique_ptr<Node> Make(const std::string& type, const std::string& name) {
    if (type == "text") return std::make_unique<Label>(name);
    if (type == "button") return std::make_unique<Button>(name);
    if (type == "input") return std::make_unique<InputField>(name);
    if (type == "slider") return std::make_unique<Slider>(name);
    if (type == "scroll") return std::make_unique<ScrollView>(name);
    return std::make_unique<Node>(name);
  }

  static void Common(Node& n, const Json& j, const std::string& where) {
    // "rect" wins over "size", which places the node at 0, 0. With neither, the node keeps the
    // rect it was made with.
    if (j.contains("rect")) {
      const auto r = Numbers(j["rect"], 4, where, "rect");
      n.rect = {r[0], r[1], r[2], r[3]};
    } else if (j.contains("size")) {
      const auto s = Numbers(j["size"], 2, where, "size");
      n.rect = {0, 0, s[0], s[1]};
    }
    if (n.rect.w < 0 || n.rect.h < 0) Fail(where, "a rect may not have a negative size");
    if (j.contains("scale")) n.scale = Number(j["scale"], where, "scale");
    // On a label "color" means the colour of the letters, so LabelKeys reads it instead.
    if (j.contains("color") && n.kind() != NodeKind::kLabel)
      n.color = ParseColor(j["color"], where, "color");
    if (j.contains("image")) n.image = Text(j["image"], where, "image");
    // The cast drops a fraction: 44.7 becomes 44.
    if (j.contains("slice")) n.slice = static_cast<int>(Number(j["slice"], where, "slice"));
    // Read after "color" because both set n.color: with "color" red and "fill" blue, the node is
    // filled blue.
    if (j.contains("fill")) {
      n.fill = true;
      n.color = ParseColor(j["fill"], where, "fill");
    }
    if (j.contains("radius")) n.radius = Number(j["radius"], where, "radius");
    if (j.contains("block")) n.block = Flag(j["block"], where, "block");
    if (j.contains("visible")) n.visible = Flag(j["visible"], where, "visible");
    if (j.contains("enabled")) n.enabled = Flag(j["enabled"], where, "enabled");
  }

  static void LabelKeys(Label& l, const Json& j, const std::string& where) {
    if (j.contains("text")) l.text = Text(j["text"], where, "text");
    if (j.contains("fontSize")) l.fontSize = Number(j["fontSize"], where, "fontSize");
    if (j.contains("color")) l.textColor = ParseColor(j["color"], where, "color");
    if (j.contains("align")) l.align = ParseAlign(j["align"], where);
    if (j.contains("valign")) l.valign = ParseVAlign(j["valign"], where);
    if (j.contains("wrap")) l.wrap = Flag(j["wrap"], where, "wrap");
    if (j.contains("bold")) l.bold = Flag(j["bold"], where, "bold");
    if (j.contains("outline")) l.outline = ParseColor(j["outline"], where, "outline");
    // Tested after reading, so it holds for the default size as well as for a written one.
    if (l.fontSize <= 0) Fail(where, "\"fontSize\" must be above 0");
  }

  void ButtonKeys(Button& b, const Json& j, const std::string& where) {
    if (j.contains("pressed")) b.pressedImage = Text(j["pressed"], where, "pressed");
    if (j.contains("disabled")) b.disabledImage = Text(j["disabled"], where, "disabled");
    if (j.contains("sound")) b.clickSound = static_cast<int>(Number(j["sound"], where, "sound"));
    if (j.contains("label")) {
      // A caption: a text child named "Text" filling the button.
      Json label = j["label"];
      // A bare text becomes an object, so both forms take the same path below: "Close" turns into
      // {"text": "Close"}.
      if (label.is_string()) label = Json{{"text", label}};
      if (!label.is_object()) Fail(where, "\"label\" must be a text or an object");
      // Set on the written label, so it wins over a type that the label or its style may give.
      label["type"] = "text";
      // The caption's rect is relative to its button and starts at its corner: a button at [530,
      // 10, 60, 60] gives [0, 0, 60, 60].
      if (!label.contains("rect")) label["rect"] = Json::array({0, 0, b.rect.w, b.rect.h});
      // Going through Build gives the caption the same style merge and key checks as other nodes.
      // It is added before the button's "children", so it comes first among them.
      b.AddChild(Build(label, "Text", where + "/Text"));
    }
  }

  static void InputKeys(InputField& f, const Json& j, const std::string& where) {
    if (j.contains("text")) f.text = Text(j["text"], where, "text");
    if (j.contains("placeholder")) f.placeholder = Text(j["placeholder"], where, "placeholder");
    if (j.contains("maxLength"))
      f.maxLength = static_cast<int>(Number(j["maxLength"], where, "maxLength"));
    if (j.contains("fontSize")) f.fontSize = Number(j["fontSize"], where, "fontSize");
    if (j.contains("textColor")) f.textColor = ParseColor(j["textColor"], where, "textColor");
  }

  static void SliderKeys(Slider& s, const Json& j, const std::string& where) {
    if (j.contains("value")) s.value = Number(j["value"], where, "value");
    // Both ends are allowed. A value outside fails the template and is not clamped: 1.2 does not
    // become 1.
    if (s.value < 0 || s.value > 1) Fail(where, "\"value\" must lie in 0..1");
    if (j.contains("fillImage")) s.fillImage = Text(j["fillImage"], where, "fillImage");
    if (j.contains("fillColor")) s.fillColor = ParseColor(j["fillColor"], where, "fillColor");
    if (j.contains("interactive")) s.interactive = Flag(j["interactive"], where, "interactive");
  }

  const Json* styles_;
};

}  // namespace

// With '/' and '.' refused, a name cannot lead to another folder once it is put into a path. A
// name of 100 characters still passes; an empty one does not.
bool IsTemplateName(std::string_view name) {
  if (name.empty() || name.size() > 100) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

TemplateLibrary::TemplateLibrary(std::string data_dir) : data_dir_(std::move(data_dir)) {}
// Defaulted here and not in the header, because destroying the cache's unique_ptrs needs the
// complete Parsed.
TemplateLibrary::~TemplateLibrary() = default;

// Pointers from Load end here. Trees already built are unaffected, since their nodes were given
// copies of the values.
void TemplateLibrary::Clear() { cache_.clear(); }

// There are three results: a parsed document, an entry marked missing, or null with the reason in
// problem. Both kinds of entry are cached under relative, and problem is written only for null.
const TemplateLibrary::Parsed* TemplateLibrary::Load(const std::string& relative,
                                                     std::string* problem) {
  auto it = cache_.find(relative);
  if (it != cache_.end()) return it->second.get();
  auto parsed = std::make_unique<Parsed>();
  const RegularFileRead file = ReadRegularFile(data_dir_ + "/" + relative, kMaxFileBytes);
  if (file.status == RegularFileStatus::kMissing) {
    parsed->missing = true;
  } else if (file.status != RegularFileStatus::kRead) {
    if (problem) *problem = "data file " + relative + ": " + file.why;
    return nullptr;  // not cached: a fixed file is read again
  } else {
    try {
      parsed->doc = ParseTemplate(file.bytes);
    } catch (const Json::exception& e) {
      // Malformed text, and numbers beyond a double's range, alike.
      if (problem) *problem = "data file " + relative + ": not valid JSON: " + e.what();
      return nullptr;
    } catch (const TemplateError& e) {
      if (problem) *problem = "data file " + relative + ": " + e.what();
      return nullptr;
    }
  }
  // Only the unique_ptr moves into the map, so the Parsed keeps its address while further files
  // are loaded; Build relies on this when it loads the styles after the template.
  return (cache_[relative] = std::move(parsed)).get();
}

std::unique_ptr<Node> TemplateLibrary::Build(std::string_view folder, std::string_view name,
                                             std::string* problem) {
  if (problem) problem->clear();
  // A refused name gives the same answer as a template that does not exist: null, with problem
  // left empty.
  if (!IsTemplateName(folder) || !IsTemplateName(name)) return nullptr;
  const std::string relative = std::string(folder) + "/" + std::string(name) + ".json";
  const Parsed* parsed = Load(relative, problem);
  if (!parsed || parsed->missing) return nullptr;
  std::string styles_problem;
  // Loaded after the template is known to exist, so an absent template does not report a fault in
  // the styles. A missing styles file is fine, but a malformed one fails the build even when the
  // template uses no style.
  const Parsed* styles = Load("UI/styles.json", &styles_problem);
  if (!styles) {
    if (problem) *problem = styles_problem;
    return nullptr;
  }
  try {
    Builder builder(styles->missing ? nullptr : &styles->doc);
    return builder.Build(parsed->doc, std::string(name), "");
  } catch (const std::exception& e) {
    // Catches more than TemplateError: the JSON library throws its own type error, for instance
    // when a style's entry is a list and a key is set on it.
    if (problem) *problem = "data file " + relative + ": " + e.what();
    return nullptr;
  }
}

// Unlike Build, this parses the text on each call and caches just the styles. name is not checked
// against IsTemplateName, as no path is made from it.
std::unique_ptr<Node> TemplateLibrary::BuildFromText(std::string_view text, std::string_view source,
                                                     std::string_view name, std::string* problem) {
  if (problem) problem->clear();
  std::string styles_problem;
  const Parsed* styles = Load("UI/styles.json", &styles_problem);
  Json doc;
  try {
    doc = ParseTemplate(text);
  } catch (const Json::exception& e) {
    if (problem) *problem = std::string(source) + ": not valid JSON: " + e.what();
    return nullptr;
  } catch (const TemplateError& e) {
    if (problem) *problem = std::string(source) + ": " + e.what();
    return nullptr;
  }
  try {
    // A styles file that cannot be loaded counts as none here: text that uses no style still
    // builds, and a node that names one fails as unknown.
    Builder builder(styles && !styles->missing ? &styles->doc : nullptr);
    return builder.Build(doc, std::string(name), "");
  } catch (const std::exception& e) {
    if (problem) *problem = std::string(source) + ": " + e.what();
  }
  return nullptr;
}

}  // namespace gomoku
