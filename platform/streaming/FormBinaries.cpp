#include "platform/streaming/FormBinaries.h"

namespace {
void Collect(TFormNode& node, std::vector<std::string*>& out) {
  for (TFormProperty& p : node.Properties)
    if (p.Value.Kind == TFormValue::fvBinary) out.push_back(&p.Value.Bytes);
  for (TFormNode& child : node.Children) Collect(child, out);
}
}  // namespace

std::vector<std::string*> FormBinaries(TFormNode& tree) {
  std::vector<std::string*> out;
  Collect(tree, out);
  return out;
}
