#pragma once
// Questions about the files on disk.
#include <string_view>

// True when fileName, without its trailing blanks, names an existing file that is not a
// directory (links are followed).
bool FileExists(std::string_view fileName);
