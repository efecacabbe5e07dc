/*
 * Lays JSON out recursively: a value that fits the line is written flat, while a longer array or
 * object is opened up with its children two spaces further in. Print makes that choice at each
 * level and hands long arrays of numbers to PrintNumbers, which packs them into rows. The text
 * grows in one string, which is then returned or written to a file.
 */
#include "kit/ReadableJson.h"

#include <fstream>
#include <stdexcept>

namespace velkor::kit {

namespace {

using json = nlohmann::ordered_json;

constexpr size_t kLineWidth = 100;

bool AllNumbers(const json& array) {
  for (const json& v : array)
    if (!v.is_number()) return false;
  return true;
}

std::string Flat(const json& v) {
  return v.dump(-1, ' ', false, json::error_handler_t::strict);
}

// Breaks the numbers into lines of `perRow` entries, or of what fits the line width.
void PrintNumbers(std::string& out, const json& array, const std::string& indent, size_t perRow) {
  out += "[";
  std::string line;
  size_t inRow = 0;
  for (size_t i = 0; i < array.size(); ++i) {
    std::string item = Flat(array[i]);
    // With perRow 20 a new row starts before entries 20, 40 and so on; with 0, once indent, row
    // and entry together pass the width.
    bool rowFull =
        perRow ? inRow == perRow : indent.size() + 2 + line.size() + item.size() > kLineWidth;
    if (i == 0 || rowFull) {
      if (i) out += line + ",";
      out += "\n" + indent + "  ";
      line.clear();
      inRow = 0;
    } else {
      line += ", ";
    }
    line += item;
    ++inRow;
  }
  out += line + "\n" + indent + "]";
}

void Print(std::string& out, const json& v, const std::string& indent, size_t perRow) {
  std::string flat = Flat(v);
  // A map layer short enough to fit also stays on one line, whatever its Width.
  if (!v.is_structured() || indent.size() + flat.size() <= kLineWidth) {
    out += flat;
    return;
  }
  std::string inner = indent + "  ";
  if (v.is_array()) {
    if (AllNumbers(v)) return PrintNumbers(out, v, indent, perRow);
    out += "[";
    for (size_t i = 0; i < v.size(); ++i) {
      out += (i ? ",\n" : "\n") + inner;
      Print(out, v[i], inner, 0);
    }
    out += "\n" + indent + "]";
    return;
  }
  out += "{";
  bool first = true;
  for (auto it = v.begin(); it != v.end(); ++it) {
    // The key is dumped as JSON too, so that quotes in it come out escaped.
    out += (first ? "\n" : ",\n") + inner + Flat(json(it.key())) + ": ";
    first = false;
    bool layer = it.key() == "LowerLayer" || it.key() == "UpperLayer";
    // Without an integer Width beside it, a layer gets 0 and is broken by line width.
    size_t row = layer && v.contains("Width") && v["Width"].is_number_integer()
                     ? v["Width"].get<size_t>()
                     : 0;
    Print(out, it.value(), inner, row);
  }
  out += "\n" + indent + "}";
}

}  // namespace

std::string ReadableJson(const json& value) {
  std::string out;
  Print(out, value, "", 0);
  return out;
}

void WriteReadableJson(const std::string& path, const json& value) {
  std::ofstream file(path, std::ios::binary);
  file << ReadableJson(value) << "\n";
  // Closing flushes the buffer, so a failed last write shows in the state tested next.
  file.close();
  if (!file) throw std::runtime_error("cannot write " + path);
}

}  // namespace velkor::kit
