#pragma once
// Files compiled into the program by name (pipsnip_embed_resource in
// cmake/PipsnipEmbed.cmake), such as the program's icon, MAINICON.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// One compiled-in file; the generated source holds a static instance. The bytes must live as
// long as the program; a later registration of the same name replaces an earlier one.
class TEmbeddedResource {
 public:
  TEmbeddedResource(const char* name, const std::uint8_t* data, std::size_t size);
};

std::optional<std::span<const std::uint8_t>> FindEmbeddedResource(std::string_view name);
