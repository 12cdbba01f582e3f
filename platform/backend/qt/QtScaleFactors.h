#pragma once
// Whole device pixel ratios. The toolkit's pixels are shown N by N device pixels each, which
// stays crisp only for a whole N; Qt's own scale settings are cut down to whole factors before
// Qt reads them (1.5 gives 1, 2.5 gives 2), so that the window never outgrows the screen.
#include <optional>
#include <string>
#include <string_view>

namespace pipsnip::detail {

// QT_SCALE_FACTOR's value cut to a whole factor, at least 1; none for a value that is no
// positive number (Qt would ignore it too).
std::optional<std::string> WholeScaleFactor(std::string_view value);
// QT_SCREEN_SCALE_FACTORS ("2;1.5", or by screen name "DP-1=2;HDMI-1=1.5") with each factor
// cut the same way; entries that are no number are left for Qt to judge.
std::string WholeScreenScaleFactors(std::string_view value);
// The whole ratio at which a window's pixels are shown.
int WholeDevicePixelRatio(double ratio);

}  // namespace pipsnip::detail
