#pragma once
#include "run/ObstacleBlock.h"

namespace zk {

class CapsuleCollider;
class Rigidbody;
class Text;

/// One credit line as a block on the climb: the hero knocks it aside with a paddle's clack.
class CreditsChunk : public ObstacleBlock {
public:
    static constexpr float PUSH_FORCE = 10.0f;

    Text* text = nullptr;
    /// Seconds of one pass of the line's colour between its two colours (0: a still colour).
    float colorAnimation = 1.6f;
    Rigidbody* rigidBody = nullptr;
    CapsuleCollider* capsuleCollider = nullptr;

    void Awake() override;
    void Start() override;
    /// Credit lines carry no parameters of their own.
    void Setup(ObstacleBlock& _block) override {}
    void OnCollisionEnter(const Collision& collision) override;

    /// The push away from a hero at `heroPosition`, at the block's own depth, with the random factor `factor`.
    Vec3 PushFrom(const Vec3& heroPosition, float factor) const;
};

}  // namespace zk
