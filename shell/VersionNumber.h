#pragma once
#include "platform/core/Component.h"

namespace zk {

class Text;

/// Shows "Ver. " and the app's version in its text the first time it is enabled.
class VersionNumber : public Component {
public:
    Text* text = nullptr;
    void OnEnable() override;

private:
    bool shownOnce_ = false;
};

}  // namespace zk
