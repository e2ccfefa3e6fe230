#pragma once
// Turns a rounded rectangle, or the ring between two of them, into whole window pixels: runs of
// fully covered pixels, and the edge pixels of the corner arcs grouped by how much of them the
// shape covers. Every pixel of the shape is listed exactly once, so translucent fills blend evenly
// and shapes drawn at a fractional scale show no seams where their parts meet.

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace brisk::engine::detail {

// An edge pixel's coverage is counted in sixteenths (4 x 4 samples); kFullCoverage is inside.
constexpr int kFullCoverage = 16;

struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

struct PixelPoint {
  int x = 0;
  int y = 0;
};

// A rounded rectangle on the pixel grid: columns [left, right), rows [top, bottom), corners of
// `radius` pixels (at most half the shorter side).
struct PixelShape {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int radius = 0;
  bool Empty() const { return right <= left || bottom <= top; }
};

// Snaps a rectangle given in fractional pixels to the grid. Each edge goes to its nearest pixel
// boundary, so rectangles that touch still touch; a rectangle thinner than a pixel keeps one.
PixelShape SnapToPixels(float x, float y, float w, float h, float radius);

// The pixels of one shape; kept by the caller and reused from draw to draw.
struct PixelCoverage {
  std::vector<PixelRect> runs;  // fully covered, disjoint
  // edges[level]: pixels covered level sixteenths (1..15), disjoint from the runs.
  std::array<std::vector<PixelPoint>, kFullCoverage> edges;
  void Clear();
};

class PixelRaster {
 public:
  // Lists the pixels of `outer` less those of `hole` (null for a plain fill) into `out`. The hole
  // is expected inside `outer`, as an outline's inner edge is.
  void Rasterise(const PixelShape& outer, const PixelShape* hole, PixelCoverage& out);
  // Sixteenths of pixel (x, y) inside `shape`, 0 to kFullCoverage.
  int CoverageAt(const PixelShape& shape, int x, int y);

 private:
  // The coverage of one corner square, row 0 and column 0 at the shape's outer edges.
  struct Corner {
    int radius = 0;
    std::vector<std::uint8_t> levels;  // radius x radius, row-major
    std::vector<int> emptyColumns;     // per row: leading columns with no coverage
    std::vector<int> openColumns;      // per row: leading columns not fully covered
  };
  // Per row, [emptyEnd, fullStart) and [fullEnd, coveredEnd) are the edge pixels.
  struct RowExtent {
    int emptyEnd = 0;
    int fullStart = 0;
    int fullEnd = 0;
    int coveredEnd = 0;
  };

  const Corner& CornerOf(int radius);
  RowExtent Extent(const PixelShape& shape, int y);
  int Level(const PixelShape& outer, const PixelShape* hole, int x, int y);
  void AddEdges(const PixelShape& outer, const PixelShape* hole, int y, int from, int to, PixelCoverage& out);

  std::unordered_map<int, Corner> corners_;
};

}  // namespace brisk::engine::detail
