#pragma once
// TApplication: the one message loop and what it hands out, in this order of priority:
// posted messages, input from the backend, painting of damaged windows, timer ticks. It owns
// the backend, the posted queue, the timers, the windows and the pointer state. An exception
// that leaves anything the loop calls goes to HandleException, and the loop goes on.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/base/Event.h"
#include "platform/base/Exceptions.h"
#include "platform/ui/Component.h"
#include "platform/ui/HelpType.h"

class TCustomForm;
class TIcon;
class TMessageQueue;
class TTimerQueue;
class TWindowManager;
class TPointerRouter;

class TApplication : public TComponent {
 public:
  explicit TApplication(std::unique_ptr<TBackend> backend);
  ~TApplication() override;

  TBackend& Backend() const { return *FBackend; }
  TMessageQueue& MessageQueue() const { return *FQueue; }
  TTimerQueue& Timers() const { return *FTimers; }
  TWindowManager& WindowManager() const { return *FWindows; }
  TPointerRouter& Pointer() const { return *FPointer; }

  // Nothing to prepare here; kept for the classic start-up sequence.
  void Initialize() {}
  // The caption of ShowMessage boxes and of exception reports.
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& Value) { FTitle = Value; }

  // The icon of every top-level window. It starts as the program's compiled-in MAINICON when
  // the program has one (a malformed one raises EInvalidGraphic), and empty otherwise;
  // changing it changes the windows' icon.
  TIcon* Icon() const { return FIcon.get(); }
  void SetIcon(const TIcon* Value);

  // Makes a form of class T owned by the application. Reference points to the new form
  // before T's constructor body runs and is set back to null when construction raises. Then
  // OnCreate runs (its exceptions are reported, creation goes on), and the first form made
  // becomes MainForm and gets its window.
  template <class T>
  void CreateForm(T** Reference);
  TCustomForm* MainForm() const { return FMainForm; }
  // Shows the main form where it stands and runs the loop until Terminate (closing the main
  // form calls it). Returns at once without a main form.
  void Run();

  // Handles one piece of work; false when there was none.
  bool ProcessMessage();
  // Handles everything pending, without waiting.
  void ProcessMessages();
  // Handles one piece of work, waiting for input or the next tick when there is none.
  void HandleMessage();
  // Runs the loop until done() holds or the application is terminated; used by every
  // modal wait. Timers and posted messages keep running inside.
  void ModalLoop(const std::function<bool()>& done);
  void Terminate() { FTerminated = true; }
  bool Terminated() const { return FTerminated; }

  // Shows a message box and runs the loop until it is answered; returns the answer.
  int MessageBox(const TMessageBoxRequest& request);

  // Called inside a catch block: passes the exception being handled to OnException, or to
  // ShowException when no handler is bound. Anything that is no Exception is reported as
  // an Exception with its text (empty when it has none).
  virtual void HandleException(TObject* Sender);
  // The exception report: an error box captioned Title, with the message and a full stop
  // added when the message's last character sorts after ".".
  virtual void ShowException(const Exception& E);
  // True once an exception report was shown: a run that ends after one failed.
  bool ErrorReported() const { return FErrorReported; }
  // For a box of the program's own that tells of a failure: the run counts as failed too.
  void NoteErrorReported() { FErrorReported = true; }

  TEvent<TObject*, const Exception&> OnException;

  // Help requests (a control's ShowHelp, F1 over a control) go to OnHelp with the keyword or
  // the context number; the handler sets Handled when it answered. False when nobody did.
  bool HelpKeyword(const std::string& Keyword);
  bool HelpContext(int Context);
  TEvent<THelpType, const std::string&, int, bool&> OnHelp;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  // OnCreate and the main form, once a form from CreateForm is constructed.
  void FormCreated(TCustomForm* Form);
  // Runs fn, passing an exception that leaves it to HandleException.
  template <class F>
  void Guarded(F&& fn);
  bool DispatchPosted();
  bool DispatchInput();

  bool FErrorReported = false;
  std::unique_ptr<TBackend> FBackend;
  std::unique_ptr<TIcon> FIcon;  // outlives the windows, which show it
  std::unique_ptr<TMessageQueue> FQueue;
  std::unique_ptr<TTimerQueue> FTimers;
  std::unique_ptr<TWindowManager> FWindows;
  std::unique_ptr<TPointerRouter> FPointer;
  std::vector<TInputEvent> FInput;
  std::size_t FInputNext = 0;
  bool FTerminated = false;
  std::string FTitle;
  TCustomForm* FMainForm = nullptr;
};

template <class T>
void TApplication::CreateForm(T** Reference) {
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
  // The reference is set before the constructor runs, so the constructor can reach the form
  // through it.
  void* memory = ::operator new(sizeof(T));
  *Reference = static_cast<T*>(memory);
  T* form = nullptr;
  try {
    form = ::new (memory) T(this);
  } catch (...) {
    *Reference = nullptr;
    ::operator delete(memory);
    throw;
  }
  FormCreated(form);
}

extern TApplication* Application;

// The text of the exception report for E: its message, with a full stop added when the
// message's last character sorts after ".".
std::string ExceptionReportText(const Exception& E);

// Makes the application object (and Screen) for the life of a scope: each program's main
// and each test that needs windows holds one, on the backend it chose.
class TApplicationScope {
 public:
  explicit TApplicationScope(std::unique_ptr<TBackend> backend);
  ~TApplicationScope();
  TApplicationScope(const TApplicationScope&) = delete;
  TApplicationScope& operator=(const TApplicationScope&) = delete;

  TApplication* operator->() const { return Application; }
};
