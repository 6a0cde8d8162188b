// Errors raised by the NF-e component, its settings and the note collection.
#pragma once

#include "util/VelExceptions.h"

namespace velmora {

// An error of a fiscal-document component (settings, links between components).
class EVelDFeException : public Exception {
 public:
  using Exception::Exception;
};

// An error of the NF-e component, its note collection or the DANFE component.
class EVelNFeException : public EVelDFeException {
 public:
  using EVelDFeException::EVelDFeException;
};

}  // namespace velmora
