#pragma once
// Sets a Boolean field for the life of a scope and puts the previous value back, also when
// an exception passes.
namespace pipsnip::detail {

class TScopedFlag {
 public:
  explicit TScopedFlag(bool& flag) : FFlag(flag), FPrevious(flag) { FFlag = true; }
  ~TScopedFlag() { FFlag = FPrevious; }
  TScopedFlag(const TScopedFlag&) = delete;
  TScopedFlag& operator=(const TScopedFlag&) = delete;

 private:
  bool& FFlag;
  bool FPrevious;
};

}  // namespace pipsnip::detail
