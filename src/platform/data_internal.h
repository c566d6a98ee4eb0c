// Shared by the engine's readers of scene data: what problems are told to,
// the limits of a description, the text parser and the templates' table.
// Game logic never includes this.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/data.h"
#include "platform/props.h"

namespace sv {

// Beyond these a description is not a game's: it is refused with a log line.
constexpr int kMaxJsonDepth = 256;       // nested lists and objects in a file
constexpr int kMaxObjectDepth = 64;      // objects inside objects
constexpr int kMaxTemplateDepth = 64;    // templates based on templates
constexpr size_t kMaxBuildObjects = 10000;  // objects one scene file or one copy makes

// Where the problems of one object's description go, and which of its keys
// were read. `where` names the file and the object (asked only when there is
// something to tell); a quiet report tells nothing (a template's further
// copies: the first one told it all).
class PropsReport {
 public:
  PropsReport(std::function<std::string()> where, bool quiet) : where_(std::move(where)), quiet_(quiet) {}
  // A report that keeps the texts of its problems in `kept` instead of
  // telling them, to be told later by whoever uses what was read.
  explicit PropsReport(std::vector<std::string>* kept) : quiet_(true), kept_(kept) {}
  void Problem(const std::string& text) const;
  bool quiet() const { return quiet_; }
  void Seen(const nlohmann::json* node, const std::string& path);
  void Read(const nlohmann::json* node, std::string_view key);
  // Tells every key of the objects seen that nothing read, once; then forgets them.
  void TellUnread();

 private:
  struct Node {
    const nlohmann::json* node;
    std::string path;
    std::vector<std::string> read;
  };
  std::vector<Node> nodes_;
  std::function<std::string()> where_;
  bool quiet_;
  std::vector<std::string>* kept_ = nullptr;
};

// A number a float holds (finite, within its range).
bool ReadFloat(const nlohmann::json& v, float& out);
// The value as a log line shows it: a number or a short text as written,
// anything bigger by its kind.
std::string Shown(const nlohmann::json& v);
// `path.key` in double quotes, or `key` alone when the path is empty.
std::string KeyPath(const std::string& path, std::string_view key);

// Parses scene data (comments allowed). Text that is not JSON, or nested
// deeper than kMaxJsonDepth, is logged (naming `origin`) and gives nothing.
std::optional<nlohmann::json> ParseDataText(std::string_view text, const std::string& origin);

namespace TemplateTable {
const nlohmann::json* Desc(TemplateId id);  // null for no template
const std::string& Origin(TemplateId id);   // the file it came from, or a name for it
// True the first time a copy of the template is made.
bool FirstCopy(TemplateId id);
// A description with "template" becomes the template's description patched
// with the description's own keys. `chain` gets every template it is based
// on; a chain that comes back to one of its own, or is too long, is cut.
nlohmann::json Effective(const nlohmann::json& desc, std::vector<TemplateId>& chain, const PropsReport& report);
// The template's own description made effective once (as Effective does it
// from an empty chain) and kept until templates are added: every copy of a
// template based on another would merge the two again. `problems`: what
// making it effective found, for each report that should tell it.
struct Resolved {
  const nlohmann::json* desc;  // the effective description
  std::vector<TemplateId> chain;
  std::vector<std::string> problems;
};
const Resolved* ResolvedOf(TemplateId id);  // null for no template
// The parts its copies are made of, kept with its effective description.
class Prototype* PrototypeOf(TemplateId id);  // null for no template
}  // namespace TemplateTable

namespace Components {
struct Kind {
  Factory make;
  Copying copying;
};
// The registered behaviour of that name; null when unknown. Valid until the
// next Register.
const Kind* Find(const std::string& name);
// Moves on with every Register: a name may make another type now.
int generation();
}  // namespace Components

}  // namespace sv
