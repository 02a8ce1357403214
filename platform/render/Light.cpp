/*
 * Keeps enabled lights in the order they were enabled, so disabling the front one passes its role
 * to the next.
 */
#include "platform/render/Light.h"

#include <algorithm>

namespace zk {

Light* Light::active() { return enabled_.empty() ? nullptr : enabled_.front(); }

Light::~Light() { std::erase(enabled_, this); }

void Light::OnEnable() {
    if (std::find(enabled_.begin(), enabled_.end(), this) == enabled_.end()) enabled_.push_back(this);
}

void Light::OnDisable() { std::erase(enabled_, this); }

}  // namespace zk
