#include "shell/TutorialPointer.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "shell/HandArt.h"

namespace zk {

namespace {

/// Above every screen and panel, below the game's title and the loading overlay.
constexpr int POINTER_SORTING_ORDER = 80;
constexpr Vec2 HAND_SIZE{110, 110};
constexpr Vec2 DOT_SIZE{64, 64};

Vec3 CentreOf(RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();
    return (corners[0] + corners[2]) * 0.5f;
}

}  // namespace

TutorialPointer* TutorialPointer::Ensure(Scene* scene) {
    if (instance) return instance;
    Engine* engine = Engine::current();
    if (!engine) {
        Log::Warning("No running game to show the tutorial pointer in.");
        return nullptr;
    }
    // With the screen it points at, so the hand goes when the screen does; while a load is under way the active
    // scene may still be the one being left.
    Canvas* canvas = Ui::CreateCanvas(scene ? *scene : engine->scenes().targetScene(), "Tutorial Pointer Canvas",
                                      POINTER_SORTING_ORDER);
    GameObject* root = Ui::CreateElement(canvas->gameObject(), "Tutorial Pointer");
    RectOf(*root).Place({0, 0}, {0, 0}, {0, 0});
    // The hand's parent carries the slide and the pulse; the hand hangs under it with its fingertip at the origin.
    GameObject* handParent = Ui::CreateElement(*root, "Hand Parent");
    RectOf(*handParent).Place({0.5f, 0.5f}, {0, 0}, {0, 0});
    Image* dot = Ui::CreateImage(*handParent, "Tap Dot", Color(1, 1, 1, 0.9f), DOT_SIZE);
    dot->sprite = TapDotTexture();
    dot->raycastTarget = false;
    Image* hand = Ui::CreateImage(*handParent, "Hand", Color::White(), HAND_SIZE);
    hand->sprite = PointingHandTexture();
    hand->raycastTarget = false;
    RectOf(hand->gameObject()).Place({0.5f, 0.5f}, {0, 0}, HAND_SIZE, {HAND_TIP_U, HAND_TIP_V});
    auto* pointer = root->AddComponent<TutorialPointer>();
    // At once, not in a deferred Awake, so a second call while a scene is built finds this one.
    pointer->RegisterInstance();
    pointer->pointer = hand;
    pointer->tapDot = dot;
    pointer->Hide();
    return pointer;
}

void TutorialPointer::Awake() {
    // One made by Ensure during a scene's build is the instance already and may be pointing by now.
    if (instance) return;
    RegisterInstance();
    Hide();
}

GameObject* TutorialPointer::HandParent() const { return pointer ? pointer->gameObject().parent() : nullptr; }

bool TutorialPointer::IsPointing() const { return pointer && pointer->gameObject().activeSelf(); }

void TutorialPointer::Hide() {
    if (GameObject* parent = HandParent()) Tween::Cancel(*parent);
    StopAllCoroutines();
    if (pointer) pointer->gameObject().SetActive(false);
    if (tapDot) {
        Tween::Cancel(tapDot->gameObject());
        tapDot->gameObject().SetActive(false);
    }
    isEveryOtherLoop = false;
    pointedTarget = nullptr;
}

void TutorialPointer::Show() {
    if (pointer) pointer->gameObject().SetActive(true);
}

void TutorialPointer::PointAtRect(RectTransform& target, bool positiveSlope, float delay) {
    if (delay > 0.0f) {
        StartCoroutine(DelayedPointing(Ref<RectTransform>(&target), positiveSlope, delay));
        return;
    }
    PointAt(CentreOf(target), positiveSlope);
    pointedTarget = Ref<RectTransform>(&target);
}

Routine TutorialPointer::DelayedPointing(Ref<RectTransform> target, bool positiveSlope, float delay) {
    co_await WaitForSeconds(delay);
    // The control may have slid into place or gone with its panel during the wait.
    if (RectTransform* rect = target.get()) PointAtRect(*rect, positiveSlope, 0.0f);
}

void TutorialPointer::PointAt(Vec3 worldPos, bool positiveSlope) {
    Hide();
    GameObject* parent = HandParent();
    if (!parent || !pointer) {
        Log::Warning("The tutorial pointer has no hand to point with.");
        return;
    }
    pointer->transform().SetLocalScale(Vec3(1));
    pointedAt = worldPos;
    transform().SetPosition(worldPos);
    const Vec3 angles = transform().eulerAngles();
    transform().SetEulerAngles(Vec3(angles.x, angles.y, positiveSlope ? -45.0f : 45.0f));
    Tween::Cancel(*parent);
    Show();
    const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    const float step = SLIDE_STEP * (canvas ? canvas->scaleFactor() : 1.0f);
    slideFrom_ = worldPos + Vec3(positiveSlope ? -3.0f * step : 3.0f * step, -3.0f * step, 0);
    parent->transform().SetPosition(slideFrom_);
    Slide(true);
    parent->transform().SetLocalScale(Vec3(1));
    Tween::Scale(*parent, Vec3(0.9f), DURATION).SetEase(Ease::InExpo).SetRepeat(-1).SetPingPong();
}

void TutorialPointer::Slide(bool towardsTarget) {
    GameObject* parent = HandParent();
    if (!parent) return;
    // Each one-way pass is a tween of its own, so its end is where the dot is told; the way back plays the
    // ease mirrored, as a ping-pong would.
    Tween::Move(*parent, towardsTarget ? pointedAt : slideFrom_, DURATION)
        .SetEase(towardsTarget ? Ease::InExpo : Ease::OutExpo)
        .SetOnComplete([this, towardsTarget] {
            TapDotAnimation();
            Slide(!towardsTarget);
        });
}

void TutorialPointer::TapDotAnimation() {
    const bool arrived = !isEveryOtherLoop;
    isEveryOtherLoop = !isEveryOtherLoop;
    if (!arrived || !tapDot) return;
    GameObject& dot = tapDot->gameObject();
    dot.SetActive(true);
    Tween::Cancel(dot);
    dot.transform().SetLocalScale(Vec3(1));
    Tween::Scale(dot, Vec3(0.8f), 0.25f).SetEase(Ease::Spring).SetOnComplete([&dot] { dot.SetActive(false); });
}

}  // namespace zk
