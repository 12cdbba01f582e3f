#pragma once
// TMainForm1: the program's one window. Made from its window definition (the edition's
// caption and suit mask included), it chooses its entry edge by the clock, takes the picture
// named on the command line, slides in to the middle of the screen, saves what it shows
// beside the picture and ends.
#include <string>

#include "app/Entrance.h"
#include "platform/ui/Form.h"

class TButton;
class TClearPanel;
class TCommandLine;
class TImage;
class TPanel;
class TTimer;

class TMainForm1 : public TForm {
 public:
  explicit TMainForm1(TComponent* Owner);
  ~TMainForm1() override;

  // Published components, filled from the window definition.
  TClearPanel* ClearPanel1 = nullptr;
  TImage* Image2 = nullptr;
  TPanel* Panel1 = nullptr;
  TImage* Image1 = nullptr;
  TTimer* Timer1 = nullptr;
  TButton* Button1 = nullptr;
  TImage* Image3 = nullptr;

  // Published handlers, bound by name in the window definition.
  void Button1Click(TObject* Sender);
  void FormCreate(TObject* Sender);
  void Timer1Timer(TObject* Sender);

  // The arguments joined, each followed by one blank.
  const std::string& SourcePath() const { return FSourcePath; }
  // Its extension, the final blank included.
  const std::string& SourceExt() const { return FSourceExt; }
  TEntrySide EntrySide() const { return FEntrySide; }

  // The command line the window reads; the process's own while null. Tests set their own.
  static const TCommandLine* CommandLine;

 private:
  const TCommandLine& Arguments() const;
  bool PictureLoaded() const;
  // The first tick: the square client area, the picture drawn centred, the start position.
  void PrepareEntrance();

  std::string FSourcePath;
  std::string FSourceExt;
  TEntrySide FEntrySide = esLeft;
};

extern TMainForm1* MainForm1;

// Makes TMainForm1 and the classes of its definition known to form data (once).
void RegisterMainForm1();
