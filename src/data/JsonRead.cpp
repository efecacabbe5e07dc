/*
 * Checks JSON values and builds the path of an error from the inside out. A check throws with an
 * empty path, and each WithinJson around it puts its own key in front as the exception passes.
 */
#include "data/JsonRead.h"

namespace velkor {

namespace {

// A key as a JSON pointer token.
std::string PointerToken(const std::string& key) {
  // One pass over the key, so the "~" of an escape is not escaped again: "a/b~" becomes "a~1b~0".
  std::string out;
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

std::string ErrorText(const std::string& path, const std::string& expected) {
  return path.empty() ? "expected " + expected : path + ": expected " + expected;
}

}  // namespace

// The base class is built first, so the message is made before the strings are moved away.
EJsonError::EJsonError(std::string path, std::string expected)
    : std::runtime_error(ErrorText(path, expected)),
      path_(std::move(path)),
      expected_(std::move(expected)) {}

void WithinJson(const std::string& key, const std::function<void()>& read) {
  std::string token = "/";
  token += PointerToken(key);
  // EJsonError is itself a runtime_error, so it must be caught first to keep its inner path: "/1"
  // inside "TreeOrder" becomes "/TreeOrder/1". The library's exceptions do not derive from
  // runtime_error and need their own handler.
  try {
    read();
  } catch (const EJsonError& e) {
    throw EJsonError(token + e.Path(), e.Expected());
  } catch (const nlohmann::ordered_json::exception& e) {
    throw EJsonError(token, std::string("a value of another kind (") + e.what() + ")");
  } catch (const std::runtime_error& e) {
    throw EJsonError(token, std::string("a valid value (") + e.what() + ")");
  }
}

int64_t JsonInteger(const nlohmann::ordered_json& value, int64_t lo, int64_t hi) {
  std::string range = lo == INT32_MIN && hi == INT32_MAX
                          ? std::string("32-bit range")
                          : std::to_string(lo) + ".." + std::to_string(hi);
  if (!value.is_number_integer()) throw EJsonError("", "an integer in " + range);
  // Larger unsigned values would wrap when read as int64_t: 18446744073709551615 would turn into
  // -1 and could pass the range check.
  if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
    throw EJsonError("", "an integer in " + range);
  int64_t n = value.get<int64_t>();
  if (n < lo || n > hi) throw EJsonError("", "an integer in " + range);
  return n;
}

// The reference points into `value` and lasts no longer than it.
const std::string& JsonString(const nlohmann::ordered_json& value) {
  if (!value.is_string()) throw EJsonError("", "a string");
  return value.get_ref<const std::string&>();
}

const nlohmann::ordered_json& JsonArray(const nlohmann::ordered_json& value, const char* what) {
  if (!value.is_array()) throw EJsonError("", std::string("an array of ") + what);
  return value;
}

const nlohmann::ordered_json& JsonObject(const nlohmann::ordered_json& value, const char* what) {
  if (!value.is_object()) throw EJsonError("", std::string("an object: ") + what);
  return value;
}

}  // namespace velkor
