#pragma once
// TCustomForm and TForm: top-level windows with a frame the toolkit draws itself. Left, Top,
// Width and Height are the outer frame; the client area lies inside the border and below the
// caption bar. The caption bar holds the caption and a close button; pressing that button, or
// the desktop asking the window to close, calls Close.
//
// OnCreate runs once the whole constructor has finished: Application->CreateForm calls
// AfterConstruction, and code that makes a form with new calls it too. With OldCreateOrder
// it runs instead when the form's definition has been read (Loaded).
#include <memory>

#include "platform/ui/ControlScrollBar.h"
#include "platform/ui/CustomControl.h"

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TCloseEvent = TEvent<TObject*, TCloseAction&>;
using TCloseQueryEvent = TEvent<TObject*, bool&>;

class TCustomForm : public TCustomControl {
 public:
  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;

  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  // Keeps the client size: the outer frame grows or shrinks with the border.
  void SetBorderStyle(TFormBorderStyle Value);
  TFormStyle FormStyle() const { return FFormStyle; }
  void SetFormStyle(TFormStyle Value) { FFormStyle = Value; }
  TControlScrollBar* HorzScrollBar() const { return FHorzScrollBar.get(); }
  TControlScrollBar* VertScrollBar() const { return FVertScrollBar.get(); }
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int Value) { FPixelsPerInch = Value; }
  int TextHeight() const { return FTextHeight; }
  void SetTextHeight(int Value) { FTextHeight = Value; }
  bool OldCreateOrder() const { return FOldCreateOrder; }
  void SetOldCreateOrder(bool Value) { FOldCreateOrder = Value; }

  TRect ClientRect() const override;
  TPoint ClientOffset() const override;

  // Asks OnCloseQuery, then OnClose; the application's main form then ends Application->Run,
  // any other form hides (or, when OnClose says caFree, is deleted once the current message
  // has been handled).
  void Close();
  bool CloseQuery();
  // Deletes the form from the message loop, after the handler that asks has returned.
  void Release();

  // Whether the form is moving in on its own, as a slide into view. A form's window is entering
  // from its making until this says otherwise: the desktop then places it exactly where the form
  // says; after the entrance the desktop stacks it, below the message boxes that follow.
  void SetEntering(bool Value);

  // Runs OnCreate unless OldCreateOrder ran it already; exceptions from it are reported.
  virtual void AfterConstruction();

  TNotifyEvent OnCreate;
  TNotifyEvent OnPaint;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

  // The frame's width on each side and the caption bar's height for a border style.
  static int BorderWidthOf(TFormBorderStyle Style);
  static int CaptionHeightOf(TFormBorderStyle Style);
  // The close button in window coordinates (empty without a caption bar).
  TRect CloseButtonRect() const;

 protected:
  void Paint() override;
  void Loaded() override;
  void WndProc(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;
  void WMNCPaint(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  virtual void DoClose(TCloseAction& Action);

 private:
  void DoCreate();
  // Frame presses and releases (client coordinates outside the client area); true when
  // the message belonged to the frame.
  bool FrameMouse(TMessage& Message);
  void PaintFrame(TCanvas& Canvas);

  TFormBorderStyle FBorderStyle = bsSizeable;
  TFormStyle FFormStyle = fsNormal;
  std::unique_ptr<TControlScrollBar> FHorzScrollBar;
  std::unique_ptr<TControlScrollBar> FVertScrollBar;
  int FPixelsPerInch = 96;
  int FTextHeight = 12;
  bool FOldCreateOrder = false;
  bool FCreated = false;
  bool FClosePressed = false;
  bool FFrameHeld = false;  // a press on the frame holds the capture
};

class TForm : public TCustomForm {
 public:
  using TCustomForm::TCustomForm;
};
