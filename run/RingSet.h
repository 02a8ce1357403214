#pragma once
#include <vector>

namespace zk {

class GameObject;

/// One ring of an electric gate: the parts (each with a model) that light together.
struct RingSet {
    std::vector<GameObject*> parts;
};

}  // namespace zk
