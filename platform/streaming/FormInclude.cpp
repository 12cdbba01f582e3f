/*
 * Replaces each include value in a parsed tree by a binary block holding the named file's bytes.
 * An absolute path is tried as it is; a relative one is tried under each search folder in turn.
 * Returns the list of files read, in reading order.
 */
#include "platform/streaming/FormInclude.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/streaming/FormError.h"

namespace {

// Depth-first, each node's properties before its children; every file opened is appended to used
// in that order.
void Resolve(TFormNode& node, const std::vector<std::string>& dirs, std::vector<std::string>& used) {
  for (TFormProperty& p : node.Properties) {
    if (p.Value.Kind != TFormValue::fvInclude) continue;
    // The parser keeps an include's path as its only item, while Text keeps the class name, which
    // survives the rewrite to a binary value.
    const std::filesystem::path path(p.Value.Items.front());
    std::vector<std::filesystem::path> candidates;
    if (path.is_absolute()) {
      candidates.push_back(path);
    } else {
      // With no search folders a relative path has no candidates and ends in the not-found error
      // below.
      for (const std::string& d : dirs) candidates.push_back(std::filesystem::path(d) / path);
    }
    bool found = false;
    for (const auto& candidate : candidates) {
      std::error_code ec;
      // An error while checking (a missing folder, say) counts as not found, and the next
      // candidate is tried.
      if (!std::filesystem::is_regular_file(candidate, ec)) continue;
      std::ifstream in(candidate, std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (in.bad()) pipsnip::detail::ThrowReadError(p.Line, p.Name, "cannot read " + candidate.string());
      // The first regular file found wins; its bytes become an owned binary block, and the path is
      // dropped from Items.
      p.Value.Kind = TFormValue::fvBinary;
      p.Value.Bytes = std::move(bytes);
      p.Value.Items.clear();
      used.push_back(candidate.string());
      found = true;
      break;
    }
    if (!found) pipsnip::detail::ThrowReadError(p.Line, p.Name, "included file " + path.string() + " not found");
  }
  for (TFormNode& child : node.Children) Resolve(child, dirs, used);
}

}  // namespace

std::vector<std::string> ResolveFormIncludes(TFormNode& root, const std::vector<std::string>& searchDirs) {
  std::vector<std::string> used;
  Resolve(root, searchDirs, used);
  return used;
}
