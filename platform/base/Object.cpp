/*
 * Names each object's class from its run-time type and carries out two-way assignment. Assign
 * hands the work to the source's AssignTo. The default AssignTo sends the failure back through the
 * destination's AssignError, which raises EConvertError naming both classes, the source first.
 */
#include "platform/base/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/base/Exceptions.h"
#include "platform/base/ResourceStrings.h"
#include "platform/base/StringFunctions.h"

std::string TObject::ClassName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                              std::free);
  // When demangling fails, the raw name from typeid is used as it is.
  std::string result = status == 0 && name ? name.get() : mangled;
  // Drop a namespace qualification, so that names match the classic class names.
  auto colon = result.rfind("::");
  // For example "pipsnip::TBitmap" becomes "TBitmap".
  return colon == std::string::npos ? result : result.substr(colon + 2);
}

void TPersistent::Assign(const TPersistent* source) {
  if (source != nullptr) {
    source->AssignTo(this);
  } else {
    // A null source is reported as "nil" rather than dereferenced.
    AssignError(nullptr);
  }
}

void TPersistent::AssignTo(TPersistent* dest) const { dest->AssignError(this); }

void TPersistent::AssignError(const TPersistent* source) const {
  std::string sourceName = source != nullptr ? source->ClassName() : "nil";
  throw EConvertError(Format(SAssignError, {sourceName, ClassName()}));
}
