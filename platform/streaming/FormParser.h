#pragma once
// Parses form-data text (the format is described in platform/streaming/README.md) into a
// TFormNode tree. Syntax errors raise EReadError naming the line.
#include <string_view>

#include "platform/streaming/FormTree.h"

TFormNode ParseFormText(std::string_view text);
