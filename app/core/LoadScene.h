#pragma once
// The screen switcher: one per screen, wired to that screen's fade. On screens with cards it sits
// on the object named "SceneManager", where the cards find it.

#include <string>

#include "engine/Component.h"

namespace brisk::app {

class SceneReload;

class LoadScene : public engine::Component {
 public:
  // The fade that covers this screen; wired by the screen builder. Non-owning.
  SceneReload* FadeScript = nullptr;

  // Opens the screen `SceneNum` behind a fade: starts the fade to dark, then remembers the name;
  // the load happens when the fade is fully dark, so the name given last wins.
  void Loadscene(std::string SceneNum);
  // Loads the remembered screen asynchronously (at the end of this frame). Called by the fade.
  void ChangeScene();
  // Loads `SceneName` asynchronously at once, with no fade (for buttons wired to a screen name).
  void GoToScene(std::string SceneName);

  // The screen that opens once the fade is dark; empty until Loadscene.
  const std::string& PendingScene() const { return scenenum; }

 private:
  std::string scenenum;
};

}  // namespace brisk::app
