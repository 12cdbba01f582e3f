#include "app/MainWindow1.h"

#include <sys/stat.h>

#include <memory>

#include "app/Edition.h"
#include "app/EntranceMinute.h"
#include "app/FileReplace.h"
#include "app/InformationAddress.h"
#include "app/OutputName.h"
#include "app/PictureBatch.h"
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
// A picture is accepted by its extension and read as what its content is.
constexpr const char* kAcceptedExtensions[] = {".BMP ",  ".JPG ", ".JPEG ", ".PNG ", ".WEBP ", ".HEIC ",
                                               ".HEIF ", ".AVIF ", ".GIF ", ".TIF ", ".TIFF "};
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

// Inside a catch block: the text the exception report would show for what is being handled.
std::string FailureText() {
  try {
    throw;
  } catch (const Exception& e) {
    return ExceptionReportText(e);
  } catch (const std::exception& e) {
    return ExceptionReportText(Exception(e.what()));
  } catch (...) {
    return ExceptionReportText(Exception());
  }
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
  const TCommandLine& args = Arguments();
  if (args.ParamCount() == 0) {
    MessageBeep(MB_OK);
    ShowMessage(SDropNotice);
    if (MessageDlg(SInformationQuestion, mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0) != mrYes) return;
    const std::string baseName = ChangeFileExt(ExtractFileName(args.ParamStr(0)), "");
    ShellExecute(MainForm1->Handle(), "OPEN", InformationAddress(PIPSNIP_INFO_SITE, baseName), "", "", SW_SHOW);
    return;
  }
  std::vector<std::string> pictures = TPictureBatch::PicturesOf(args);
  if (!pictures.empty()) {
    FBatch = std::make_unique<TPictureBatch>(std::move(pictures));
    TakeNextPicture();
    return;
  }
  for (int i = 1; i <= args.ParamCount(); ++i) FSourcePath += args.ParamStr(i) + " ";
  TakePicture();
}

void TMainForm1::TakePicture() {
  // The path as the user gave it: without the blank that ends the joined text.
  const std::string path = FSourcePath.substr(0, FSourcePath.size() - 1);
  // Without a picture the run ends at the first tick, so the user is told why here.
  if (!FileExists(FSourcePath) || !IsRegularFile(FSourcePath)) throw Exception(Format(SPictureNotFound, {path}));
  FSourceExt = ExtractFileExt(FSourcePath);
  bool accepted = false;
  for (const char* ext : kAcceptedExtensions) accepted = accepted || AnsiCompareText(FSourceExt, ext) == 0;
  if (!accepted) throw Exception(Format(SNotAPicture, {path}));
  try {
    Image1->Picture()->LoadFromFile(path);
  } catch (const EUnknownPictureContent&) {
    throw Exception(Format(SUnreadablePicture, {path}));
  }
}

void TMainForm1::TakeNextPicture() {
  // A failed load keeps the picture it would have replaced.
  Image1->Picture()->SetGraphic(nullptr);
  while (!FBatch->Done()) {
    FSourcePath = FBatch->Current();
    FSourceExt.clear();
    try {
      TakePicture();
      return;
    } catch (...) {
      FBatch->Failed(FailureText());
    }
  }
}

void TMainForm1::StartNextPicture() {
  Timer1->SetEnabled(false);
  // The last picture stays in the middle while the report is open.
  TakeNextPicture();
  if (!PictureLoaded()) {
    EndBatch();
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
  Timer1->SetTag(0);
  Timer1->SetEnabled(true);
}

void TMainForm1::EndBatch() {
  // No tick may come while the report is open: it would end the batch again.
  Timer1->SetEnabled(false);
  if (FBatch->AnyFailed()) Application->NoteErrorReported();
  ShowMessage(FBatch->Report());
  MainForm1->Close();
}

void TMainForm1::Timer1Timer(TObject* Sender) {
  // Without arguments, and when no picture could be taken, there is nothing to show or save.
  if (Arguments().ParamCount() == 0) {
    MainForm1->Close();
    return;
  }
  if (!PictureLoaded()) {
    if (FBatch)
      EndBatch();
    else
      MainForm1->Close();
    return;
  }
  if (Timer1->Tag() == 0) {
    PrepareEntrance();
    // Not prepared: the picture could not be drawn (in a run of several, the next is in hand).
    if (Timer1->Tag() == 0) return;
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
    // A failed save is reported, then the run ends as after a save: there is nothing left for
    // the window to do, and a run without a user must end by itself. In a run of several it
    // waits for the report at the end.
    if (FBatch)
      FBatch->Failed(FailureText());
    else
      Application->HandleException(this);
  }
  if (FBatch) {
    StartNextPicture();
    return;
  }
  MainForm1->Close();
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
    Image2->Canvas()->Draw((Image2->Width() - w) / 2, (Image2->Height() - h) / 2, Image1->Picture()->Graphic());
  } catch (...) {
    // A picture that loaded but cannot be decoded: reported once, with no tick coming while
    // the report is open, then the run ends as without a picture; in a run of several, noted
    // for the report at the end.
    Timer1->SetEnabled(false);
    Image1->Picture()->SetGraphic(nullptr);
    if (!FBatch) {
      Application->HandleException(this);
      MainForm1->Close();
      return;
    }
    FBatch->Failed(FailureText());
  }
  if (FBatch && !PictureLoaded()) {
    StartNextPicture();
    return;
  }
  const TPoint start = StartPosition(FEntrySide, TSize{Width(), Height()}, ScreenSize());
  SetTop(start.Y);
  SetLeft(start.X);
  Timer1->SetTag(1);
}

void TMainForm1::Button1Click(TObject* /*Sender*/) {
  auto jpeg = std::make_unique<TJPEGImage>();
  const int W = Image2->Width();
  const int H = Image2->Height();
  const TRect Source = Rect(0, 0, W, H);
  const TRect Dest = Rect(0, 0, W, H);
  // Paint what is still pending, so that the capture reads what the window shows.
  MainForm1->Update();
  Image2->Canvas()->CopyRect(Dest, MainForm1->Canvas(), Source);
  // The JPEG image keeps a copy of its own: a copy in between would only be the same again.
  jpeg->Assign(Image2->Picture()->Bitmap());
  jpeg->SetCompressionQuality(kSaveQuality);
  const std::string fileName = OutputFileName(FSourcePath, EditionTexts.OutputPrefix);
  // Built whole in memory, then written so that a failure never spoils an existing file.
  jpeg->Compress();
  WriteFileReplacing(fileName, jpeg->Data());
  jpeg.reset();
  MessageBeep(MB_OK);
  const std::string report = Format(EditionTexts.SavedReport, {Image2->Width(), Image2->Height()});
  if (FBatch)
    FBatch->Saved(report);
  else
    ShowMessage(report);
}
