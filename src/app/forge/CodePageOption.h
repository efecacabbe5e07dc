// The --codepage option shared by the verbs that read a game.
#pragma once

#include <optional>

#include "app/forge/Verbs.h"

namespace velkor::forge {

// Takes "--codepage N" out of args into codePage. False, after saying why on standard error,
// when N is missing or names no supported code page (the verb then exits 2).
bool TakeCodePageOption(Args& args, std::optional<int>& codePage, const char* verb);

}  // namespace velkor::forge
