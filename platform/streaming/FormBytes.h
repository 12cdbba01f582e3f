#pragma once
// A binary block's bytes in a parsed tree. A definition read from text owns them; one compiled
// into the program refers to its static data, which outlive every tree, so that reading it
// copies nothing. Either kind compares and writes by its bytes alone.
#include <string>
#include <string_view>
#include <utility>
#include <variant>

class TFormBytes {
 public:
  TFormBytes() = default;
  // Implicit, so that owned bytes are assigned as a string is.
  TFormBytes(std::string bytes) : FBytes(std::move(bytes)) {}
  // Bytes that last as long as the process.
  static TFormBytes Lasting(std::string_view bytes) {
    TFormBytes out;
    out.FBytes = bytes;
    return out;
  }

  std::string_view View() const {
    if (const auto* lasting = std::get_if<std::string_view>(&FBytes)) return *lasting;
    return std::get<std::string>(FBytes);
  }
  bool IsLasting() const { return std::holds_alternative<std::string_view>(FBytes); }

  friend bool operator==(const TFormBytes& a, const TFormBytes& b) { return a.View() == b.View(); }
  friend bool operator==(const TFormBytes& a, std::string_view b) { return a.View() == b; }

 private:
  std::variant<std::string, std::string_view> FBytes;
};
