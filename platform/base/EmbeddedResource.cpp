/*
 * Keeps a map from names to bytes that static TEmbeddedResource instances fill during start-up and
 * FindEmbeddedResource searches. The spans only point at the registered data.
 */
#include "platform/base/EmbeddedResource.h"

#include <map>
#include <string>

namespace {
// Made on first use, since registrations run during static initialisation.
std::map<std::string, std::span<const std::uint8_t>, std::less<>>& Registry() {
  static std::map<std::string, std::span<const std::uint8_t>, std::less<>> registry;
  return registry;
}
}  // namespace

TEmbeddedResource::TEmbeddedResource(const char* name, const std::uint8_t* data, std::size_t size) {
  Registry()[name] = std::span<const std::uint8_t>(data, size);
}

std::optional<std::span<const std::uint8_t>> FindEmbeddedResource(std::string_view name) {
  const auto& registry = Registry();
  // std::less<> lets the string_view be looked up without building a std::string.
  auto it = registry.find(name);
  if (it == registry.end()) return std::nullopt;
  return it->second;
}
