/*
 * Lays out one tile as a faint backing, a picture hung from the top edge and a caption set from
 * the bottom edge, none filled in yet; Build has to run before `image` and `text` are used, as
 * both are null until then.
 */
#include "store/BundleRewardPiece.h"

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

namespace zk {

void BundleRewardPiece::Build() {
    Image* back = Ui::CreatePanel(gameObject(), "Back", Color(1, 1, 1, 0.12f), 14);
    back->raycastTarget = false;
    image = Ui::CreateImage(gameObject(), "Image", Color(1, 1, 1, 1), {56, 56});
    image->cornerRadius = 10;
    image->raycastTarget = false;
    RectOf(image->gameObject()).Place({0.5f, 1}, {0, -38}, {56, 56});
    text = Ui::CreateText(gameObject(), "Text", "", 18, {100, 40});
    text->alignment = TextAnchor::MiddleCenter;
    text->bestFit = true;
    RectOf(text->gameObject()).Place({0.5f, 0}, {0, 22}, {100, 40});
}

}  // namespace zk
