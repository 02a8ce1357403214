/*
 * Gives a tile its back panel, picture and caption as child objects and keeps pointers to the last
 * two, which the popup fills for each bundle; it must run before they are used.
 */
#include "store/BundleRewardPiece.h"

#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

namespace zk {

void BundleRewardPiece::Build(const Layout& layout) {
    Image* back = Ui::CreatePanel(gameObject(), "Back", layout.Colour("pieceBack"), layout.Number("pieceBackRadius"));
    // Back and picture take no pointer hits; the tile is only for show.
    back->raycastTarget = false;
    image = Ui::CreateImage(gameObject(), "Image", layout.Colour("pieceImage"), layout.Rect("pieceImage").size);
    image->cornerRadius = layout.Number("pieceImageRadius");
    image->raycastTarget = false;
    layout.Place(RectOf(image->gameObject()), "pieceImage");
    text = Ui::CreateText(gameObject(), "Text", "", layout.FontSize("pieceTextFont"), layout.Rect("pieceText").size);
    text->alignment = TextAnchor::MiddleCenter;
    text->bestFit = true;
    layout.Place(RectOf(text->gameObject()), "pieceText");
}

}  // namespace zk
