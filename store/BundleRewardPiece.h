#pragma once
#include "platform/core/Component.h"

namespace zk {

class Image;
class Layout;
class Text;

/// One small tile of the bundle popup: a reward (or coins) beside the spotlight.
class BundleRewardPiece : public Component {
public:
    /// Builds the tile's picture and caption under its object, placed by the bundle popup's `layout`.
    void Build(const Layout& layout);

    Image* image = nullptr;
    Text* text = nullptr;
};

}  // namespace zk
