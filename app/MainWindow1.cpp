#include "app/MainWindow1.h"

#include <sys/stat.h>

#include <memory>

#include "app/AcceptedFormats.h"
#include "app/Edition.h"
#include "app/EntranceMinute.h"
#include "app/FileReplace.h"
#include "app/InformationAddress.h"
#include "app/PictureAhead.h"
#include "app/ProgramTexts.h"
#include "controls/ClearCtrlClasses.h"
#include "controls/ClearPanel.h"
#include "platform/base/CommandLine.h"
#include "platform/base/Exceptions.h"
#include "platform/base/FileNames.h"
#include "platform/base/FileSystem.h"
#include "platform/base/StringFunctions.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/formats/JPEGImage.h"
#include "platform/graphics/formats/Picture.h"
#include "platform/graphics/formats/SourceImage.h"
#include "platform/streaming/ClassRegistry.h"
#include "platform/streaming/FormResource.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Timer.h"

TMainForm1* MainForm1 = nullptr;
const TCommandLine* TMainForm1::CommandLine = nullptr;

using namespace pipsnip::detail;

namespace {
constexpr int kSaveQuality = 80;

TSize ScreenSize() { return {Screen->Width(), Screen->Height()}; }

// Only a regular file is taken as a picture: opening a FIFO would wait for a writer forever,
// and a device or socket holds no picture. Trailing blanks count as FileExists counts them.
bool IsRegularFile(const std::string& path) {
  const std::size_t end = path.find_last_not_of(' ');
  struct stat info {};
  return end != std::string::npos && ::stat(path.substr(0, end + 1).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Runs change with the layout of the window's aligned children held back, so that several
// size changes reach them as one: the panel is laid out, its face built and its shape taken
// once, at the final size.
template <class F>
void WithAlignHeld(TWinControl& control, F change) {
  control.DisableAlign();
  try {
    change();
  } catch (...) {
    control.EnableAlign();
    throw;
  }
  control.EnableAlign();
}

// On either thread, before the picture is taken: decodes what PrepareEntrance's draw will show
// of it. Image2 is then the square, its canvas a new bitmap (32-bit, as every new one), the
// picture centred on it.
void DecodeFirstDraw(TGraphic& graphic) {
  auto* image = dynamic_cast<TSourceImage*>(&graphic);
  // A bitmap reads the part it shows as it is drawn.
  if (image == nullptr) return;
  const TSquareDraw draw = SquareDrawOf({image->Width(), image->Height()});
  image->DecodeFor(draw.Dest, Rect(0, 0, draw.Side, draw.Side), pf32bit);
}

}  // namespace

void RegisterMainForm1() {
  static const bool registered = [] {
    RegisterClearCtrlClasses();
    ClassRegistry()
        .Register<TMainForm1, TForm>("TMainForm1")
        .Field("ClearPanel1", &TMainForm1::ClearPanel1)
        .Field("Image2", &TMainForm1::Image2)
        .Field("Panel1", &TMainForm1::Panel1)
        .Field("Image1", &TMainForm1::Image1)
        .Field("Timer1", &TMainForm1::Timer1)
        .Field("Button1", &TMainForm1::Button1)
        .Field("Image3", &TMainForm1::Image3)
        .Handler("Button1Click", &TMainForm1::Button1Click)
        .Handler("FormCreate", &TMainForm1::FormCreate)
        .Handler("Timer1Timer", &TMainForm1::Timer1Timer);
    return true;
  }();
  (void)registered;
}

TMainForm1::TMainForm1(TComponent* Owner) : TForm(Owner) {
  RegisterMainForm1();
  ReadComponentRes(this);
  // In the user's language; the definition holds the original.
  SetCaption(EditionTexts.Caption);
  FEntrySide = EntrySideOfMinute(EntranceMinute());
  const TPoint at = ProvisionalPosition(FEntrySide, ScreenSize());
  SetTop(at.Y);
  SetLeft(at.X);
}

TMainForm1::~TMainForm1() = default;

const TCommandLine& TMainForm1::Arguments() const {
  return CommandLine != nullptr ? *CommandLine : TCommandLine::OfProcess();
}

bool TMainForm1::PictureLoaded() const {
  const TGraphic* picture = Image1->Picture()->Graphic();
  return picture != nullptr && !picture->Empty();
}

void TMainForm1::FormCreate(TObject* /*Sender*/) {
  if (Arguments().ParamCount() == 0) {
    OfferInformation();
    return;
  }
  // The window draws text in its font: without one that opens, every stamp would be blank,
  // so the run ends at once on that one report (FormCreate's failure), saving nothing.
  TBitmap measure;
  measure.Canvas()->SetFont(Font());
  measure.Canvas()->TextHeight(Button1->Caption());
  FRun = TPictureRun::Of(Arguments());
  if (FRun.EndsOnReport()) {
    // As TakePicture reads them; one that is no picture by its name is refused unread.
    std::vector<std::string> paths;
    for (const std::string& picture : FRun.Pictures())
      paths.push_back(IsAcceptedExtension(ExtractFileExt(picture)) ? picture.substr(0, picture.size() - 1) : "");
    FAhead = std::make_unique<TPictureAhead>(std::move(paths), DecodeFirstDraw);
  }
  TakeNextPicture();
}

void TMainForm1::OfferInformation() {
  MessageBeep(MB_OK);
  ShowMessage(SDropNotice);
  if (MessageDlg(SInformationQuestion, mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0) != mrYes) return;
  const std::string baseName = ChangeFileExt(ExtractFileName(Arguments().ParamStr(0)), "");
  ShellExecute(Handle(), "OPEN", InformationAddress(PIPSNIP_INFO_SITE, baseName), "", "", SW_SHOW);
}

void TMainForm1::TakePicture() {
  // The path as the user gave it: without the blank that ends the joined text.
  const std::string path = FSourcePath.substr(0, FSourcePath.size() - 1);
  // Without a picture the run ends at the first tick, so the user is told why here.
  if (!FileExists(FSourcePath) || !IsRegularFile(FSourcePath)) throw Exception(Format(SPictureNotFound, {path}));
  FSourceExt = ExtractFileExt(FSourcePath);
  // A picture is accepted by its extension and read as what its content is.
  if (!IsAcceptedExtension(FSourceExt)) throw Exception(Format(SNotAPicture, {path}));
  try {
    if (std::unique_ptr<TGraphic> ahead = FAhead ? FAhead->Take(FRun.Index()) : nullptr)
      Image1->Picture()->TakeGraphic(std::move(ahead));
    else
      Image1->Picture()->LoadFromFile(path);
  } catch (const EUnknownPictureContent&) {
    throw Exception(Format(SUnreadablePicture, {path}));
  }
}

void TMainForm1::TakeNextPicture() {
  // A failed load keeps the picture it would have replaced.
  Image1->Picture()->SetGraphic(nullptr);
  while (!FRun.Done()) {
    FSourcePath = FRun.Current();
    FSourceExt.clear();
    try {
      TakePicture();
      return;
    } catch (...) {
      FRun.Failed(this);
    }
  }
}

void TMainForm1::Timer1Timer(TObject* Sender) { StepEntrance(Sender); }

void TMainForm1::StepEntrance(TObject* Sender) {
  // Without arguments, and when no picture could be taken, there is nothing to show or save.
  if (!PictureLoaded()) {
    EndRun();
    return;
  }
  if (FStage == TStage::Unprepared) {
    PrepareEntrance();
    // The picture could not be drawn (and the next one, if any, is in hand).
    if (FStage == TStage::Unprepared) return;
  }
  TPoint at{Left(), Top()};
  if (StepTowardCentre(FEntrySide, at, TSize{Width(), Height()}, ScreenSize())) {
    if (FEntrySide == esLeft || FEntrySide == esRight)
      SetLeft(at.X);
    else
      SetTop(at.Y);
    return;
  }
  Timer1->SetEnabled(false);
  // Arrived: from here on the desktop stacks the window, below the report that follows.
  SetEntering(false);
  try {
    Button1Click(Sender);
  } catch (...) {
    // A failed save is reported, then the run goes on as after a save: there is nothing left
    // for the window to do, and a run without a user must end by itself.
    FRun.Failed(this);
  }
  StartNextPicture();
}

void TMainForm1::PrepareEntrance() {
  // The client size changes come before anything is drawn on Image2, so the panel takes the
  // window's shape from the suit mask alone. The window is beyond the screen's edge here, so
  // the size between the two changes is never seen: the panel follows once, at the square.
  const int w = Image1->Width();
  const int h = Image1->Height();
  WithAlignHeld(*this, [&] {
    if (w > h && h < kDesignedClientSide) {
      SetClientHeight(h);
      SetClientWidth(h);
    } else if (w <= h && w < kDesignedClientSide) {
      SetClientWidth(w);
      SetClientHeight(w);
    }
  });
  try {
    // A picture read ahead has decoded what this draw shows (DecodeFirstDraw); any other is
    // decoded here.
    Image2->Canvas()->Draw((Image2->Width() - w) / 2, (Image2->Height() - h) / 2, Image1->Picture()->Graphic());
  } catch (...) {
    // A picture that loaded but cannot be decoded fails as one that did not load, with no
    // tick coming while the report is open.
    Timer1->SetEnabled(false);
    // The rows decoded before the damage are dropped: Image2 is blank again, as it was when
    // the draw began.
    Image2->Picture()->SetGraphic(nullptr);
    Image2->Canvas();
    Image1->Picture()->SetGraphic(nullptr);
    FRun.Failed(this);
    StartNextPicture();
    return;
  }
  const TPoint start = StartPosition(FEntrySide, TSize{Width(), Height()}, ScreenSize());
  SetTop(start.Y);
  SetLeft(start.X);
  FStage = TStage::Sliding;
}

void TMainForm1::Button1Click(TObject* /*Sender*/) { Report(CaptureAndSave()); }

std::string TMainForm1::CaptureAndSave() {
  auto jpeg = std::make_unique<TJPEGImage>();
  const int W = Image2->Width();
  const int H = Image2->Height();
  const TRect Source = Rect(0, 0, W, H);
  const TRect Dest = Rect(0, 0, W, H);
  // Paint what is still pending, so that the capture reads what the window shows.
  Update();
  Image2->Canvas()->CopyRect(Dest, Canvas(), Source);
  jpeg->SetCompressionQuality(kSaveQuality);
  const std::string fileName = FRun.OutputFile(EditionTexts.OutputPrefix);
  // Built whole in memory, then written so that a failure never spoils an existing file; made
  // from Image2's bitmap itself, as a copy of it would be the same pixels again.
  jpeg->Compress(*Image2->Picture()->Bitmap());
  WriteFileReplacing(fileName, jpeg->Data());
  return Format(EditionTexts.SavedReport, {Image2->Width(), Image2->Height()});
}

void TMainForm1::Report(const std::string& saved) {
  MessageBeep(MB_OK);
  FRun.Saved(saved);
}

void TMainForm1::StartNextPicture() {
  Timer1->SetEnabled(false);
  // The last picture stays in the middle while the report is open.
  TakeNextPicture();
  if (!PictureLoaded()) {
    EndRun();
    return;
  }
  SetEntering(true);
  // Back to the state before the first tick: no picture on Image2, so that the size changes
  // rebuild the shape from the suit mask alone, the designed size, beyond the edge.
  Image2->Picture()->SetGraphic(nullptr);
  WithAlignHeld(*this, [this] {
    SetClientWidth(kDesignedClientSide);
    SetClientHeight(kDesignedClientSide);
  });
  const TPoint at = ProvisionalPosition(FEntrySide, ScreenSize());
  SetTop(at.Y);
  SetLeft(at.X);
  FStage = TStage::Unprepared;
  Timer1->SetEnabled(true);
}

void TMainForm1::EndRun() {
  FAhead.reset();
  if (FRun.EndsOnReport()) {
    // No tick may come while the report is open: it would end the run again.
    Timer1->SetEnabled(false);
    FRun.Finish();
  }
  // Otherwise the ticks go on: a close asked while the window is still being made (from a
  // tick in the modal loop of a message shown at its creation) is not taken, and the next
  // tick asks again.
  Close();
}
