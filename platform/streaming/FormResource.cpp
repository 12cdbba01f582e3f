#include "platform/streaming/FormResource.h"

#include <map>

#include "platform/base/Exceptions.h"
#include "platform/streaming/ClassRegistry.h"
#include "platform/streaming/FormBinaries.h"
#include "platform/streaming/FormParser.h"
#include "platform/streaming/Reader.h"

namespace {
struct TCompiledForm {
  std::string_view Text;
  std::span<const std::string_view> Binaries;
};

std::map<std::string, TCompiledForm>& Resources() {
  static std::map<std::string, TCompiledForm> resources;
  return resources;
}
}  // namespace

TFormResource::TFormResource(const char* className, std::string_view text,
                             std::span<const std::string_view> binaries) {
  Resources()[className] = TCompiledForm{text, binaries};
}

std::optional<TFormNode> FindFormResource(const std::string& className) {
  auto it = Resources().find(className);
  if (it == Resources().end()) return std::nullopt;
  TFormNode tree = ParseFormText(it->second.Text);
  std::vector<TFormBytes*> blocks = FormBinaries(tree);
  // The generator wrote both from the same tree; a mismatch is a broken build.
  if (blocks.size() != it->second.Binaries.size())
    throw EReadError("the compiled-in form definition of " + className + " does not match its binary blocks");
  // The blocks are the program's static data: the tree and whatever is read from it refer to
  // them rather than copying them.
  for (std::size_t i = 0; i < blocks.size(); ++i) *blocks[i] = TFormBytes::Lasting(it->second.Binaries[i]);
  return tree;
}

void ReadComponentRes(TComponent* Root) {
  const TClassInfo* info = ClassRegistry().ClassOf(*Root);
  std::string name = info != nullptr ? info->Name() : Root->ClassName();
  std::optional<TFormNode> tree = FindFormResource(name);
  if (!tree) throw EReadError("no form definition is compiled in for " + name);
  TFormReader(*tree).ReadRootComponent(Root);
}
