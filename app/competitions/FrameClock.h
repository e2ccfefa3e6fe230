#pragma once
// The phone's local time for the current frame, read from the wall clock at most once per frame
// however many cards ask for it.

#include <cstdint>

#include "app/competitions/EndDate.h"
#include "engine/Time.h"

namespace brisk::app::competitions {

class FrameClock {
 public:
  // Local now for the frame `time` is in; the first call of a frame reads the wall clock.
  LocalMoment Now(const engine::Time& time) {
    if (time.FrameCount() != frame_) {
      frame_ = time.FrameCount();
      now_ = ToLocalMoment(time.Now());
    }
    return now_;
  }

 private:
  std::int64_t frame_ = -1;
  LocalMoment now_ = 0;
};

}  // namespace brisk::app::competitions
