/*
 * Walks a parsed tree depth-first, each node's properties before its children, collecting pointers
 * to every binary value's bytes.
 */
#include "platform/streaming/FormBinaries.h"

namespace {
void Collect(TFormNode& node, std::vector<TFormBytes*>& out) {
  for (TFormProperty& p : node.Properties)
    if (p.Value.Kind == TFormValue::fvBinary) out.push_back(&p.Value.Bytes);
  for (TFormNode& child : node.Children) Collect(child, out);
}
}  // namespace

std::vector<TFormBytes*> FormBinaries(TFormNode& tree) {
  std::vector<TFormBytes*> out;
  Collect(tree, out);
  return out;
}
