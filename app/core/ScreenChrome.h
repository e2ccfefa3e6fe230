#pragma once
// The objects every screen needs around its content, made in one call at the start of a screen
// builder: the content root with the themed background, the "SceneManager" object with the
// screen switcher, the full-screen fade, and optionally a loading screen with the tracking prompt.
//
//   void BuildCompInfo(AppContext& context) {
//     ScreenChrome chrome = BeginScreen(context.Engine());
//     engine::GameObject& root = *chrome.content;       // put every object of the screen under it
//     ...
//     back.onClick = [switcher = chrome.loadScene] { switcher->Loadscene("MainMenu"); };
//   }
//
// Roots in creation order (later roots are drawn on top and take the pointer first):
//   "Canvas"          the content: background first, then whatever the builder adds
//   "SceneManager"    LoadScene (+ FadeScreenScript when a loading screen is asked for)
//   "LoadingScreen"   optional: covers the content until both ready flags are set
//   "AppTrackManager" optional, hidden: the tracking-permission prompt
//   "FadePanel"       the screen's fade (SceneReload), dark at start; lets input through while clear
// Put the screen's objects under `content`; a root made after BeginScreen would lie above the fade.

#include <string>
#include <string_view>

#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
#include "app/core/FadeScreenScript.h"
#include "app/core/LoadScene.h"
#include "app/core/SceneReload.h"
#include "app/core/Theme.h"
#include "platform/Permission.h"

namespace brisk::app {

struct ScreenChromeOptions {
  float fadeSpeed = theme::kFadeSpeed;  // SceneReload::Speed of the screen's fade
  bool fadeOnStart = true;              // SceneReload::FadeOnStart of the screen's fade
  bool background = true;               // give the content the themed background
  bool loadingScreen = false;           // add the loading screen and the tracking prompt
  std::string loadingText = "Loading...";  // the loading screen's progress line
  // The permission the tracking prompt asks for (the platform's); null shows the prompt unasked.
  platform::Permission* tracking = nullptr;
};

// Non-owning pointers into the tree; valid while the screen is loaded. The loading-screen ones
// are null unless options.loadingScreen.
struct ScreenChrome {
  engine::GameObject* content = nullptr;       // "Canvas", full screen
  engine::GameObject* sceneManager = nullptr;  // "SceneManager"
  LoadScene* loadScene = nullptr;              // on "SceneManager"; FadeScript = fade
  SceneReload* fade = nullptr;                 // on "FadePanel"; ChangeScene = loadScene
  engine::GameObject* fadePanel = nullptr;     // "FadePanel"
  FadeScreenScript* fadeScreen = nullptr;      // on "SceneManager": set its two ready flags
  engine::GameObject* loadingScreen = nullptr; // "LoadingScreen", with its own SceneReload
  engine::Label* loadingLabel = nullptr;       // "LoadingText": the progress line, free to rewrite
  engine::GameObject* trackingPrompt = nullptr;  // "AppTrackManager", hidden until shown
};

// Makes the chrome of a new screen; call first in a screen builder.
ScreenChrome BeginScreen(engine::Application& app, const ScreenChromeOptions& options = {});

// The round back button in the content's top-left corner; it fades to the screen `screen`.
engine::Button& AddBackButtonTo(const ScreenChrome& chrome, std::string_view screen);

}  // namespace brisk::app
