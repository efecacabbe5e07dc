#include "kit/JsonText.h"

#include <algorithm>
#include <stdexcept>

namespace velkor::kit {

namespace {

using json = nlohmann::ordered_json;

// Nesting depth of arrays; objects count as deep, so they are always spread over lines.
int ArrayDepth(const json& v) {
  if (v.is_object()) return 1000;
  if (!v.is_array()) return 0;
  int depth = 0;
  for (const json& e : v)
    depth = std::max(depth, ArrayDepth(e));
  return depth + 1;
}

std::string Scalar(const json& v) {
  try {
    return v.dump(-1, ' ', false, json::error_handler_t::strict);
  } catch (const json::exception& e) {
    throw std::runtime_error(std::string("text that is not UTF-8: ") + e.what());
  }
}

void Write(const json& v, int indent, std::string& out) {
  // A script line is an array two deep: [code, indent, "text", [arguments]].
  if (!v.is_structured() || v.empty() || ArrayDepth(v) <= 2) {
    out += Scalar(v);
    return;
  }
  std::string inner(static_cast<size_t>(indent + 2), ' ');
  bool object = v.is_object();
  out += object ? "{\n" : "[\n";
  bool first = true;
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (!first) out += ",\n";
    first = false;
    out += inner;
    if (object) out += Scalar(json(it.key())) + ": ";
    Write(it.value(), indent + 2, out);
  }
  out += '\n';
  out.append(static_cast<size_t>(indent), ' ');
  out += object ? '}' : ']';
}

}  // namespace

std::string JsonText(const json& value) {
  std::string out;
  Write(value, 0, out);
  out += '\n';
  return out;
}

}  // namespace velkor::kit
