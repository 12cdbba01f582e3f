/*
 * Builds a fixed window of the program's controls for a visual check and an end-to-end check, and
 * reports on stdout what a driving script needs. The constructor places every control and keeps
 * pointers to the ones whose screen positions are printed later: the hover probe, the grouped
 * shine buttons, the last counter button and the shaped panel. When the timer fires, AnnounceReady
 * prints those positions followed by "ready", then stops the timer. After that, the click, action
 * and menu handlers print each change of state and flush at once, so a reader sees every line as
 * it happens.
 */
#include "tools/gallery/GalleryForm.h"

#include <cstdio>
#include <memory>

#include "controls/ClearButton.h"
#include "controls/ClearPanel.h"
#include "controls/ShineSpeedButton.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Action.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/Timer.h"

namespace {

// Each label follows the order of the enum values its loop casts the index to, so a button is
// labelled correctly only while the two orders match. Each list's length equals its loop's count.
constexpr const char* kActiveNames[] = {"Normal", "Xor", "Half", "Quarter", "Add", "Frame", "Frame2", "Mask"};
constexpr const char* kDisabledNames[] = {"Default", "Grey", "Half", "Quarter", "Mask"};
constexpr const char* kLayoutNames[] = {"Left", "Right", "Top", "Bottom"};

// A 16 x 16 glyph: a red diamond with a blue core on an olive background.
std::unique_ptr<TBitmap> DiamondGlyph() {
  auto b = std::make_unique<TBitmap>(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // d counts the steps from the centre along x plus those along y, treating pixels 7 and 8 as
      // distance 0. So (7,7) has d 0 and is blue, (0,7) has d 7 and is red, and (0,0) has d 14 and
      // is olive.
      const int d = (x < 8 ? 7 - x : x - 8) + (y < 8 ? 7 - y : y - 8);
      b->SetPixel(x, y, d < 4 ? clBlue : d < 8 ? clRed : clOlive);
    }
  return b;
}

// A picture for the shaped controls: a green disc on the transparent magenta.
std::unique_ptr<TBitmap> DiscPicture(int size) {
  auto b = std::make_unique<TBitmap>(size, size);
  // Only points strictly inside the circle are green. For size 120, r is 60, so (60, 0) lies on
  // the edge and stays magenta.
  const int r = size / 2;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const int dx = x - r, dy = y - r;
      b->SetPixel(x, y, dx * dx + dy * dy < r * r ? RGB(40, 160, 90) : clFuchsia);
    }
  return b;
}

}  // namespace

TGalleryForm::TGalleryForm(TComponent* AOwner) : TForm(AOwner) {
  SetBorderStyle(bsSingle);
  SetCaption("Pipsnip gallery");
  SetColor(clBtnFace);
  // Only the position is kept from this call, because the client size set next fixes the window at
  // 700 by 400 client pixels.
  SetBounds(40, 40, 100, 100);
  SetClientWidth(700);
  SetClientHeight(400);
  auto glyph = DiamondGlyph();

  // Frame types, at rest; the middle one is the hover probe: no frame until the pointer comes.
  const char* frames[] = {"Flat", "Normal", "Enclosed"};
  // The buttons start at x 10 and step by 85, which leaves x 265 free for the probe.
  for (int i = 0; i < 3; ++i) {
    TShineSpeedButton* b = Shine(10 + i * 85, 10, 80, 30, frames[i]);
    b->SetFrameType(static_cast<TFrameType>(i));
  }
  FHoverProbe = Shine(265, 10, 80, 30, "Hover");
  FHoverProbe->SetUpFrame(false);
  FHoverProbe->SetGlyph(glyph.get());
  TShineSpeedButton* gradient = Shine(350, 10, 100, 30, "Gradient");
  gradient->Colors()->SetColor(clWhite);
  gradient->Colors()->SetGradation(true);
  gradient->PressedColors()->SetColor(clBlue);
  gradient->PressedColors()->SetGradColor(clWhite);
  gradient->PressedColors()->SetGradVertical(true);
  gradient->PressedColors()->SetGradation(true);
  TShineSpeedButton* shadowed = Shine(455, 10, 100, 30, "Shadowed");
  shadowed->SetFontShadow(clGray);
  shadowed->SetFontHighlight(clWhite);
  shadowed->SetFrameType(ftEnclosedFrame);

  // The eight shine effects, shown while the pointer is over a button.
  for (int i = 0; i < 8; ++i) {
    // Steps of 68 fit eight 64-wide buttons between x 10 and 550, left of the shaped panel at 570.
    TShineSpeedButton* b = Shine(10 + i * 68, 50, 64, 40, kActiveNames[i]);
    b->SetLayout(blGlyphTop);
    b->SetGlyph(glyph.get());
    b->SetActiveImage(static_cast<TActiveImageType>(i));
  }
  // The five disabled effects.
  for (int i = 0; i < 5; ++i) {
    TShineSpeedButton* b = Shine(10 + i * 68, 100, 64, 40, kDisabledNames[i]);
    b->SetLayout(blGlyphTop);
    b->SetGlyph(glyph.get());
    b->SetDisabledImage(static_cast<TDisabledImageType>(i));
    b->SetEnabled(false);
  }
  // The four layouts.
  for (int i = 0; i < 4; ++i) {
    TShineSpeedButton* b = Shine(10 + i * 85, 150, 80, 50, kLayoutNames[i]);
    b->SetGlyph(glyph.get());
    b->SetLayout(static_cast<TButtonLayout>(i));
    b->SetFrameType(ftFlatFrame);
  }

  // Group 1: three shine buttons and a toolkit speed button release each other. Group 2
  // allows all up and answers its accelerators.
  const char* group1[] = {"&One", "&Two", "T&hree"};
  // Only the shine buttons go into FGrouped. The speed button of group 1 is therefore neither
  // printed by AnnounceReady nor listed by GroupClicked.
  for (int i = 0; i < 3; ++i) {
    TShineSpeedButton* b = Shine(10 + i * 70, 215, 65, 28, group1[i]);
    b->SetGroupIndex(1);
    b->SetClickDownHook(true);
    b->OnClick = TNotifyEvent::Bind(this, &TGalleryForm::GroupClicked);
    FGrouped.push_back(b);
  }
  auto* speed = new TSpeedButton(this);
  speed->SetBounds(220, 215, 65, 28);
  speed->SetCaption("Speed");
  speed->SetGroupIndex(1);
  speed->SetParent(this);
  const char* group2[] = {"&Bold", "&Italic"};
  for (int i = 0; i < 2; ++i) {
    TShineSpeedButton* b = Shine(300 + i * 70, 215, 65, 28, group2[i]);
    b->SetGroupIndex(2);
    b->SetAllowAllUp(true);
    b->SetAccelCharDown(true);
    b->OnClick = TNotifyEvent::Bind(this, &TGalleryForm::GroupClicked);
    FGrouped.push_back(b);
  }

  // One action behind two buttons: both show its caption, which counts the clicks.
  FCount = new TAction(this);
  FCount->SetCaption("Count 0");
  FCount->SetHint("Counts the clicks of both buttons");
  FCount->OnExecute = TNotifyEvent::Bind(this, &TGalleryForm::CountExecute);
  for (int i = 0; i < 2; ++i) {
    // FCounter is overwritten on each pass, so it ends on the second button at x 95, whose centre
    // AnnounceReady prints.
    FCounter = Shine(10 + i * 85, 255, 80, 28, "");
    FCounter->SetAction(FCount);
  }

  // A bottom-aligned panel that would fill the width but is held to 300 by 24 pixels.
  auto* held = new TPanel(this);
  held->Constraints()->SetMaxWidth(300);
  held->Constraints()->SetMaxHeight(24);
  held->SetCaption("Held by constraints");
  held->SetAlign(alBottom);
  held->SetParent(this);

  // A shaped panel cut to its picture, and shaped buttons of each style.
  auto disc = DiscPicture(120);
  auto* panel = FShapedPanel = new TClearPanel(this);
  panel->SetBounds(570, 10, 120, 120);
  panel->SetParent(this);
  panel->Picture()->SetBitmap(disc.get());
  // Its context click shows a real menu.
  auto* menu = new TPopupMenu(this);
  // The "-" caption makes a separator. Every item shares MenuChosen, which tells them apart by
  // caption, so a caption changed here must also change there.
  for (const char* caption : {"&Reset the count", "-", "&Hello"}) {
    auto* item = new TMenuItem(this);
    item->SetCaption(caption);
    item->OnClick = TNotifyEvent::Bind(this, &TGalleryForm::MenuChosen);
    menu->Add(item);
  }
  panel->SetPopupMenu(menu);
  const TTransBtnStyle styles[] = {sbsPushBtn, sbsFloatBtn, sbsImage};
  const char* styleNames[] = {"Push", "Float", "Image"};
  auto small = DiscPicture(60);
  for (int i = 0; i < 3; ++i) {
    auto* b = new TClearButton(this);
    b->SetBounds(570, 140 + i * 85, 120, 80);
    b->SetStyle(styles[i]);
    b->SetCaption(styleNames[i]);
    // Only the image style gets a picture, a disc 60 pixels across.
    if (styles[i] == sbsImage) b->Picture()->SetBitmap(small.get());
    b->SetParent(this);
  }

  // AnnounceReady switches this timer off, so the report is printed at most once.
  FReadyTimer = new TTimer(this);
  FReadyTimer->SetInterval(300);
  FReadyTimer->SetOnTimer(TNotifyEvent::Bind(this, &TGalleryForm::AnnounceReady));
}

// Creates a shine button owned by the form and placed on it, with the given bounds and caption.
TShineSpeedButton* TGalleryForm::Shine(int x, int y, int w, int h, const std::string& caption) {
  auto* b = new TShineSpeedButton(this);
  b->SetBounds(x, y, w, h);
  b->SetCaption(caption);
  b->SetParent(this);
  return b;
}

// Once the window is up: where the probe is on screen and its colours at rest and hovered.
void TGalleryForm::AnnounceReady(TObject*) {
  FReadyTimer->SetEnabled(false);
  // Client point (2, 0) lies on the probe's top edge, where a frame would show. The line gives
  // that point and the centre in screen coordinates, followed by the probe's colour and highlight
  // as pixel values.
  const TPoint corner = FHoverProbe->ClientToScreen({2, 0});
  const TPoint centre = FHoverProbe->ClientToScreen({FHoverProbe->Width() / 2, FHoverProbe->Height() / 2});
  std::printf("probe %d %d %d %d %06X %06X\n", corner.X, corner.Y, centre.X, centre.Y,
              ColorToPixel(FHoverProbe->Colors()->Color()), ColorToPixel(FHoverProbe->Colors()->Highlight()));
  for (TShineSpeedButton* b : FGrouped) {
    // Each line carries the caption as stored, ampersand included, so a script must match "&One"
    // and not "One".
    const TPoint c = b->ClientToScreen({b->Width() / 2, b->Height() / 2});
    std::printf("button %s %d %d\n", b->Caption().c_str(), c.X, c.Y);
  }
  const TPoint counter = FCounter->ClientToScreen({FCounter->Width() / 2, FCounter->Height() / 2});
  std::printf("counter %d %d\n", counter.X, counter.Y);
  const TPoint disc = FShapedPanel->ClientToScreen({FShapedPanel->Width() / 2, FShapedPanel->Height() / 2});
  std::printf("panel %d %d\n", disc.X, disc.Y);
  std::printf("ready\n");
  std::fflush(stdout);
}

void TGalleryForm::GroupClicked(TObject* Sender) {
  // The cast holds because only the five shine buttons are bound to this handler. A click on Two
  // might print "clicked &Two: &One=0 &Two=1 T&hree=0 &Bold=0 &Italic=0".
  std::printf("clicked %s:", static_cast<TShineSpeedButton*>(Sender)->Caption().c_str());
  for (TShineSpeedButton* b : FGrouped) std::printf(" %s=%d", b->Caption().c_str(), b->Down() ? 1 : 0);
  std::printf("\n");
  std::fflush(stdout);
}

void TGalleryForm::CountExecute(TObject*) {
  // The count is incremented before it is shown, so the first click shows and prints "Count 1" on
  // both buttons through the action.
  FCount->SetCaption("Count " + std::to_string(++FCounted));
  std::printf("%s\n", FCount->Caption().c_str());
  std::fflush(stdout);
}

void TGalleryForm::MenuChosen(TObject* Sender) {
  const std::string caption = static_cast<TMenuItem*>(Sender)->Caption();
  // The caption is compared as stored, ampersand included. Only this item resets the count, and
  // the others just print. After a reset, the next click shows "Count 1".
  if (caption == "&Reset the count") {
    FCounted = 0;
    FCount->SetCaption("Count 0");
  }
  std::printf("menu %s: %s\n", caption.c_str(), FCount->Caption().c_str());
  std::fflush(stdout);
}
