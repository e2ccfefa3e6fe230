/*
 * Builds the chart as one string of SVG in two passes. The first pass over the series finds the
 * number of days, the highest value and the total, from which the slot width, the bar width and
 * the vertical scale follow. The second writes the key, the axis, one bar for each positive value
 * and the two day labels. Everything shares one coordinate system in which y grows downwards, so a
 * bar starts at the baseline minus its height.
 */
#include "server/console/DailyChart.h"

#include <algorithm>

#include "server/console/Html.h"

namespace brisk::server {
namespace {

// Units of the SVG's viewBox, not screen pixels. With the margins taken off, the bars have 600 -
// 48 = 552 across and 160 - 14 - 24 = 122 up.
constexpr int kWidth = 600;
constexpr int kHeight = 160;
constexpr int kLeft = 48;     // room for the scale
constexpr int kBottom = 24;   // room for the days
constexpr int kTop = 14;

// Rounds to one decimal by way of an integer, for values that are not negative. 12.34 becomes 123
// and then "12.3"; 0.04 becomes "0", which is padded to "00" so that there is a digit before the
// point, giving "0.0".
std::string Number(double value) {
  std::string text = std::to_string(static_cast<long long>(value * 10 + 0.5));
  if (text.size() == 1) text.insert(0, "0");
  return text.substr(0, text.size() - 1) + "." + text.back();
}

}  // namespace

std::string DailyChart(std::string_view title, const std::vector<ChartSeries>& series, std::string_view firstDay,
                       std::string_view lastDay) {
  std::size_t days = 0;
  std::int64_t highest = 0, total = 0;
  for (const auto& s : series) {
    // The longest series sets the number of days; a shorter one starts at the left and leaves its
    // last days empty.
    days = std::max(days, s.values.size());
    for (const auto v : s.values) {
      highest = std::max(highest, v);
      total += v;
    }
  }
  const double plotWidth = kWidth - kLeft, plotHeight = kHeight - kTop - kBottom;
  // Without days the whole width is one slot, which avoids a division by zero.
  const double slot = days ? plotWidth / static_cast<double>(days) : plotWidth;
  // Leaves 2 units of each slot free and shares the rest among the series: 30 days and two series
  // give a slot of 18.4 and bars of 8.2. The lower limit of 1 keeps bars visible when there are
  // many days.
  const double bar = std::max(1.0, (slot - 2) / static_cast<double>(std::max<std::size_t>(series.size(), 1)));
  std::string svg = "<figure class=\"chart\"><figcaption>" + HtmlEscape(title);
  for (const auto& s : series) {
    // A presentation attribute rather than a style, which the console's policy allows no inline form of.
    svg += " <span class=\"key\"><svg viewBox=\"0 0 10 10\" aria-hidden=\"true\"><rect width=\"10\" height=\"10\" rx=\"2\" "
           "fill=\"" + std::string(s.colour) + "\"/></svg>" + HtmlEscape(s.label) + "</span>";
  }
  svg += "</figcaption><svg viewBox=\"0 0 " + std::to_string(kWidth) + " " + std::to_string(kHeight) +
         "\" role=\"img\" aria-label=\"" + HtmlEscape(title) + ": " + std::to_string(total) + " in " +
         std::to_string(days) + " days, at most " + std::to_string(highest) + " a day\">";
  svg += "<line x1=\"" + std::to_string(kLeft) + "\" y1=\"" + std::to_string(kHeight - kBottom) + "\" x2=\"" +
         std::to_string(kWidth) + "\" y2=\"" + std::to_string(kHeight - kBottom) + "\" stroke=\"#c9c2b5\"/>";
  svg += "<text x=\"" + std::to_string(kLeft - 6) + "\" y=\"" + std::to_string(kTop + 10) +
         "\" text-anchor=\"end\" font-size=\"14\" fill=\"#5b6478\">" + std::to_string(highest) + "</text>";
  svg += "<text x=\"" + std::to_string(kLeft - 6) + "\" y=\"" + std::to_string(kHeight - kBottom) +
         "\" text-anchor=\"end\" font-size=\"14\" fill=\"#5b6478\">0</text>";
  for (std::size_t s = 0; s < series.size(); ++s) {
    for (std::size_t d = 0; d < series[s].values.size(); ++d) {
      // Scaled so that the highest value fills the 122 units: 5 with a highest of 20 is 30.5 high.
      // When no value is above zero the height is 0, which avoids the division and draws no bar.
      const double h = highest ? plotHeight * static_cast<double>(series[s].values[d]) / static_cast<double>(highest) : 0;
      if (h <= 0) continue;
      // The 1 is half of the free space in the slot. With the widths above, the second series' bar
      // of the first day starts at 48 + 1 + 8.2 = 57.2.
      const double x = kLeft + slot * static_cast<double>(d) + 1 + bar * static_cast<double>(s);
      svg += "<rect x=\"" + Number(x) + "\" y=\"" + Number(kHeight - kBottom - h) + "\" width=\"" + Number(bar) +
             "\" height=\"" + Number(h) + "\" fill=\"" + std::string(series[s].colour) + "\"><title>" +
             std::to_string(series[s].values[d]) + "</title></rect>";
    }
  }
  svg += "<text x=\"" + std::to_string(kLeft) + "\" y=\"" + std::to_string(kHeight - 4) +
         "\" font-size=\"14\" fill=\"#5b6478\">" + HtmlEscape(firstDay) + "</text>";
  svg += "<text x=\"" + std::to_string(kWidth) + "\" y=\"" + std::to_string(kHeight - 4) +
         "\" text-anchor=\"end\" font-size=\"14\" fill=\"#5b6478\">" + HtmlEscape(lastDay) + "</text>";
  return svg + "</svg></figure>";
}

}  // namespace brisk::server
