#pragma once
// The application: the object world, screens, time, input, routines, renderer and the main loop.
//
// One frame, in this fixed order (RunFrame):
//   1. time      the frame's time is taken (fixed frame time, or the real time since the last frame)
//   2. input     window events are collected; queued pointer and key events reach their controls
//   3. set-ups   Start for every active component that has not started yet (first set-ups, Awake,
//                already ran when the objects were made)
//   4. update    Update of every active component, in tree order
//   5. routines  every routine whose wait is over runs to its next wait
//   6. physics   the physics world, once something made it, advances by the scaled frame time
//                in fixed steps and then delivers its trigger contacts (PhysicsWorld.h)
//   7. pumps     the work budget: the callbacks registered with AddPump (the platform's services)
//                run, then every routine whose condition now holds (a request that completed, a
//                background job that finished) goes on at once; again and again until a round
//                changes nothing and nothing is in flight, or the frame's workBudget is spent.
//                While something is in flight the loop sleeps until a pump's worker or a job
//                wakes it (WakeMainLoop), so a chain of requests runs at the network's pace.
//   8. end       objects destroyed this frame are freed (OnDestroy), then a pending
//                asynchronous screen load happens, then the AddFrameEnd callbacks run (the
//                platform writes the frame's changed settings here, in one write)
//   9. render    layout, then drawing (layout only when headless); a requested screenshot is taken
// A paced Run() spends the rest of each frame in the same loop (RunIdleUntil) instead of sleeping.
// All of it runs on the calling thread; nothing here is thread-safe.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/PhysicsWorld.h"
#include "engine/Renderer.h"
#include "engine/Routine.h"
#include "engine/ScreenLoad.h"
#include "engine/Sound.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/WorkerPool.h"

namespace brisk::engine {

namespace detail {
class World;
class RoutineScheduler;
class MainLoopWaker;
}  // namespace detail

enum class LogLevel { kLog, kWarning, kError };

// Receives the engine's own diagnostics (unknown screens and the like).
using LogSink = std::function<void(LogLevel level, std::string_view line)>;

// Builds a screen: makes its root objects with app.CreateObject and wires their components.
using ScreenBuilder = std::function<void(Application& app)>;

struct ApplicationOptions {
  // Seconds each frame advances. 0 measures the real time between frames (capped at 0.25 s), as a
  // windowed run wants; tests and headless sessions keep the fixed 1/60 s.
  float fixedFrameTime = 1.0f / 60.0f;
  // Frames per second Run() aims for when the renderer has a window (0: as fast as possible).
  int targetFps = 60;
  // The wall clock; null means the system clock.
  std::shared_ptr<Clock> clock;
  // Where the engine's diagnostics go; null writes them to standard error.
  LogSink logSink;
  // The canvas colour behind everything.
  Colour background{20, 22, 28, 255};
  // How long after its start a frame may go on pumping and resuming routines (step 7); 0 runs
  // the pumps and the held routines once.
  std::chrono::microseconds workBudget{4000};
};

// Limits for RunUntil; whichever is reached first ends the run.
struct RunLimits {
  std::int64_t maxFrames = 100000;
  std::chrono::milliseconds maxRealTime{10000};
};

class Application {
 public:
  // `renderer` null means headless.
  explicit Application(ApplicationOptions options = {}, std::unique_ptr<Renderer> renderer = nullptr);
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  // Ends every routine and destroys every object (OnDisable, OnDestroy).
  ~Application();

  // --- Objects ---
  // Makes an active object, a root when `parent` is null; owned by its parent or the world.
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // Builds `tmpl` under a new root named "<name>(Clone)", appended as the last child of `parent`
  // (a root when null). Awake runs for the whole tree once the build returns; Start comes later.
  GameObject& Instantiate(const Template& tmpl, GameObject* parent = nullptr);
  // Destroys `object` and its subtree: from now on it is never found, updated, drawn or given
  // input, and its routines are ended; OnDisable runs now, OnDestroy and the freeing at the end
  // of the frame. Destroying twice is harmless.
  void Destroy(GameObject& object);
  // Marks `object` to survive screen loads; an object that is not a root is moved to the root.
  // Survivors are drawn over every screen loaded after them and take the pointer first.
  void DontDestroyOnLoad(GameObject& object);
  // The first active object (screen objects and survivors, depth first) named `path` ("Name" or
  // "Parent/Child", see GameObject::FindChild), or null.
  GameObject* Find(std::string_view path) const;
  // Every active object named `path`, in tree order.
  std::vector<GameObject*> FindAll(std::string_view path) const;
  // The first active component of type T in the tree, or null.
  template <class T>
  T* FindComponent() const;
  // The root objects (live ones), in order.
  std::vector<GameObject*> Roots() const;

  // --- Screens ---
  // Registers (or replaces) the screen `name`.
  void RegisterScreen(std::string name, ScreenBuilder builder);
  bool HasScreen(std::string_view name) const;
  // Replaces every object but the survivors with a fresh build of `name`, at once. An unknown
  // name logs an error, changes nothing and returns false. Called inside a builder, it is turned
  // into an asynchronous load.
  bool LoadScreen(std::string_view name);
  // Loads `name` at the end of this frame (a later call in the same frame wins over an earlier
  // one). An unknown name logs an error and returns a load that is done and failed.
  std::shared_ptr<ScreenLoad> LoadScreenAsync(std::string_view name);
  // The name of the screen last loaded (empty before the first load).
  const std::string& CurrentScreen() const { return currentScreen_; }

  // --- Routines ---
  // Starts a routine owned by the application itself: screen loads do not end it.
  template <class T>
  RoutineHandle StartCoroutine(Routine<T> routine) {
    return StartFrame(routine.Release());
  }
  // The worker pool for background jobs (its threads start with the first job).
  WorkerPool& Workers() { return workers_; }

  // --- Main loop ---
  // Adds a callback run in the pumps step (for example the platform's Pump), one or more times a
  // frame. `busy`, when given, says whether the service has work in flight that a later pump will
  // hand over; the frame's budget loop waits for that work (the service calls WakeMainLoop when
  // some finishes).
  void AddPump(std::function<void()> pump, std::function<bool()> busy = {});
  // Adds a callback run once at the end of every frame, after the frees and a pending load.
  void AddFrameEnd(std::function<void()> hook);
  // Any thread: work a pump or a background job hands over has finished; a budget loop waiting
  // for it goes on at once.
  void WakeMainLoop();
  // Until `deadline`: pumps and resumes routines as the budget loop does, sleeping while nothing
  // is in flight. A paced Run() spends the time between frames here.
  void RunIdleUntil(std::chrono::steady_clock::time_point deadline);
  // Runs one frame.
  void RunFrame();
  // Runs `count` frames.
  void RunFrames(int count);
  // Runs frames until `condition` holds (checked before each frame and after the last) or a limit
  // is reached; returns whether the condition held.
  bool RunUntil(const std::function<bool()>& condition, RunLimits limits = {});
  // Runs frames until Quit; returns 0.
  int Run();
  // Ends the run after the current frame: OnApplicationQuit is called on every component, then
  // every object is destroyed.
  void Quit();
  bool QuitRequested() const { return quitRequested_; }

  // --- Services ---
  Time& GetTime() { return time_; }
  const Time& GetTime() const { return time_; }
  Input& GetInput() { return *input_; }
  Renderer& GetRenderer() { return *renderer_; }
  // Where the game's sounds go: silent until SetSound installs an output.
  Sound& GetSound() { return *sound_; }
  // Replaces the sound output (null: silent again); the application owns it and closes it before
  // the renderer.
  void SetSound(std::unique_ptr<Sound> sound);
  // The 2D physics world, made on first use (a screen without bodies never makes one); lives as
  // long as the application.
  PhysicsWorld& Physics();
  bool HasPhysics() const { return physics_ != nullptr; }
  bool IsHeadless() const { return renderer_->IsHeadless(); }
  // The player's text size as a factor of the sizes screens are built with (1 = as built); every
  // label grows its text by it as far as its rectangle leaves room, from the next frame drawn.
  void SetTextScale(float scale) { textScale_ = scale; }
  float TextScale() const { return textScale_; }
  // Asks for a PNG of the next rendered frame at `path`; the result lands in LastScreenshotError().
  void RequestScreenshot(std::string path);
  // Draws the current state at once and writes it as PNG to `path`; false with `error` when
  // headless or when writing fails.
  bool SaveScreenshot(const std::string& path, std::string& error);
  // The error of the last requested screenshot (empty when it worked).
  const std::string& LastScreenshotError() const { return screenshotError_; }
  // The live object tree as JSON: screen name, then each object's name, active and shown flags,
  // components, the texts of labels and inputs (passwords masked), interactable, toggle state
  // and children.
  std::string DumpTree() const;
  // Writes a diagnostic through the log sink.
  void Log(LogLevel level, std::string_view line) const;

  // The engine internals; for the engine's own classes.
  detail::World& ObjectWorld() { return *world_; }
  const detail::World& ObjectWorld() const { return *world_; }
  detail::RoutineScheduler& Routines() { return *routines_; }

 private:
  RoutineHandle StartFrame(detail::StartableFrame frame);
  void FinishQuit();
  void Render(const std::string& screenshotPath, std::string& error);
  float NextFrameTime();
  // Step 7: pumps and held routines until nothing changes or `deadline`; `idle` sleeps out the
  // rest of the time when nothing is in flight.
  void PumpAndResume(std::chrono::steady_clock::time_point deadline, bool idle);
  void RunPumps();
  bool PumpsBusy() const;

  ApplicationOptions options_;
  Time time_;
  std::unique_ptr<Renderer> renderer_;
  // After the renderer, so it closes before the renderer quits SDL.
  std::unique_ptr<Sound> sound_;
  // Before the world: components leave the physics world as they are destroyed.
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<detail::RoutineScheduler> routines_;
  std::unique_ptr<detail::World> world_;
  float textScale_ = 1.0f;
  std::unique_ptr<Input> input_;
  // Before the workers: their threads wake it until they stop.
  std::unique_ptr<detail::MainLoopWaker> waker_;
  WorkerPool workers_;
  std::map<std::string, ScreenBuilder, std::less<>> screens_;
  struct Pump {
    std::function<void()> run;
    std::function<bool()> busy;
  };
  std::vector<Pump> pumps_;
  std::vector<std::function<void()>> frameEnds_;

  std::string currentScreen_;
  std::shared_ptr<ScreenLoad> pendingLoad_;
  std::string screenshotPath_;
  std::string screenshotError_;
  std::chrono::steady_clock::time_point lastFrameAt_;
  bool haveLastFrame_ = false;
  bool quitRequested_ = false;
  bool quitDone_ = false;
};

template <class T>
T* Application::FindComponent() const {
  for (GameObject* root : Roots()) {
    if (auto* found = root->GetComponentInChildren<T>()) return found;
  }
  return nullptr;
}

}  // namespace brisk::engine
