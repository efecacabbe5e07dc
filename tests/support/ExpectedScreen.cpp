#include "support/ExpectedScreen.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempDir.h"

namespace velkor::testing {

void ExpectPicture(const std::string& actual, const std::string& name) {
  std::string expected = ReadText(std::string(VELKOR_SOURCE_DIR) + "/tests/e2e/expected/" + name);
  if (!expected.empty() && ReadText(actual) == expected) return;
  // Kept either way, so that a new expected picture can be looked at and taken.
  std::string keep = std::string(VELKOR_BINARY_DIR) + "/" + name + ".actual.png";
  std::filesystem::copy_file(actual, keep, std::filesystem::copy_options::overwrite_existing);
  if (expected.empty())
    ADD_FAILURE() << "there is no expected picture " << name << "; the screen is kept in " << keep;
  else
    ADD_FAILURE() << "the screen differs from " << name << "; it is kept in " << keep;
}

}  // namespace velkor::testing
