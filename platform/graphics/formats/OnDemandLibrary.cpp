/*
 * Opens a shared library with dlopen when constructed, keeping the loader's error text if that
 * fails; Function looks names up with dlsym and raises EInvalidGraphic, naming the format, when
 * the library or the name is missing.
 */
#include "platform/graphics/formats/OnDemandLibrary.h"

#include <dlfcn.h>

#include "platform/base/Exceptions.h"

namespace pipsnip::detail {

TOnDemandLibrary::TOnDemandLibrary(const char* soname, const char* format)
    : FHandle(::dlopen(soname, RTLD_NOW | RTLD_LOCAL)), FFormat(format) {
  if (FHandle == nullptr) {
    // dlerror is read at once, before another loader call can replace its text.
    const char* error = ::dlerror();
    FError = std::string(soname) + ": " + (error != nullptr ? error : "unknown error");
  }
}

void* TOnDemandLibrary::Function(const char* name) const {
  if (FHandle == nullptr)
    throw EInvalidGraphic(FFormat + " pictures need a library that cannot be loaded: " + FError);
  void* function = ::dlsym(FHandle, name);
  if (function == nullptr) throw EInvalidGraphic(FFormat + " pictures need " + name + ", which the library lacks");
  return function;
}

}  // namespace pipsnip::detail
