#pragma once
// Build-time includes: replaces every `include <class> "<path>"` value of a tree by a binary
// block holding the file's bytes. Relative paths are looked up in the search folders in
// order; absolute paths are taken as they are.
#include <string>
#include <vector>

#include "platform/streaming/FormTree.h"

// Returns the files read (for build dependencies). Raises EReadError naming the line when
// a file is not found or cannot be read.
std::vector<std::string> ResolveFormIncludes(TFormNode& root, const std::vector<std::string>& searchDirs);
