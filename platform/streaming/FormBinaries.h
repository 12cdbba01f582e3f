#pragma once
// The bytes of a tree's binary blocks, in reading order. A compiled-in definition keeps them
// beside its text rather than in base64 inside it, so that a start decodes nothing.
#include <vector>

#include "platform/streaming/FormTree.h"

std::vector<TFormBytes*> FormBinaries(TFormNode& tree);
