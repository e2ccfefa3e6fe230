/*
 * Runs the main loop and ties the object world, routines, screens, input and renderer to it. Run,
 * RunFrames and RunUntil all advance through RunFrame, and a paced Run spends its spare time in
 * the same pump-and-resume loop that a frame uses. A quit, an asynchronous screen load or a
 * requested screenshot is only stored when asked for and carried out late in a frame. Quitting
 * takes two flags: quitRequested_ lets the current frame finish, while quitDone_ marks the
 * teardown and turns later frames into no-ops.
 */
#include "engine/Application.h"

#include <algorithm>
#include <cstdio>
#include <thread>

#include "engine/HeadlessRenderer.h"
#include "engine/detail/MainLoopWaker.h"
#include "engine/detail/RoutineScheduler.h"
#include "engine/detail/UiTree.h"
#include "engine/detail/World.h"

namespace brisk::engine {

namespace {

// A frame that took longer than this (a debugger stop, a slow disk) counts as this long, so game
// time never jumps far ahead.
constexpr float kMaxMeasuredFrame = 0.25f;

void WriteToStandardError(LogLevel level, std::string_view line) {
  const char* prefix = level == LogLevel::kError ? "error: " : level == LogLevel::kWarning ? "warning: " : "";
  // The explicit length is needed because a string_view need not end in a null character.
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}

}  // namespace

Application::Application(ApplicationOptions options, std::unique_ptr<Renderer> renderer)
    : options_(std::move(options)),
      time_(options_.clock),
      renderer_(renderer ? std::move(renderer) : std::make_unique<HeadlessRenderer>()),
      sound_(std::make_unique<SilentSound>()),
      routines_(std::make_unique<detail::RoutineScheduler>(time_)),
      world_(std::make_unique<detail::World>(*this)),
      input_(std::make_unique<Input>(*world_)),
      waker_(std::make_unique<detail::MainLoopWaker>()) {
  // Log calls the sink without a null check, so an absent one is filled in here.
  if (!options_.logSink) options_.logSink = WriteToStandardError;
  workers_.SetOnWorkDone([waker = waker_.get()] { waker->Wake(); });
}

Application::~Application() {
  // Routines go first: their frames may refer to components.
  routines_->StopAll();
  world_->DestroyAll();
  // Hooks that run while the objects are destroyed can start application routines; this second
  // pass ends those.
  routines_->StopAll();
}

GameObject& Application::CreateObject(std::string name, GameObject* parent) {
  return world_->Create(std::move(name), parent);
}

GameObject& Application::Instantiate(const Template& tmpl, GameObject* parent) {
  world_->BeginBuild();
  GameObject& root = world_->Create(tmpl.name + "(Clone)", parent);
  if (tmpl.build) tmpl.build(root);
  world_->EndBuild();
  return root;
}

void Application::Destroy(GameObject& object) { world_->Destroy(object); }

void Application::SetSound(std::unique_ptr<Sound> sound) {
  // GetSound dereferences the pointer unchecked, so null becomes a silent output.
  sound_ = sound ? std::move(sound) : std::make_unique<SilentSound>();
}

void Application::DontDestroyOnLoad(GameObject& object) {
  world_->MakeRoot(object);
  object.survivesLoads_ = true;
}

GameObject* Application::Find(std::string_view path) const { return world_->Find(path); }

std::vector<GameObject*> Application::FindAll(std::string_view path) const { return world_->FindAll(path); }

std::vector<GameObject*> Application::Roots() const { return world_->Roots(); }

void Application::RegisterScreen(std::string name, ScreenBuilder builder) {
  screens_[std::move(name)] = std::move(builder);
}

bool Application::HasScreen(std::string_view name) const { return screens_.find(name) != screens_.end(); }

bool Application::LoadScreen(std::string_view name) {
  const auto it = screens_.find(name);
  if (it == screens_.end()) {
    Log(LogLevel::kError, "Screen '" + std::string(name) + "' is not part of the build");
    return false;
  }
  // Replacing the tree now would destroy objects the running builder may still be using. The load
  // is queued instead, so true here means accepted, not yet loaded.
  if (world_->Building()) {
    LoadScreenAsync(name);
    return true;
  }
  world_->DestroyScreenObjects();
  currentScreen_ = it->first;
  // Copy: the builder may register screens and so touch the map.
  const ScreenBuilder builder = it->second;
  world_->BeginBuild();
  if (builder) builder(*this);
  // Runs after the builder, once the new roots exist for the survivors to be placed above.
  world_->RaiseSurvivors();
  world_->EndBuild();
  return true;
}

std::shared_ptr<ScreenLoad> Application::LoadScreenAsync(std::string_view name) {
  auto load = std::make_shared<ScreenLoad>(std::string(name));
  if (!HasScreen(name)) {
    Log(LogLevel::kError, "Screen '" + std::string(name) + "' is not part of the build");
    load->Finish(false);
    return load;
  }
  if (pendingLoad_) pendingLoad_->Finish(false);  // replaced by this later call
  pendingLoad_ = load;
  return load;
}

RoutineHandle Application::StartFrame(detail::StartableFrame frame) { return routines_->Start(frame, nullptr); }

void Application::AddPump(std::function<void()> pump, std::function<bool()> busy) {
  pumps_.push_back({std::move(pump), std::move(busy)});
}

void Application::WakeMainLoop() { waker_->Wake(); }

void Application::AddFrameEnd(std::function<void()> hook) { frameEnds_.push_back(std::move(hook)); }

void Application::RunPumps() {
  // Index loop: a pump may add another.
  for (std::size_t i = 0; i < pumps_.size(); ++i) pumps_[i].run();
}

bool Application::PumpsBusy() const {
  // Jobs on the worker pool count as work in flight too. A pump registered without a busy callback
  // never keeps the loop waiting.
  if (workers_.Pending() > 0) return true;
  return std::any_of(pumps_.begin(), pumps_.end(), [](const Pump& pump) { return pump.busy && pump.busy(); });
}

// Each round pumps, resumes and then tests the deadline, so one full round runs even when the time
// is already spent. With a 4 ms budget and 5 ms used by the earlier steps, the services are still
// pumped once.
void Application::PumpAndResume(std::chrono::steady_clock::time_point deadline, bool idle) {
  for (;;) {
    // Read before pumping: a wake that comes while the pumps run ends the wait below at once.
    const std::uint64_t seen = waker_->Generation();
    RunPumps();
    const bool resumed = routines_->ResumeHeld();
    // Objects the routines made get their set-up before the frame draws them.
    if (resumed) world_->RunStarts();
    if (quitRequested_ || std::chrono::steady_clock::now() >= deadline) return;
    // A resumed routine may have started new work or met another routine's condition, so pump
    // again before considering a wait.
    if (resumed) continue;
    if (!idle && !PumpsBusy()) return;
    waker_->WaitPast(seen, deadline);
  }
}

void Application::RunIdleUntil(std::chrono::steady_clock::time_point deadline) {
  if (quitDone_) return;
  PumpAndResume(deadline, true);
}

PhysicsWorld& Application::Physics() {
  if (!physics_) physics_ = std::make_unique<PhysicsWorld>();
  return *physics_;
}

// A fixed frame time returns before the clock is read. Otherwise the first frame counts as 1/60 s,
// having no predecessor. The true time is stored even when the result is capped, so after a 2 s
// stall the frame gets 0.25 s and the rest is dropped, not carried over.
float Application::NextFrameTime() {
  if (options_.fixedFrameTime > 0.0f) return options_.fixedFrameTime;
  const auto now = std::chrono::steady_clock::now();
  float seconds = 1.0f / 60.0f;
  if (haveLastFrame_) seconds = std::chrono::duration<float>(now - lastFrameAt_).count();
  lastFrameAt_ = now;
  haveLastFrame_ = true;
  return std::min(seconds, kMaxMeasuredFrame);
}

void Application::RunFrame() {
  if (quitDone_) return;
  const auto frameStarted = std::chrono::steady_clock::now();
  time_.BeginFrame(NextFrameTime());

  if (!renderer_->PollEvents(*input_)) Quit();
  // Hit testing needs this frame's layout; the render step lays out again for drawing.
  if (input_->Pending() > 0) detail::LayoutTree(*world_);
  input_->Dispatch();
  // Follows the dispatch, so a focus change made by this frame's input takes effect at once.
  renderer_->SetTextEntry(input_->Focused() != nullptr);

  world_->RunStarts();
  world_->RunUpdates();
  routines_->RunPass();
  if (physics_) physics_->Advance(time_.DeltaTime());
  // The budget counts from the start of the frame, so slow updates leave less time for waiting
  // here.
  PumpAndResume(frameStarted + options_.workBudget, false);

  // A few rounds: OnDestroy may destroy more.
  for (int round = 0; round < 4 && world_->FreeDestroyed(); ++round) {
  }
  // Emptied before the load runs, so a load requested by the builder becomes a fresh pending one
  // for the next frame and does not finish this one as replaced.
  if (auto load = std::exchange(pendingLoad_, nullptr)) {
    const bool loaded = LoadScreen(load->Name());
    // Frees the old screen's objects before the load is reported as finished.
    world_->FreeDestroyed();
    load->Finish(loaded);
  }
  for (std::size_t i = 0; i < frameEnds_.size(); ++i) frameEnds_[i]();

  std::string path = std::exchange(screenshotPath_, {});
  std::string error;
  Render(path, error);
  if (!path.empty()) {
    // Written only when a screenshot was requested, so later frames keep the last result.
    screenshotError_ = error;
    if (!error.empty()) Log(LogLevel::kError, "Screenshot " + path + " failed: " + error);
  }

  // Comes after rendering, so a screenshot requested before the quit is still taken.
  if (quitRequested_) FinishQuit();
}

void Application::Render(const std::string& screenshotPath, std::string& error) {
  detail::LayoutTree(*world_);
  if (renderer_->IsHeadless()) {
    if (!screenshotPath.empty()) error = "no renderer in headless mode";
    return;
  }
  renderer_->BeginFrame(options_.background);
  detail::DrawTree(*world_, *renderer_, textScale_);
  renderer_->EndFrame(screenshotPath, error);
}

void Application::RunFrames(int count) {
  for (int i = 0; i < count && !quitDone_; ++i) RunFrame();
}

// With maxFrames 3 the condition is checked up to four times, and with 0 just once without running
// a frame. The time limit is tested between frames, so a long frame can overrun it.
bool Application::RunUntil(const std::function<bool()>& condition, RunLimits limits) {
  const auto deadline = std::chrono::steady_clock::now() + limits.maxRealTime;
  for (std::int64_t frame = 0; frame < limits.maxFrames; ++frame) {
    if (condition()) return true;
    if (quitDone_ || std::chrono::steady_clock::now() >= deadline) return false;
    RunFrame();
  }
  return condition();
}

int Application::Run() {
  const bool paced = !renderer_->IsHeadless() && options_.targetFps > 0;
  // At 60 frames per second the budget is 1'000'000'000 / 60 = 16'666'666 ns. The paced test also
  // keeps a target of 0 out of the division.
  const auto frameBudget = paced ? std::chrono::nanoseconds(1'000'000'000 / options_.targetFps)
                                 : std::chrono::nanoseconds(0);
  while (!quitDone_) {
    const auto started = std::chrono::steady_clock::now();
    RunFrame();
    if (paced) RunIdleUntil(started + frameBudget);
  }
  return 0;
}

void Application::Quit() { quitRequested_ = true; }

void Application::FinishQuit() {
  if (quitDone_) return;
  // Set before the hooks run, so a hook that calls RunFrame or RunIdleUntil returns at once
  // instead of re-entering the loop.
  quitDone_ = true;
  world_->CallApplicationQuit();
  routines_->StopAll();
  world_->DestroyAll();
}

void Application::RequestScreenshot(std::string path) { screenshotPath_ = std::move(path); }

bool Application::SaveScreenshot(const std::string& path, std::string& error) {
  error.clear();
  if (renderer_->IsHeadless()) {
    error = "no renderer in headless mode";
    return false;
  }
  // Draws outside the frame sequence and leaves both a pending request and LastScreenshotError
  // untouched.
  Render(path, error);
  return error.empty();
}

void Application::Log(LogLevel level, std::string_view line) const { options_.logSink(level, line); }

}  // namespace brisk::engine
