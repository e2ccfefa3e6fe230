/*
 * Forwards stopping and starting routines to the scheduler held in their state.
 */
#include "engine/Routine.h"

#include "engine/WaitCombinators.h"
#include "engine/detail/RoutineScheduler.h"

namespace brisk::engine {

void RoutineHandle::Stop() {
  if (state_ && !state_->Done()) state_->scheduler->Stop(*state_);
}

namespace detail {

// Sharing the parent's owner ties both routines to its deactivation.
RoutineHandle StartUnder(RoutineState& parent, StartableFrame frame) {
  return parent.scheduler->Start(frame, parent.owner);
}

}  // namespace detail

}  // namespace brisk::engine
