#pragma once
// Writes a component and the components it owns as form data: each component under its
// parent (non-visual ones under the root) in creation order, and each stored property whose
// value differs from its streaming default (always-stored ones every time) in declaration
// order. Reading the result back gives an equal tree.
#include <string>

#include "platform/streaming/FormTree.h"
#include "platform/ui/Component.h"

TFormNode WriteComponentTree(TComponent* Root);
std::string WriteComponentToText(TComponent* Root);
