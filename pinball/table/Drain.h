#pragma once
#include "platform/core/Component.h"

namespace zk {

/// The trigger below the flippers: a ball that falls in leaves play.
class Drain : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace zk
