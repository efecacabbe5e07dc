// Built-in scenes for checking the runtime headless (the --test-scene option).
#pragma once

#include <memory>
#include <string>

#include "shell/LS_Base.h"

namespace velkor {

// The scene of that name, or null when there is none.
std::unique_ptr<TLcfScene> MakeTestScene(const std::string& name);

}  // namespace velkor
