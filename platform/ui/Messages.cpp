/*
 * Packs object pointers into message parameters and reads them back with dynamic_cast, so a reader
 * gets null, not a wrongly typed pointer, when the parameter holds another kind of object.
 */
#include "platform/ui/Messages.h"

#include "platform/ui/SpeedButton.h"

// Object parameters travel as TObject pointers, and come back through a checked cast.
namespace {
LPARAM ObjectParam(TObject* o) { return reinterpret_cast<LPARAM>(o); }
TObject* ParamObject(std::uintptr_t p) { return reinterpret_cast<TObject*>(p); }
}  // namespace

TMessage ControlChangeMessage(TControl* control, bool inserting) {
  // Insertion is stored as LParam 1 or 0; ControlChangeInserting tests it for non-zero.
  return {CM_CONTROLCHANGE, static_cast<WPARAM>(ObjectParam(control)), inserting ? 1 : 0, 0};
}

TControl* ControlChangeControl(const TMessage& m) { return dynamic_cast<TControl*>(ParamObject(m.WParam)); }

TMessage ButtonPressedMessage(int groupIndex, TSpeedButton* sender) {
  return {CM_BUTTONPRESSED, static_cast<WPARAM>(groupIndex), ObjectParam(sender), 0};
}

TSpeedButton* ButtonPressedSender(const TMessage& m) {
  return dynamic_cast<TSpeedButton*>(ParamObject(static_cast<std::uintptr_t>(m.LParam)));
}
