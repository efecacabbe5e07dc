/*
 * Streams JSON text straight to an output, keeping only a stack of open containers with their
 * kind, layout and member count. Keys and values first pass through BeforeMember or BeforeValue,
 * which write the separator and indentation due, and then add their own text. Value walks a
 * finished tree and feeds it back through the same calls, so both routes share one layout.
 */
#include "data/JsonWriter.h"

#include <algorithm>
#include <stdexcept>

namespace velkor {

using json = nlohmann::ordered_json;

namespace {

// Nesting depth of arrays; objects count as deep, so they are always spread over lines.
int ArrayDepth(const json& v) {
  if (v.is_object()) return 1000;
  if (!v.is_array()) return 0;
  // An empty array counts 1, [[1],[2,3]] counts 2, and an object anywhere inside lifts the result
  // above 1000.
  int depth = 0;
  for (const json& e : v)
    depth = std::max(depth, ArrayDepth(e));
  return depth + 1;
}

std::string Compact(const json& v) {
  try {
    // The strict handler makes dump throw on invalid UTF-8 instead of replacing or dropping bytes.
    return v.dump(-1, ' ', false, json::error_handler_t::strict);
  } catch (const json::exception& e) {
    throw std::runtime_error(std::string("text that is not UTF-8: ") + e.what());
  }
}

}  // namespace

void TJsonWriter::BeforeMember() {
  if (levels_.empty()) return;
  Level& level = levels_.back();
  if (level.oneLine) {
    if (level.members) Raw(",");
  } else {
    // A spread container opens its line only when its first member comes, so an empty one
    // is written "{}" or "[]".
    if (!level.members) Raw(level.object ? "{" : "[");
    Raw(level.members ? ",\n" : "\n");
    Raw(std::string(levels_.size() * 2, ' '));
  }
  ++level.members;
}

// After a key the separator is already written and the member counted by Key, so only the flag is
// dropped.
void TJsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  BeforeMember();
}

void TJsonWriter::Key(const std::string& key) {
  BeforeMember();
  Raw(Compact(json(key)));
  Raw(levels_.back().oneLine ? ":" : ": ");
  afterKey_ = true;
}

void TJsonWriter::BeginObject() {
  BeforeValue();
  bool inLine = !levels_.empty() && levels_.back().oneLine;
  // A one-line object needs its brace now, because the one-line branch of BeforeMember adds only
  // commas.
  if (inLine) Raw("{");
  levels_.push_back({true, inLine, 0});
}

void TJsonWriter::BeginArray(bool oneLine) {
  BeforeValue();
  bool inLine = oneLine || (!levels_.empty() && levels_.back().oneLine);
  if (inLine) Raw("[");
  levels_.push_back({false, inLine, 0});
}

void TJsonWriter::End() {
  Level level = levels_.back();
  levels_.pop_back();
  const char* close = level.object ? "}" : "]";
  if (level.oneLine)
    Raw(close);
  else if (!level.members)
    Raw(level.object ? "{}" : "[]");
  else {
    // Appended piece by piece: the one-expression form trips a false -Wrestrict in g++ 12.
    std::string line(1, '\n');
    // The level is already popped, so the bracket lines up with the parent's members: closing the
    // second of two levels indents by 2.
    line.append(levels_.size() * 2, ' ');
    line += close;
    Raw(line);
  }
}

void TJsonWriter::Int(int64_t value) {
  BeforeValue();
  Raw(std::to_string(value));
}

void TJsonWriter::String(const std::string& value) {
  BeforeValue();
  Raw(Compact(json(value)));
}

void TJsonWriter::Value(const json& v) {
  bool inLine = !levels_.empty() && levels_.back().oneLine;
  // [[1,2],[3]] has depth 2 and stays on one line, while [[[1]]] is spread.
  if (!v.is_structured() || v.empty() || inLine || ArrayDepth(v) <= 2) {
    BeforeValue();
    Raw(Compact(v));
    return;
  }
  if (v.is_object()) {
    BeginObject();
    for (auto it = v.begin(); it != v.end(); ++it) {
      Key(it.key());
      Value(it.value());
    }
    EndObject();
  } else {
    BeginArray(false);
    for (const json& e : v)
      Value(e);
    EndArray();
  }
}

void TJsonWriter::Finish() {
  Raw("\n");
}

}  // namespace velkor
