/*
 * Stores size limits clamped to at least 0 and reports each real change through OnChange.
 */
#include "platform/ui/SizeConstraints.h"

void TSizeConstraints::Change(int& field, int value) {
  if (value < 0) value = 0;
  if (value == field) return;
  field = value;
  OnChange(this);
}

// Another TSizeConstraints is copied field by field with a single OnChange; any other source goes
// to TPersistent::Assign.
void TSizeConstraints::Assign(const TPersistent* Source) {
  auto* source = dynamic_cast<const TSizeConstraints*>(Source);
  if (source == nullptr) {
    TPersistent::Assign(Source);
    return;
  }
  FMinWidth = source->FMinWidth;
  FMinHeight = source->FMinHeight;
  FMaxWidth = source->FMaxWidth;
  FMaxHeight = source->FMaxHeight;
  OnChange(this);
}
