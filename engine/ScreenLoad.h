#pragma once
// The progress of an asynchronous screen load, as returned by Application::LoadScreenAsync.
// Can be awaited in a routine with WaitFor(load).

#include <string>
#include <utility>

namespace brisk::engine {

class ScreenLoad {
 public:
  explicit ScreenLoad(std::string name) : name_(std::move(name)) {}

  // The screen asked for.
  const std::string& Name() const { return name_; }
  // True once the load has happened, failed, or was replaced by a later load.
  bool IsDone() const { return done_; }
  // True when the screen was built; false while pending, after a failure or when replaced.
  bool Succeeded() const { return succeeded_; }

  // Called by the engine when the load ends.
  void Finish(bool succeeded) {
    done_ = true;
    succeeded_ = succeeded;
  }

 private:
  std::string name_;
  bool done_ = false;
  bool succeeded_ = false;
};

}  // namespace brisk::engine
