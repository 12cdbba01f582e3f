#pragma once
// The clXxx names of colours, as form data writes them.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/graphics/Color.h"

// The name of a colour that has one (clWhite, clBtnFace), or null.
const char* ColorToIdent(TColor color);
// The colour of a name in any letter case, or nullopt.
std::optional<TColor> IdentToColor(const std::string& name);
