// Compares a headless run's screenshot with an expected picture in tests/e2e/expected; a
// differing one is kept beside the build for inspection.
#pragma once

#include <string>

namespace velkor::testing {

void ExpectPicture(const std::string& actual, const std::string& name);

}  // namespace velkor::testing
