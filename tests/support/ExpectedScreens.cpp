/*
 * Compares a screenshot byte for byte with its stored picture and, on a difference, copies it to
 * the build folder and records a test failure.
 */
#include "support/ExpectedScreens.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempDir.h"

namespace velkor::testing {

void ExpectPicture(const std::string& actual, const std::string& name) {
  std::string expected = ReadText(std::string(VELKOR_SOURCE_DIR) + "/tests/e2e/expected/" + name);
  // This assertion returns from the function at once, so nothing is copied when the expected text
  // is empty.
  ASSERT_FALSE(expected.empty()) << name;
  if (ReadText(actual) == expected) return;
  std::string keep = std::string(VELKOR_BINARY_DIR) + "/" + name + ".actual.png";
  std::filesystem::copy_file(actual, keep, std::filesystem::copy_options::overwrite_existing);
  ADD_FAILURE() << "the screen differs from " << name << "; it is kept in " << keep;
}

}  // namespace velkor::testing
