#include "platform/streaming/FormResource.h"

#include <map>

#include "platform/base/Exceptions.h"
#include "platform/streaming/ClassRegistry.h"
#include "platform/streaming/Reader.h"

namespace {
std::map<std::string, std::string_view>& Resources() {
  static std::map<std::string, std::string_view> resources;
  return resources;
}
}  // namespace

TFormResource::TFormResource(const char* className, std::string_view text) { Resources()[className] = text; }

std::optional<std::string_view> FindFormResource(const std::string& className) {
  auto it = Resources().find(className);
  if (it == Resources().end()) return std::nullopt;
  return it->second;
}

void ReadComponentRes(TComponent* Root) {
  const TClassInfo* info = ClassRegistry().ClassOf(*Root);
  std::string name = info != nullptr ? info->Name() : Root->ClassName();
  auto text = FindFormResource(name);
  if (!text) throw EReadError("no form definition is compiled in for " + name);
  ReadComponentFromText(Root, *text);
}
