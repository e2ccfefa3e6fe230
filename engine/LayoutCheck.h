#pragma once
// A check over the shown object tree as it would be drawn now: every label's text inside its
// rectangle at the player's text size, no smaller than a floor, and clear of every other text of
// its layer, and every control that takes the pointer reachable at its centre rather than
// covered by something drawn over it. A full-screen blocker that takes the pointer (a modal
// overlay's scrim) starts a layer of its own, and what it covers is deliberately out of reach.

#include <string>
#include <vector>

namespace brisk::engine {

class Application;

struct LayoutCheckOptions {
  // Canvas units at the built size; smaller text is reported. 0 reports none.
  float minFontSize = 0.0f;
};

struct LayoutProblem {
  std::string path;  // the object's path in the tree
  std::string what;  // what is wrong, with the sizes found
};

// Lays the tree out and checks it with the application's renderer's font metrics and its
// current text scale.
std::vector<LayoutProblem> CheckLayout(Application& app, const LayoutCheckOptions& options = {});

}  // namespace brisk::engine
