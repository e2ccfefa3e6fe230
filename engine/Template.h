#pragma once
// A template: a named function that builds an object tree under a root it is given. Instantiating
// it names the root "<name>(Clone)".

#include <functional>
#include <string>

namespace brisk::engine {

class GameObject;

struct Template {
  std::string name;                          // the root is named name + "(Clone)"
  std::function<void(GameObject& root)> build;  // adds the root's components and children
};

}  // namespace brisk::engine
