// Exception classes of the shell. Ordinary failures are std::runtime_error (or derived) and end
// the runtime through the unhandled-error path with their message; EAbort unwinds silently.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace velkor {

// A silent abort: unwinds without a message box.
class EAbort : public std::exception {
 public:
  const char* what() const noexcept override { return "Operation aborted"; }
};

// Raised inside a wait when the application is terminating (window closed, headless run over).
class EOrvaneDrawAbort : public EAbort {};

// A reset request (F12): unwinds whatever the game was doing back to the idle handler.
class EOrvaneDrawReset : public std::exception {
 public:
  const char* what() const noexcept override { return "Reset requested"; }
};

// A bad command line (an unknown option, a bad value, an unreadable input script): the only
// error that ends the runtime with exit status 2, without a message box.
class ECommandLineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A failed internal consistency check; the message names the unit.
class EAssertionFailed : public std::runtime_error {
 public:
  explicit EAssertionFailed(const std::string& unit)
      : std::runtime_error("Assertion failure (" + unit + ")") {}
  // With what was found wrong, for checks that guard against bad game data.
  EAssertionFailed(const std::string& unit, const std::string& detail)
      : std::runtime_error("Assertion failure (" + unit + "): " + detail) {}
};

}  // namespace velkor
