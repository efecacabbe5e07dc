// Errors raised while reading image files and loading them into sheets. EInvalidGraphic is the
// "invalid graphic" kind (bad or unsupported image data); EImageError covers everything else
// (a file that cannot be opened, an inflater failure).
#pragma once

#include <stdexcept>
#include <string>

namespace velkor {

class EImageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class EInvalidGraphic : public EImageError {
 public:
  using EImageError::EImageError;
};

}  // namespace velkor
