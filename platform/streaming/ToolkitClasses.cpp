// Registers the toolkit's classes with the published properties that window definitions use.
#include "platform/streaming/ClassRegistry.h"

namespace pipsnip::detail {

void RegisterToolkitClasses(TClassRegistry& registry) {
  registry.Register<TComponent>("TComponent")
      .Integer("Tag", [](const TComponent& c) { return c.Tag(); }, [](TComponent& c, std::intptr_t v) { c.SetTag(v); }, 0)
      .Range(INT32_MIN, INT32_MAX);
}

}  // namespace pipsnip::detail
