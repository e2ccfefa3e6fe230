/*
 * Reads the steady clock as fractional seconds, unaffected by wall-clock changes.
 */
#include "platform/Accelerometer.h"

#include <chrono>

namespace brisk::platform {

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace brisk::platform
