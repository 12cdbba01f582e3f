/*
 * Draws laid-out text into a device context's bitmap. DrawText gets lines and their widths from
 * LayoutText and answers DT_CALCRECT from them alone. Otherwise it places each line in rect, fills
 * the line's cell with the brush colour when the background is opaque, and has RenderLine hand ink
 * runs to TSpanWriter. The writer moves logical coordinates by the context's origin and sets
 * pixels only where a clip band covers them.
 */
#include "platform/graphics/text/DrawText.h"

#include <algorithm>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/text/TextLayout.h"

namespace {

// Writes horizontal runs of one colour into a context's target, through a clip region
// given in target pixels.
class TSpanWriter {
 public:
  TSpanWriter(TDeviceContext& dc, TRegion clip) : target_(*dc.Target()), origin_(dc.Origin()), clip_(std::move(clip)) {}

  // The clip's bounding box in logical coordinates.
  TRect LogicalBox() const { return OffsetRect(clip_.Box(), -origin_.X, -origin_.Y); }
  void SetColor(TColor color) { value_ = target_.ColorToIndex(ColorToRGB(color)); }

  // Row y, columns [x0, x1), logical.
  void Span(int y, int x0, int x1) {
    // The clip is in target pixels, so the span is moved by the origin here, and LogicalBox moves
    // the box back the other way.
    y += origin_.Y;
    x0 += origin_.X;
    x1 += origin_.X;
    auto rects = clip_.Rects();
    // Bands are sorted and do not overlap, so their bottoms only grow.
    auto it = std::upper_bound(rects.begin(), rects.end(), y,
                               [](int row, const TRect& r) { return row < r.Bottom; });
    // Stops at the first band that starts below the row; bands that lie side by side on the same
    // rows are each visited.
    for (; it != rects.end() && it->Top <= y; ++it) {
      int from = std::max(x0, it->Left);
      int to = std::min(x1, it->Right);
      for (int x = from; x < to; ++x) target_.SetIndex(x, y, value_);
    }
  }

  void Fill(const TRect& r) {
    for (int y = r.Top; y < r.Bottom; ++y) Span(y, r.Left, r.Right);
  }

 private:
  TBitmap& target_;
  TPoint origin_;
  TRegion clip_;
  std::uint32_t value_ = 0;
};

const TFont& FontOf(const TDeviceContext& dc) {
  // Created once and never freed, so the returned reference stays valid for the program's life.
  static const TFont* fallback = new TFont;  // a context without a selected font
  return dc.Font() != nullptr ? *dc.Font() : *fallback;
}

}  // namespace

int DrawText(HDC dc, std::string_view text, TRect& rect, unsigned flags) {
  if (dc == nullptr) return 0;
  const TFont& font = FontOf(*dc);
  auto& resolved = font.Resolved();
  const bool singleLine = (flags & DT_SINGLELINE) != 0;
  auto block = pipsnip::detail::LayoutText(resolved, text, (flags & DT_NOPREFIX) == 0, singleLine);
  const int height = block.Height();
  if (flags & DT_CALCRECT) {
    rect.Right = rect.Left + block.width;
    rect.Bottom = rect.Top + height;
    return height;
  }
  // Measuring needs no target; with no target or no lines nothing is drawn, but the height is
  // still returned.
  if (dc->Target() == nullptr || block.lines.empty()) return height;

  int top = rect.Top;
  if (singleLine && (flags & DT_VCENTER)) {
    // E.g. rect 20 high with text 14 high: top is rect.Top + 3. Text taller than rect starts above
    // it.
    top = rect.Top + (rect.Height() - height) / 2;
  } else if (singleLine && (flags & DT_BOTTOM)) {
    top = rect.Bottom - height;
  }

  TRegion clip = dc->EffectiveClip();
  // rect is logical while the clip is in target pixels, hence the offset by the origin.
  if ((flags & DT_NOCLIP) == 0) clip.Intersect(OffsetRect(rect, dc->Origin().X, dc->Origin().Y));
  if (clip.IsEmpty()) return height;
  TSpanWriter writer(*dc, std::move(clip));
  const TRect box = writer.LogicalBox();
  auto sink = [&writer](int y, int x0, int x1) { writer.Span(y, x0, x1); };

  for (const auto& line : block.lines) {
    int left = rect.Left;
    if (flags & DT_CENTER) {
      left = rect.Left + (rect.Width() - line.width) / 2;
    } else if (flags & DT_RIGHT) {
      left = rect.Right - line.width;
    }
    if (dc->BkMode() == OPAQUE) {
      writer.SetColor(dc->BrushColor());
      writer.Fill(Rect(left, top, left + line.width, top + block.lineHeight));
    }
    writer.SetColor(dc->TextColor());
    pipsnip::detail::RenderLine(resolved, line, left, top, font.Style(), box, sink);
    top += block.lineHeight;
  }
  return height;
}
