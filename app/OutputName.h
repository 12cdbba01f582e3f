#pragma once
// Where the composite is saved: beside the source picture, under the edition's prefix
// followed by the source's name with its extension changed to ".jpg".
#include <functional>
#include <string>
#include <string_view>

namespace pipsnip::detail {

// sourcePath as the program holds it (the arguments joined, each followed by a blank): the
// blank belongs to the extension that is replaced, or stays before ".jpg" when there is none.
std::string OutputFileName(std::string_view sourcePath, std::string_view prefix);

// fileName when taken says it is free, else the first of "name (2).ext", "name (3).ext"...
// that is: the numbering file managers give a copy.
std::string FirstFreeName(std::string_view fileName, const std::function<bool(const std::string&)>& taken);

}  // namespace pipsnip::detail
