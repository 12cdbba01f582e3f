#pragma once
// Event properties: a bound callback with the sender first, plus the handler's name so that
// form data can write and read the binding.
#include <functional>
#include <string>
#include <utility>

class TObject;

template <class... Args>
class TEvent {
 public:
  TEvent() = default;
  TEvent(std::function<void(Args...)> fn, std::string handlerName = {})
      : fn_(std::move(fn)), name_(std::move(handlerName)) {}

  // Binds a member function of an object: TNotifyEvent::Bind(this, &TMainForm1::FormCreate).
  template <class C>
  static TEvent Bind(C* object, void (C::*method)(Args...), std::string handlerName = {}) {
    return TEvent([object, method](Args... args) { (object->*method)(args...); },
                  std::move(handlerName));
  }

  explicit operator bool() const { return static_cast<bool>(fn_); }
  void operator()(Args... args) const {
    if (fn_) fn_(args...);
  }
  const std::string& HandlerName() const { return name_; }

 private:
  std::function<void(Args...)> fn_;
  std::string name_;
};

using TNotifyEvent = TEvent<TObject*>;
