// JSON text written as it is made, laid out for people to read and edit: objects one member a
// line, arrays of numbers and short nested arrays (a map layer, a script line) on one line.
// Whole data files are written through it, so a description never has to be held as one
// document in memory.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace velkor {

class TJsonWriter {
 public:
  explicit TJsonWriter(std::ostream& out) : out_(out) {}

  // A container is spread one member a line unless it is an array opened with oneLine, or
  // it stays empty. Everything inside a one-line array is written on that line.
  void BeginObject();
  void EndObject() { End(); }
  void BeginArray(bool oneLine);
  void EndArray() { End(); }
  // The key of the next member of the open object.
  void Key(const std::string& key);

  void Int(int64_t value);
  // Strings must be valid UTF-8 (std::runtime_error otherwise).
  void String(const std::string& value);
  // A whole value: on one line when it is no object and an array at most two deep (numbers,
  // or arrays of numbers and strings), else spread.
  void Value(const nlohmann::ordered_json& value);
  // Ends the text with a newline; the value written must be complete.
  void Finish();

 private:
  struct Level {
    bool object;
    bool oneLine;
    int members;
  };
  // Called before every value and key: the separator and indentation it needs.
  void BeforeMember();
  void BeforeValue();
  void End();
  void Raw(const std::string& text) { out_ << text; }

  std::ostream& out_;
  std::vector<Level> levels_;
  bool afterKey_ = false;
};

}  // namespace velkor
