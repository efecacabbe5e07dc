// Screenshots of headless runs compared with the expected pictures in tests/e2e/expected.
#pragma once

#include <string>

namespace velkor::testing {

// The screenshot must be the expected picture; a differing one is kept in the build folder
// for inspection, named after the expected one.
void ExpectPicture(const std::string& actual, const std::string& name);

}  // namespace velkor::testing
