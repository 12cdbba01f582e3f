#pragma once
// TMainForm1: the program's one window. Made from its window definition (the edition's
// caption and suit mask included), it chooses its entry edge by the clock, takes the picture
// named on the command line, slides in to the middle of the screen, saves what it shows
// beside the picture and ends. Given several pictures, it does so for each in turn and reports
// them all at the end.
#include <memory>
#include <string>

#include "app/Entrance.h"
#include "app/PictureRun.h"
#include "platform/ui/Form.h"

class TButton;
class TClearPanel;
class TCommandLine;
class TImage;
class TPanel;
class TPictureAhead;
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

  // The arguments joined, each followed by one blank; in a run of several pictures, the one in
  // hand followed by one blank.
  const std::string& SourcePath() const { return FSourcePath; }
  // Its extension, the final blank included.
  const std::string& SourceExt() const { return FSourceExt; }
  TEntrySide EntrySide() const { return FEntrySide; }

  // The command line the window reads; the process's own while null. Tests set their own.
  static const TCommandLine* CommandLine;

 private:
  // Where the picture in hand stands between ticks.
  enum class TStage {
    Unprepared,  // the window beyond its edge at the designed size, nothing drawn yet
    Sliding,     // squared, the picture drawn, on its way to the middle
  };

  const TCommandLine& Arguments() const;
  bool PictureLoaded() const;
  // Without arguments: the notice, and the information site if the user asks for it.
  void OfferInformation();
  // Checks that SourcePath names a picture the program reads and loads it into Image1; raises
  // what the user is to be told when it does not.
  void TakePicture();
  // Takes the run's next picture that loads, each that does not counted as failed.
  void TakeNextPicture();
  // One tick: the entrance prepared, one step toward the middle, and there the capture.
  void StepEntrance(TObject* Sender);
  // The first tick: the square client area, the picture drawn centred, the start position.
  void PrepareEntrance();
  // What the window shows, saved as a JPEG beside the picture; the size report to tell.
  std::string CaptureAndSave();
  void Report(const std::string& saved);
  // After a picture: the window goes back beyond its edge as at the start and the next
  // picture's entrance begins; with none left, the run ends.
  void StartNextPicture();
  void EndRun();

  std::string FSourcePath;
  std::string FSourceExt;
  TEntrySide FEntrySide = esLeft;
  TStage FStage = TStage::Unprepared;
  TPictureRun FRun;
  // In a run of several: the pictures after the one in hand, read meanwhile; ended with the run.
  std::unique_ptr<TPictureAhead> FAhead;
};

extern TMainForm1* MainForm1;

// Makes TMainForm1 and the classes of its definition known to form data (once).
void RegisterMainForm1();
