#pragma once
// The one shape of every form-data error: the line, the property where there is one, and
// what is wrong.
#include <string>

#include "platform/base/Exceptions.h"

namespace pipsnip::detail {

[[noreturn]] inline void ThrowReadError(int line, const std::string& property, const std::string& message) {
  std::string text = "Form data line " + std::to_string(line);
  if (!property.empty()) text += ", property " + property;
  throw EReadError(text + ": " + message);
}

}  // namespace pipsnip::detail
