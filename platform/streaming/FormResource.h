#pragma once
// Form definitions compiled into the program (see pipsnip_embed_form in
// cmake/PipsnipEmbed.cmake), found by the class name of their root component.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/streaming/FormTree.h"
#include "platform/ui/Component.h"

// One compiled-in definition; the generated source holds a static instance. The text's binary
// blocks are empty; their bytes are binaries, in reading order (FormBinaries).
class TFormResource {
 public:
  TFormResource(const char* className, std::string_view text, std::span<const std::string_view> binaries = {});
};

// The compiled-in definition of className, parsed; its binary blocks refer to the program's
// static bytes. Raises EReadError when it does not parse.
std::optional<TFormNode> FindFormResource(const std::string& className);

// Reads the definition compiled in for Root's class into Root (a form calls this first in
// its constructor). Raises EReadError when there is none or it does not read.
void ReadComponentRes(TComponent* Root);
