/*
 * Provides the global application object and its message loop. ProcessMessage does at most one
 * unit of work, in a fixed priority: a posted message, then one buffered input event, then pending
 * painting, then due timers. HandleMessage runs one unit and, when none was available, blocks in
 * the backend until input arrives or the next timer is due. Guarded catches exceptions from
 * handlers and passes them to HandleException, which reports through OnException or an error
 * message box. TApplicationScope creates the Application and Screen globals, allows only one pair
 * at a time, and deletes them again.
 */
#include "platform/ui/Application.h"

#include <algorithm>
#include <chrono>

#include "platform/base/EmbeddedResource.h"
#include "platform/graphics/Icon.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Mouse.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TimerQueue.h"
#include "platform/ui/WinControl.h"
#include "platform/ui/WindowManager.h"

TApplication* Application = nullptr;

TApplication::TApplication(std::unique_ptr<TBackend> backend)
    : TComponent(nullptr),
      FBackend(std::move(backend)),
      FIcon(std::make_unique<TIcon>()),
      FQueue(std::make_unique<TMessageQueue>()),
      FTimers(std::make_unique<TTimerQueue>([backend = FBackend.get()] { return backend->Now(); })),
      FWindows(std::make_unique<TWindowManager>(*FBackend)),
      FPointer(std::make_unique<TPointerRouter>(*FBackend, *FWindows)) {
  // MAINICON is optional. The OnChange hook keeps the window icon in step with later SetIcon
  // calls.
  if (auto icon = FindEmbeddedResource("MAINICON")) FIcon->LoadFromMemory(icon->data(), icon->size());
  FWindows->SetIcon(FIcon.get());
  FIcon->OnChange = TNotifyEvent([this](TObject*) { FWindows->SetIcon(FIcon.get()); });
}

void TApplication::SetIcon(const TIcon* Value) { FIcon->Assign(Value); }

TApplication::~TApplication() {
  Destroying();
  // The forms and everything else we own go while the loop's parts still exist.
  DestroyComponents();
}

template <class F>
void TApplication::Guarded(F&& fn) {
  try {
    fn();
  } catch (...) {
    HandleException(this);
  }
}

bool TApplication::DispatchPosted() {
  if (FQueue->Empty()) return false;
  TMsg m = FQueue->Pop();
  // Messages without a window are addressed to the application. Only WM_QUIT acts, but any such
  // message counts as work done.
  if (m.hwnd == 0) {
    if (m.message == WM_QUIT) Terminate();
    return true;
  }
  // A window that is gone takes its messages with it.
  if (TWinControl* control = FindControl(m.hwnd))
    Guarded([&] { control->Perform(m.message, m.wParam, m.lParam); });
  return true;
}

bool TApplication::DispatchInput() {
  // Input is buffered. The backend is polled, without waiting, only once every buffered event has
  // been handled.
  if (FInputNext >= FInput.size()) {
    FInput.clear();
    FInputNext = 0;
    FBackend->PumpEvents(std::chrono::milliseconds(0), FInput);
  }
  if (FInputNext >= FInput.size()) return false;
  TInputEvent event = FInput[FInputNext++];
  Guarded([&] { FPointer->HandleInput(event); });
  return true;
}

bool TApplication::ProcessMessage() {
  if (DispatchPosted()) return true;
  if (DispatchInput()) return true;
  bool done = false;
  // Painting runs before timers, and each step runs only when everything earlier was idle.
  Guarded([&] { done = FWindows->PaintPending(); });
  if (done) return true;
  Guarded([&] { done = FTimers->FireDue(FTimers->Now()); });
  return done;
}

void TApplication::ProcessMessages() {
  while (ProcessMessage()) {
  }
}

void TApplication::HandleMessage() {
  if (ProcessMessage() || FTerminated) return;
  auto wait = TBackend::kWaitForever;
  if (auto due = FTimers->NextDue()) {
    // Rounding up avoids waking early: a timer due in 2.3 ms gives a 3 ms wait, and an overdue one
    // gives 0.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(*due - FTimers->Now());
    wait = std::max(left, std::chrono::milliseconds(0));
  }
  // Reaching this point means the input buffer was just drained, so newly pumped events start at
  // index 0.
  FBackend->PumpEvents(wait, FInput);
}

void TApplication::ModalLoop(const std::function<bool()>& done) {
  while (!done() && !FTerminated) HandleMessage();
}

int TApplication::MessageBox(const TMessageBoxRequest& request) {
  const TMessageBoxId id = FBackend->BeginMessageBox(request);
  std::optional<int> answer;
  auto answered = [&] {
    answer = FBackend->MessageBoxResult(id);
    return answer.has_value();
  };
  // The backend wakes the loop when the box is answered, so the loop just waits.
  try {
    // The box is closed on both exit paths before MessageBox returns or rethrows.
    ModalLoop(answered);
  } catch (...) {
    FBackend->EndMessageBox(id);
    throw;
  }
  FBackend->EndMessageBox(id);
  // Without an answer, as when the loop ends by termination, the result is the escape button's
  // result, or 0 when there are no buttons.
  if (answer) return *answer;
  if (request.Buttons.empty()) return 0;
  return request.Buttons[static_cast<std::size_t>(EscapeButtonIndex(request))].Result;
}

bool TApplication::HelpKeyword(const std::string& Keyword) {
  bool handled = false;
  OnHelp(htKeyword, Keyword, 0, handled);
  return handled;
}

bool TApplication::HelpContext(int Context) {
  bool handled = false;
  OnHelp(htContext, std::string(), Context, handled);
  return handled;
}

void TApplication::HandleException(TObject* Sender) {
  auto report = [&](const Exception& e) {
    if (OnException)
      OnException(Sender, e);
    else
      ShowException(e);
  };
  std::exception_ptr current = std::current_exception();
  if (!current) return;
  // Only meaningful inside a catch block; elsewhere current is null and nothing is reported.
  // Foreign exception types are wrapped so that OnException always receives an Exception.
  try {
    std::rethrow_exception(current);
  } catch (const Exception& e) {
    report(e);
  } catch (const std::exception& e) {
    report(Exception(e.what()));
  } catch (...) {
    report(Exception());
  }
}

std::string ExceptionReportText(const Exception& E) {
  // For example, "Failed" becomes "Failed." while "Done." and "(42)" stay unchanged, since '.',
  // ')' and '!' do not sort after '.'.
  std::string text = E.Message();
  // By byte: the last byte of a multibyte character sorts after "." as well.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

void TApplication::ShowException(const Exception& E) {
  FErrorReported = true;
  TMessageBoxRequest request;
  request.Caption = FTitle;
  request.Text = ExceptionReportText(E);
  request.Icon = mbiError;
  request.Buttons = {{"OK", 1}};
  MessageBox(request);
}

void TApplication::FormCreated(TCustomForm* Form) {
  // The first form created becomes the main form and gets its window handle at once.
  Form->AfterConstruction();
  if (FMainForm == nullptr) {
    Form->HandleNeeded();
    FMainForm = Form;
  }
}

void TApplication::Run() {
  // Without a main form, Run returns immediately. Otherwise it loops until Terminate.
  if (FMainForm == nullptr) return;
  FMainForm->Show();
  while (!FTerminated) HandleMessage();
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // Clears the main-form pointer when that form goes away, so Run and FormCreated never use a
  // freed form.
  if (Operation == opRemove && AComponent == FMainForm) FMainForm = nullptr;
}

TApplicationScope::TApplicationScope(std::unique_ptr<TBackend> backend) {
  if (Application != nullptr) throw EInvalidOperation("An application object exists already");
  if (!backend) throw EInvalidOperation("An application object needs a backend");
  Application = new TApplication(std::move(backend));
  Screen = new TScreen(nullptr);
}

TApplicationScope::~TApplicationScope() {
  // Screen is deleted before Application, the reverse of creation order.
  delete Screen;
  Screen = nullptr;
  delete Application;
  Application = nullptr;
}
