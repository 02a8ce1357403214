#pragma once
#include "shell/OutlineAnimation.h"

namespace zk {

class Text;

/// An outline burst made of copies of a text: each copy is refreshed from the text as its step starts and
/// fades only over the last fifth of the step.
class OutlineTextAnimation : public OutlineAnimation {
public:
    std::vector<Text*> textOutlines;
    Text* targetText = nullptr;

    /// Text outlines keep their size: the burst starts at once.
    void Show(int animationIndex) override;
    void Reset() override;
    void Setup() override;

protected:
    size_t OutlineCount() const override { return textOutlines.size(); }
    void StepOutline(size_t index, const OutlineAnimationValues& animation) override;

private:
    void CopyTarget(Text& outline) const;
};

}  // namespace zk
