# cmake -DNAME=<resource name> -DINPUT=<file> -DOUTPUT=<source.cpp> -P EmbedResource.cmake
# Writes a C++ source that registers the file's bytes as the compiled-in resource NAME.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
if(digits EQUAL 0)
  message(FATAL_ERROR "${INPUT} is empty")
endif()
# Sixteen bytes a line.
set(bytes "")
foreach(at RANGE 0 ${digits} 32)
  string(SUBSTRING "${hex}" ${at} 32 line)
  if(NOT line STREQUAL "")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," line "${line}")
    string(APPEND bytes "  ${line}\n")
  endif()
endforeach()
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${INPUT} by cmake/EmbedResource.cmake; do not edit.
#include \"platform/base/EmbeddedResource.h\"

namespace {
const std::uint8_t kBytes[] = {
${bytes}};
const TEmbeddedResource kResource(\"${NAME}\", kBytes, sizeof kBytes);
}  // namespace
")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
