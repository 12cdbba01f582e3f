#pragma once
// Turns a TFormNode tree into form-data text that ParseFormText reads back unchanged.
#include <string>

#include "platform/streaming/FormTree.h"

std::string FormTreeToText(const TFormNode& root);
// A string as a quoted literal with the escapes the parser reads.
std::string QuoteFormString(const std::string& s);
