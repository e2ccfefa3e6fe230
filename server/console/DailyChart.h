#pragma once
// The overview's charts: one SVG bar chart of a figure per day, drawn by the server so that it
// shows without JavaScript and without anything fetched.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brisk::server {

struct ChartSeries {
  std::string_view label;
  std::string_view colour;  // a CSS colour
  std::vector<std::int64_t> values;  // one a day, oldest first
};

// An inline SVG of `series` side by side per day under `title`, with the first and last days'
// labels and the highest value on its scale; `firstDay` and `lastDay` are shown as given.
std::string DailyChart(std::string_view title, const std::vector<ChartSeries>& series, std::string_view firstDay,
                       std::string_view lastDay);

}  // namespace brisk::server
