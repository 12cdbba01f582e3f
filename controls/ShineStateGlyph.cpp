// The state glyph: the button's glyph as the current look shows it, made anew for each paint.
// Every effect judges pixels on the glyph itself, so the result never depends on the order in
// which pixels are written.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "controls/ShineSpeedButton.h"
#include "platform/graphics/Canvas.h"

namespace {

constexpr std::uint32_t kRgbMask = 0x00FFFFFF;

// A 32-bit bitmap's pixels as $00RRGGBB words.
class TPixels {
 public:
  explicit TPixels(TBitmap& b) : FBitmap(b) {}
  int Width() const { return FBitmap.Width(); }
  int Height() const { return FBitmap.Height(); }
  std::uint32_t Get(int x, int y) const {
    std::uint32_t v;
    std::memcpy(&v, FBitmap.ScanLine(y) + static_cast<std::size_t>(x) * 4, 4);
    return v & kRgbMask;
  }
  void Put(int x, int y, std::uint32_t v) {
    v &= kRgbMask;
    std::memcpy(FBitmap.ScanLine(y) + static_cast<std::size_t>(x) * 4, &v, 4);
  }

 private:
  TBitmap& FBitmap;
};

int Channel(std::uint32_t p, int shift) { return static_cast<int>(p >> shift & 0xFF); }

// Applies f to each channel of p with the matching channel of q.
template <class F>
std::uint32_t PerChannel(std::uint32_t p, std::uint32_t q, F f) {
  std::uint32_t r = 0;
  for (int shift : {16, 8, 0}) r |= static_cast<std::uint32_t>(f(Channel(p, shift), Channel(q, shift)) & 0xFF) << shift;
  return r;
}

// Rewrites every non-key pixel of the glyph through f(x, y, pixel).
template <class F>
void ForNonKey(const TPixels& glyph, TPixels& out, std::uint32_t key, F f) {
  for (int y = 0; y < glyph.Height(); ++y)
    for (int x = 0; x < glyph.Width(); ++x) {
      const std::uint32_t p = glyph.Get(x, y);
      if (p != key) out.Put(x, y, f(x, y, p));
    }
}

// Every non-key pixel's channels moved toward the target's: (parts x target + c) / (parts + 1).
void Toward(const TPixels& glyph, TPixels& out, std::uint32_t key, std::uint32_t target, int parts) {
  ForNonKey(glyph, out, key, [&](int, int, std::uint32_t p) {
    return PerChannel(p, target, [parts](int c, int t) { return (parts * t + c) / (parts + 1); });
  });
}

bool KeyNextToNonKey(const TPixels& glyph, std::uint32_t key, int x, int y) {
  const int w = glyph.Width(), h = glyph.Height();
  auto nonKey = [&](int nx, int ny) { return nx >= 0 && ny >= 0 && nx < w && ny < h && glyph.Get(nx, ny) != key; };
  return glyph.Get(x, y) == key && (nonKey(x - 1, y) || nonKey(x + 1, y) || nonKey(x, y - 1) || nonKey(x, y + 1));
}

// Key pixels beside the shape become the shine colour; with two steps, also key pixels
// beside those.
void Outline(const TPixels& glyph, TPixels& out, std::uint32_t key, std::uint32_t shine, bool twoSteps) {
  const int w = glyph.Width(), h = glyph.Height();
  auto ring = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && KeyNextToNonKey(glyph, key, x, y); };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (glyph.Get(x, y) != key) continue;
      const bool on = ring(x, y) ||
                      (twoSteps && (ring(x - 1, y) || ring(x + 1, y) || ring(x, y - 1) || ring(x, y + 1)));
      if (on) out.Put(x, y, shine);
    }
}

void ApplyActive(TActiveImageType effect, const TPixels& glyph, TPixels& out, std::uint32_t key, std::uint32_t s) {
  switch (effect) {
    case aiNormal: break;
    case aiXorLight:
      ForNonKey(glyph, out, key, [&](int, int, std::uint32_t p) { return (p ^ s) & kRgbMask; });
      break;
    case aiHalfLight: Toward(glyph, out, key, s, 1); break;
    case aiQuaterLight: Toward(glyph, out, key, s, 3); break;
    case aiAddLight:
      ForNonKey(glyph, out, key, [&](int, int, std::uint32_t p) {
        return PerChannel(p, s, [](int c, int sc) { return std::min(c + sc, 255); });
      });
      break;
    case aiFrameLight: Outline(glyph, out, key, s, false); break;
    case aiFrameLight2: Outline(glyph, out, key, s, true); break;
    case aiMaskLight:
      ForNonKey(glyph, out, key, [&](int x, int y, std::uint32_t p) { return (x + y) % 2 != 0 ? s : p; });
      break;
  }
}

// Black, with white where the glyph's colour changes along either diagonal; the last column
// and row stay black. Ends as a 1-bit black-and-white bitmap.
void EdgeImage(const TPixels& glyph, TBitmap& r) {
  TCanvas* canvas = r.Canvas();
  canvas->Brush()->SetColor(clBlack);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->FillRect(canvas->ClipRect());
  TPixels out(r);
  for (int y = 0; y + 1 < glyph.Height(); ++y)
    for (int x = 0; x + 1 < glyph.Width(); ++x)
      if (glyph.Get(x, y) != glyph.Get(x + 1, y + 1) || glyph.Get(x + 1, y) != glyph.Get(x, y + 1))
        out.Put(x, y, 0xFFFFFF);
  r.SetMonochrome(true);
}

void ApplyDisabled(TDisabledImageType effect, const TPixels& glyph, TBitmap& r, std::uint32_t key,
                   std::uint32_t f) {
  TPixels out(r);
  switch (effect) {
    case diDefault: EdgeImage(glyph, r); break;
    case diGrayscale:
      ForNonKey(glyph, out, key, [](int, int, std::uint32_t p) {
        const std::uint32_t g = static_cast<std::uint32_t>((Channel(p, 16) + Channel(p, 8) + Channel(p, 0)) / 3);
        return g << 16 | g << 8 | g;
      });
      break;
    case diAlphaHalfTrans: Toward(glyph, out, key, f, 1); break;
    case diAlphaQuaterTrans: Toward(glyph, out, key, f, 3); break;
    case diMaskTrans:
      ForNonKey(glyph, out, key, [&](int x, int y, std::uint32_t p) { return (x + y) % 2 != 0 ? key : p; });
      break;
  }
}

}  // namespace

std::unique_ptr<TBitmap> TShineSpeedButton::CreateStateGlyph() const {
  if (FGlyph == nullptr || FGlyph->Empty()) return nullptr;
  // The glyph is kept at 32 bits; a copy is converted should it not be.
  TBitmap converted;
  TBitmap* source = FGlyph.get();
  if (source->PixelFormat() != pf32bit) {
    converted.Assign(source);
    converted.SetPixelFormat(pf32bit);
    source = &converted;
  }
  auto r = std::make_unique<TBitmap>();
  const TPixels glyph(*source);
  const std::uint32_t key = glyph.Get(0, glyph.Height() - 1);
  r->Assign(source);
  TPixels out(*r);
  switch (FDrawState) {
    case sdDown:
    case sdUp: break;
    case sdActiveDown:
    case sdActiveUp: ApplyActive(FActiveImage, glyph, out, key, ColorToPixel(FShineColor)); break;
    case sdDisabled: ApplyDisabled(FDisabledImage, glyph, *r, key, ColorToPixel(FColors->Color())); break;
  }
  r->SetHandleType(bmDDB);
  const TColor bottomLeft = r->Canvas()->Pixel(0, r->Height() - 1);
  r->SetTransparent(true);
  r->SetTransparentColor(FDrawState == sdDisabled && FDisabledImage == diDefault ? clBlack : bottomLeft);
  return r;
}
