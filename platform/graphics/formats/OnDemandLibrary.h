#pragma once
// A shared library opened on the first call into it. Format libraries set themselves up when
// loaded (tables, decoders, libraries of their own), which a run without such a picture should
// not pay for. Never closed: decoded pictures may hold its memory until the program ends.
#include <string>

namespace pipsnip::detail {

class TOnDemandLibrary {
 public:
  // soname: the file name the loader looks for; format: named in the error a picture gets.
  TOnDemandLibrary(const char* soname, const char* format);
  TOnDemandLibrary(const TOnDemandLibrary&) = delete;
  TOnDemandLibrary& operator=(const TOnDemandLibrary&) = delete;

  // The function of that name; raises EInvalidGraphic when the library or the function is
  // missing.
  void* Function(const char* name) const;

 private:
  void* FHandle;
  std::string FFormat;
  std::string FError;
};

}  // namespace pipsnip::detail

// Defines accessor(), the library of that file name, opened on its first use.
#define PIPSNIP_ON_DEMAND_LIBRARY(accessor, soname, format)                      \
  namespace {                                                                  \
  const pipsnip::detail::TOnDemandLibrary& accessor() {                         \
    static const pipsnip::detail::TOnDemandLibrary library(soname, format);    \
    return library;                                                            \
  }                                                                            \
  }

// Defines a function of the library's header that forwards to the library's own, looked up on
// the first call. The declaration comes from that header, so a signature that drifts from it
// does not compile. library: an expression giving the TOnDemandLibrary.
#define PIPSNIP_FORWARD(library, result, name, params, args)                                          \
  result name params {                                                                                \
    static auto* const function = reinterpret_cast<decltype(::name)*>((library).Function(#name)); \
    return function args;                                                                             \
  }
