// Exception classes. Every failure of the system is an exception carrying a
// Portuguese (or, for conversions, the platform's) message text.
#pragma once

#include <stdexcept>
#include <string>

namespace velmora {

// Base of every error the system raises; a plain "general exception".
class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  const std::string Message() const { return what(); }
};

// A text that does not convert to a number, date or time.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// An index outside a list (level lists, collections).
class EListError : public Exception {
 public:
  using Exception::Exception;
};

// A file that cannot be opened, read or written.
class EFileError : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace velmora
