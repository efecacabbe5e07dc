// Checked reading of JSON descriptions: every error says where in the JSON it is (a JSON
// pointer such as /items/3/Price) and what was expected there.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace velkor {

class EJsonError : public std::runtime_error {
 public:
  // `path` is a JSON pointer ("" for the value itself); `expected` says what should be there.
  EJsonError(std::string path, std::string expected);
  const std::string& Path() const { return path_; }
  const std::string& Expected() const { return expected_; }

 private:
  std::string path_;
  std::string expected_;
};

// Runs `read` on the value under `key` (an object key or an array index). An error inside it,
// of this class or any other std::runtime_error or JSON exception, comes out with the key in
// front of its path.
void WithinJson(const std::string& key, const std::function<void()>& read);
inline void WithinJson(size_t index, const std::function<void()>& read) {
  WithinJson(std::to_string(index), read);
}

// The value as an integer in lo..hi, else an EJsonError for the value itself.
int64_t JsonInteger(const nlohmann::ordered_json& value, int64_t lo, int64_t hi);
inline int32_t JsonInt32(const nlohmann::ordered_json& value) {
  return static_cast<int32_t>(JsonInteger(value, INT32_MIN, INT32_MAX));
}
const std::string& JsonString(const nlohmann::ordered_json& value);
// Fails unless the value is an array (an object); `what` names what it holds, for the message.
const nlohmann::ordered_json& JsonArray(const nlohmann::ordered_json& value, const char* what);
const nlohmann::ordered_json& JsonObject(const nlohmann::ordered_json& value, const char* what);

}  // namespace velkor
