#pragma once
// What an object shares with the handles to it: emptied the moment the object is destroyed.

namespace brisk::engine {
class GameObject;
}

namespace brisk::engine::detail {

struct ObjectLife {
  GameObject* object = nullptr;  // null from the moment the object (or an ancestor) is destroyed
};

}  // namespace brisk::engine::detail
