#pragma once
#include "platform/core/Component.h"

namespace zk {

/// Marks a pinball ball (the main ball and every extra one).
class Ball : public Component {};

}  // namespace zk
