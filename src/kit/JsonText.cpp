/*
 * Returns a JSON value's text by running TJsonWriter over a string stream, Finish last.
 */
#include "kit/JsonText.h"

#include <sstream>

#include "data/JsonWriter.h"

namespace velkor::kit {

std::string JsonText(const nlohmann::ordered_json& value) {
  std::ostringstream out;
  TJsonWriter writer(out);
  writer.Value(value);
  writer.Finish();
  return std::move(out).str();
}

}  // namespace velkor::kit
