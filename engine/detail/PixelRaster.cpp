/*
 * Converts fractional rectangles to grid shapes, then walks a shape row by row to fill a
 * PixelCoverage. For each row, Extent splits the columns into empty, partly covered and full
 * stretches; full stretches become runs, and partly covered pixels are measured one at a time and
 * sorted into edge buckets. Both steps read corner tables that CornerOf builds once per radius and
 * keeps in the raster, so even a coverage query can change its state.
 */
#include "engine/detail/PixelRaster.h"

#include <algorithm>
#include <cmath>

namespace brisk::engine::detail {

namespace {

constexpr int kSamplesPerSide = 4;  // kSamplesPerSide squared is kFullCoverage
// Radii seen at once stay few (a theme uses a handful); past this many the table starts over.
constexpr std::size_t kMaxCorners = 64;

// Halves round away from zero: 0.5 gives 1 and -0.5 gives -1.
int Round(float value) { return static_cast<int>(std::lround(value)); }

}  // namespace

PixelShape SnapToPixels(float x, float y, float w, float h, float radius) {
  PixelShape shape;
  shape.left = Round(x);
  shape.right = Round(x + w);
  // For example, x 3.6 and w 0.3 round to 4 and 4, so right becomes 5. A width of zero or less
  // stays empty.
  if (w > 0.0f && shape.right <= shape.left) shape.right = shape.left + 1;
  shape.top = Round(y);
  shape.bottom = Round(y + h);
  if (h > 0.0f && shape.bottom <= shape.top) shape.bottom = shape.top + 1;
  // Half the shorter side keeps opposite corner squares from overlapping, which the row and column
  // lookups rely on. The outer max keeps the clamp's range valid for negative sizes.
  const int limit = std::max(0, std::min(shape.right - shape.left, shape.bottom - shape.top) / 2);
  shape.radius = std::clamp(Round(radius), 0, limit);
  return shape;
}

void PixelCoverage::Clear() {
  runs.clear();
  for (auto& level : edges) level.clear();
}

// Keeps the last distinct row's runs open and grows them while rows match. A 10 x 10 shape at the
// origin with radius 1 gives runs of 8 x 1, 10 x 8 and 8 x 1, plus four corner pixels in
// edges[13].
void PixelRaster::Rasterise(const PixelShape& outer, const PixelShape* hole, PixelCoverage& out) {
  out.Clear();
  if (outer.Empty()) return;
  if (hole != nullptr && hole->Empty()) hole = nullptr;
  // A row has at most two runs (either side of a hole); equal rows merge into taller runs.
  std::array<PixelRect, 2> open{};
  int openCount = 0;
  for (int y = outer.top; y < outer.bottom; ++y) {
    const RowExtent o = Extent(outer, y);
    const bool besideHole = hole != nullptr && y >= hole->top && y < hole->bottom;
    const RowExtent h = besideHole ? Extent(*hole, y) : RowExtent{};
    std::array<PixelRect, 2> row{};
    int rowCount = 0;
    auto addRun = [&](int from, int to) {
      if (to > from) row[rowCount++] = PixelRect{from, y, to - from, 1};
    };
    if (besideHole) {
      // The left run stops where the hole begins to cover anything and the right one starts where
      // it has ended, so partly cut pixels go to the edges. With a full stretch 0 to 10 and a
      // square hole 2 to 8, the runs are 0 to 2 and 8 to 10.
      addRun(o.fullStart, std::min(o.fullEnd, h.emptyEnd));
      addRun(std::max(o.fullStart, h.coveredEnd), o.fullEnd);
    } else {
      addRun(o.fullStart, o.fullEnd);
    }
    bool sameAsAbove = rowCount == openCount;
    for (int i = 0; i < rowCount && sameAsAbove; ++i) sameAsAbove = row[i].x == open[i].x && row[i].w == open[i].w;
    if (sameAsAbove) {
      for (int i = 0; i < openCount; ++i) ++open[i].h;
    } else {
      out.runs.insert(out.runs.end(), open.begin(), open.begin() + openCount);
      open = row;
      openCount = rowCount;
    }

    AddEdges(outer, hole, y, o.emptyEnd, o.fullStart, out);
    AddEdges(outer, hole, y, o.fullEnd, o.coveredEnd, out);
    if (besideHole) {
      // The hole's own edge pixels where the outer shape is full; the rest were listed above.
      AddEdges(outer, hole, y, std::max(h.emptyEnd, o.fullStart), std::min(h.fullStart, o.fullEnd), out);
      AddEdges(outer, hole, y, std::max(h.fullEnd, o.fullStart), std::min(h.coveredEnd, o.fullEnd), out);
    }
  }
  // The last group has no differing row after it to flush it.
  out.runs.insert(out.runs.end(), open.begin(), open.begin() + openCount);
}

int PixelRaster::CoverageAt(const PixelShape& shape, int x, int y) {
  if (x < shape.left || x >= shape.right || y < shape.top || y >= shape.bottom) return 0;
  const int r = shape.radius;
  int row = -1;
  if (y < shape.top + r) row = y - shape.top;
  if (y >= shape.bottom - r) row = shape.bottom - 1 - y;
  int column = -1;
  if (x < shape.left + r) column = x - shape.left;
  if (x >= shape.right - r) column = shape.right - 1 - x;
  // Radius 0 also ends here, since neither index is set.
  if (row < 0 || column < 0) return kFullCoverage;
  return CornerOf(r).levels[static_cast<std::size_t>(row * r + column)];
}

// The returned reference holds only until a later call, which may empty the table.
const PixelRaster::Corner& PixelRaster::CornerOf(int radius) {
  if (auto it = corners_.find(radius); it != corners_.end()) return it->second;
  if (corners_.size() >= kMaxCorners) corners_.clear();
  Corner& corner = corners_[radius];
  corner.radius = radius;
  const auto side = static_cast<std::size_t>(radius);
  corner.levels.assign(side * side, 0);
  corner.emptyColumns.assign(side, 0);
  corner.openColumns.assign(side, 0);
  // The arc's centre is the square's inner corner, at (radius, radius).
  const auto r = static_cast<float>(radius);
  for (int row = 0; row < radius; ++row) {
    for (int column = 0; column < radius; ++column) {
      int inside = 0;
      for (int sy = 0; sy < kSamplesPerSide; ++sy) {
        for (int sx = 0; sx < kSamplesPerSide; ++sx) {
          const float dx = r - (static_cast<float>(column) + (static_cast<float>(sx) + 0.5f) / kSamplesPerSide);
          const float dy = r - (static_cast<float>(row) + (static_cast<float>(sy) + 0.5f) / kSamplesPerSide);
          // With radius 1, 13 of the 16 samples pass, so the single corner pixel has level 13.
          if (dx * dx + dy * dy <= r * r) ++inside;
        }
      }
      corner.levels[static_cast<std::size_t>(row * radius + column)] = static_cast<std::uint8_t>(inside);
      // Coverage only grows towards the arc's centre, so the leading columns are counted in one pass.
      if (inside == 0) ++corner.emptyColumns[static_cast<std::size_t>(row)];
      // Empty columns count here too, so this is never less than the empty count.
      if (inside < kFullCoverage) ++corner.openColumns[static_cast<std::size_t>(row)];
    }
  }
  return corner;
}

// Needs y within the shape, as bottom rows mirror the top ones. For columns 10 to 20 with radius
// 1, the top row yields 10, 11, 19, 20.
PixelRaster::RowExtent PixelRaster::Extent(const PixelShape& shape, int y) {
  const int r = shape.radius;
  if (r == 0 || (y >= shape.top + r && y < shape.bottom - r)) {
    return {shape.left, shape.left, shape.right, shape.right};
  }
  const auto row = static_cast<std::size_t>(y < shape.top + r ? y - shape.top : shape.bottom - 1 - y);
  const Corner& corner = CornerOf(r);
  return {shape.left + corner.emptyColumns[row], shape.left + corner.openColumns[row],
          shape.right - corner.openColumns[row], shape.right - corner.emptyColumns[row]};
}

// A pixel fully inside the outer shape and 5 sixteenths inside the hole keeps 11.
int PixelRaster::Level(const PixelShape& outer, const PixelShape* hole, int x, int y) {
  return CoverageAt(outer, x, y) - (hole != nullptr ? CoverageAt(*hole, x, y) : 0);
}

void PixelRaster::AddEdges(const PixelShape& outer, const PixelShape* hole, int y, int from, int to,
                           PixelCoverage& out) {
  for (int x = from; x < to; ++x) {
    const int level = Level(outer, hole, x, y);
    // Level 16 would also index past the last bucket.
    if (level > 0 && level < kFullCoverage) out.edges[static_cast<std::size_t>(level)].push_back({x, y});
  }
}

}  // namespace brisk::engine::detail
