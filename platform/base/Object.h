#pragma once
// The root of the class tree and the assignable base class.
#include <string>

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  // The class's own name, as form data and error texts use it ("TBitmap").
  virtual std::string ClassName() const;

  template <class T>
  bool InheritsFrom() const {
    return dynamic_cast<const T*>(this) != nullptr;
  }
};

// Copies state between objects of related classes. Assign asks the source to copy itself
// into this object; when neither side knows the other, EConvertError is raised.
class TPersistent : public TObject {
 public:
  virtual void Assign(const TPersistent* source);

 protected:
  virtual void AssignTo(TPersistent* dest) const;
  [[noreturn]] void AssignError(const TPersistent* source) const;
};
