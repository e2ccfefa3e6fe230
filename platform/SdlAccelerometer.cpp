/*
 * Finds an accelerometer through SDL, holds it open together with one start of the sensor
 * subsystem, and reads timed samples from it until it is destroyed.
 */
#include "platform/SdlAccelerometer.h"

#include <SDL.h>

namespace brisk::platform {

std::unique_ptr<SdlAccelerometer> SdlAccelerometer::Find() {
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return nullptr;
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
    if (SDL_Sensor* sensor = SDL_SensorOpen(i)) {
      const char* name = SDL_SensorGetName(sensor);
      // The object takes over both the open sensor and the subsystem start, so this return skips
      // the SDL_QuitSubSystem below.
      return std::unique_ptr<SdlAccelerometer>(
          new SdlAccelerometer(sensor, std::string("accelerometer ") + (name != nullptr ? name : "(SDL)")));
    }
  }
  SDL_QuitSubSystem(SDL_INIT_SENSOR);
  return nullptr;
}

SdlAccelerometer::~SdlAccelerometer() {
  // The sensor is closed before the subsystem it belongs to is stopped.
  SDL_SensorClose(static_cast<SDL_Sensor*>(sensor_));
  SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

std::string SdlAccelerometer::Name() const { return name_; }

std::optional<AccelerometerSample> SdlAccelerometer::Read(std::string& error) {
  // Refreshes the values SDL holds, which SDL_SensorGetData only copies out.
  SDL_SensorUpdate();
  float data[3] = {0.0f, 0.0f, 0.0f};
  if (SDL_SensorGetData(static_cast<SDL_Sensor*>(sensor_), data, 3) != 0) {
    error = "The accelerometer cannot be read any more: " + std::string(SDL_GetError());
    return std::nullopt;
  }
  // SDL gives m/s^2 with gravity included, as the step detector expects.
  return AccelerometerSample{SteadySeconds(), data[0], data[1], data[2]};
}

}  // namespace brisk::platform
