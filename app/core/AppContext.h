#pragma once
// What every screen builder and controller of the app reaches: the device services and the engine.
// Built once in main() (tests build theirs over a fake platform); outlives every screen.

#include <filesystem>
#include <string>
#include <string_view>

#include "app/core/EndedSession.h"
#include "app/core/HeldIdentityToken.h"
#include "engine/Application.h"
#include "platform/ImageDecoder.h"
#include "platform/Platform.h"

namespace brisk::app {

class AppContext {
 public:
  // Neither is owned; both must outlive the context.
  AppContext(platform::Platform& platform, engine::Application& engine) : platform_(platform), engine_(engine) {
    // The pool decodes pictures, and a failed decode leaves SDL's error text in the thread's own
    // storage, which only the thread can free.
    engine_.Workers().SetOnThreadEnd(platform::ReleaseDecoderThreadState);
  }
  // Unhooks the HTTP worker's wake from the engine, which may go before the platform.
  ~AppContext() {
    if (wakesEngine_) platform_.SetOnResultArrived({});
  }
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

  // Registers the platform with the engine's frames: its pump in the frame's budget loop (results
  // that arrive while the loop waits wake it, so a routine awaiting a request goes on the moment
  // it completes), and its end of frame (the frame's settings written in one write).
  void PumpPlatformEachFrame() {
    platform::Platform* device = &platform_;
    engine::Application* engine = &engine_;
    device->SetOnResultArrived([engine] { engine->WakeMainLoop(); });
    wakesEngine_ = true;
    engine_.AddPump([device] { device->Pump(); }, [device] { return device->Busy(); });
    engine_.AddFrameEnd([device] { device->EndFrame(); });
  }

  platform::Platform& Platform() const { return platform_; }
  engine::Application& Engine() const { return engine_; }
  platform::SettingsStore& Settings() const { return *platform_.settings; }
  platform::Logger& Log() const { return *platform_.log; }
  platform::HttpClient& Http() const { return *platform_.http; }
  platform::Files& Files() const { return *platform_.files; }
  platform::NetworkReachability& Reachability() const { return *platform_.reachability; }
  platform::SignInWithApple& AppleSignIn() const { return *platform_.appleSignIn; }
  platform::StepCounter& StepCounter() const { return *platform_.stepCounter; }

  // The external sign-in's identity token between the screen that received it and the sign-up.
  HeldIdentityToken& IdentityToken() { return identityToken_; }
  // What the last refused session left for the login screen.
  EndedSession& LastEndedSession() { return endedSession_; }
  // The screen the wallet history's back button returns to: the one that opened it last.
  std::string& WalletHistoryReturn() { return walletHistoryReturn_; }
  // The competition id whose card the winners screen opens at; empty opens it at the top. The
  // winners screen reads and clears it.
  std::string& WinnersFocus() { return winnersFocus_; }

  // The persistent data directory, absolute.
  const std::filesystem::path& DataDirectory() const { return platform_.files->DataDirectory(); }
  // The server base URL followed by `path` unchanged (paths start with "/").
  std::string ServerUrl(std::string_view path) const { return platform_.config.serverBaseUrl + std::string(path); }

 private:
  platform::Platform& platform_;
  engine::Application& engine_;
  HeldIdentityToken identityToken_;
  EndedSession endedSession_;
  std::string walletHistoryReturn_;
  std::string winnersFocus_;
  bool wakesEngine_ = false;
};

}  // namespace brisk::app
