/*
 * Builds a case card and fills it with the price and prizes of one case. Create makes a fixed set
 * of slots from the "caseCard" layout and stores their widgets in parallel lists, where one index
 * means one slot. Setup then writes a case into those slots, hiding the ones it does not need, so
 * it builds no widgets itself and must come after Create. The price comes from the case handler,
 * but the prizes come from the case manager's list for the case's type. The two static colour
 * functions work from a prize alone and need no card.
 */
#include "pinball/CaseHandlerUI.h"

#include "customisation/BatteryEmblem.h"
#include "customisation/ColorManager.h"
#include "customisation/IconMaker.h"
#include "economy/RewardLabels.h"
#include "economy/UnlocksManager.h"
#include "pinball/CaseHandler.h"
#include "pinball/PinballCaseManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "shell/LanguageController.h"

#include <string>

namespace zk {

namespace {

// White stands in when there is no colour manager, so callers need no check of their own.
Color Rarity(RewardTier tier) {
    return ColorManager::instance ? ColorManager::instance->RarityColor(static_cast<int>(tier)) : Color::White();
}

// Only these exact amounts have a tier: 50 gives Rare, while 75 falls through to Free.
RewardTier TierOfCoins(int32_t amount) {
    switch (amount) {
        case 25: return RewardTier::Common;
        case 50: return RewardTier::Rare;
        case 100: return RewardTier::Epic;
        case 150: return RewardTier::Legendary;
        default: return RewardTier::Free;
    }
}

}  // namespace

// Coins are settled first, by amount, and never reach the ownership check. For the rest, ownership
// outranks the tier: an Epic reward already unlocked gets the Free outline.
Color CaseHandlerUI::OutlineColor(const RewardObject& prize) {
    if (const auto* coins = dynamic_cast<const CoinRewardObject*>(&prize)) return Rarity(TierOfCoins(coins->amount));
    if (UnlocksManager::instance && UnlocksManager::instance->CheckUnlocked(prize)) return Rarity(RewardTier::Free);
    return Rarity(prize.tier);
}

// Ownership plays no part here, so an owned Epic prize without a picture keeps an Epic icon inside
// a Free outline.
Color CaseHandlerUI::IconColor(const RewardObject& prize) {
    if (const auto* coins = dynamic_cast<const CoinRewardObject*>(&prize)) return ColorManager::CoinColor(coins->color);
    return Rarity(prize.tier);
}

// The widgets belong to the object tree under the card; the card's lists only point at them. Texts
// are empty until Setup runs.
CaseHandlerUI* CaseHandlerUI::Create(GameObject& parent, const char* name, Vec2 size) {
    const Layout layout = Layout::Load("caseCard");
    Image* back = Ui::CreateImage(parent, name, layout.Colour("card"), size);
    back->cornerRadius = 24;
    GameObject& root = back->gameObject();
    auto* card = root.AddComponent<CaseHandlerUI>();
    // The title and the row of prizes span the card less its padding on both sides.
    const float inner = size.x - 2 * layout.Number("padding");
    const Vec2 titleSize{inner, layout.Number("titleHeight")};
    card->title = Ui::CreateText(root, "Title", "", layout.FontSize("titleFont"), titleSize);
    RectOf(card->title->gameObject()).Place({0.5f, 1}, layout.Point("title"), titleSize);
    for (int i = 0; i < CURRENCY_SLOTS; ++i) {
        // The layout gives the place of the first coin and its amount only; each later slot is
        // shifted right by a whole number of steps.
        const float x = layout.Number("currencyStep") * static_cast<float>(i);
        LayoutRect iconPlace = layout.Rect("currencyIcon");
        iconPlace.position.x += x;
        Image* coin = Ui::CreateImage(root, "Currency Icon " + std::to_string(i),
                                      ColorManager::CoinColor(static_cast<BatteryState>(i)), iconPlace.size);
        coin->cornerRadius = iconPlace.size.x * 0.5f;
        coin->raycastTarget = false;
        iconPlace.ApplyTo(RectOf(coin->gameObject()));
        // The emblem takes 70% of the coin's size, so a coin 40 wide gets an emblem 28 wide. As a
        // child of the coin it disappears whenever the coin is hidden.
        const Vec2 emblemSize = iconPlace.size * 0.7f;
        Image* emblem = Ui::CreateImage(coin->gameObject(), "Emblem", BatteryEmblem::INK, emblemSize);
        emblem->raycastTarget = false;
        RectOf(emblem->gameObject()).Place({0.5f, 0.5f}, {0, 0}, emblemSize);
        emblem->gameObject().SetActive(false);
        LayoutRect textPlace = layout.Rect("currencyText");
        textPlace.position.x += x;
        Text* amount = Ui::CreateText(root, "Currency Text " + std::to_string(i), "", layout.FontSize("currencyFont"), textPlace.size);
        amount->alignment = TextAnchor::MiddleLeft;
        textPlace.ApplyTo(RectOf(amount->gameObject()));
        // The three lists must grow together, because Setup uses one index for all of them and
        // checks it against currencyIcon alone.
        card->currencyIcon.push_back(coin);
        card->currencyEmblem.push_back(emblem);
        card->currencyText.push_back(amount);
    }
    // The inner width is shared equally among the prize slots, and the gaps are taken off each
    // slot's side. With an inner width of 600 and 6 slots, each slot is 100 wide.
    const float slot = inner / PRIZE_SLOTS;
    const float outlineSide = slot - layout.Number("prizeOutlineGap");
    const float iconSide = slot - layout.Number("prizeIconGap");
    for (int i = 0; i < PRIZE_SLOTS; ++i) {
        // Offset of the slot's middle from the card's middle. With an inner width of 600 it runs
        // from -250 for slot 0 to 250 for slot 5.
        const float x = -0.5f * inner + slot * (static_cast<float>(i) + 0.5f);
        Image* outline = Ui::CreateImage(root, "Prize Outline " + std::to_string(i), Color::White(), Vec2(outlineSide));
        outline->cornerRadius = outlineSide / 2;
        outline->raycastTarget = false;
        RectOf(outline->gameObject()).Place({0.5f, 0}, {x, layout.Number("prizeRowBottom") + slot / 2}, Vec2(outlineSide));
        // The icon hangs under the outline and the caption under the icon, so hiding the icon
        // hides its caption but leaves the outline visible.
        Image* icon = Ui::CreateImage(outline->gameObject(), "Icon", Color::White(), Vec2(iconSide));
        icon->cornerRadius = iconSide / 2;
        icon->raycastTarget = false;
        Text* caption = Ui::CreateText(icon->gameObject(), "Caption", "", layout.FontSize("prizeCaptionFont"), Vec2(iconSide));
        caption->bestFit = true;
        caption->wrap = false;
        caption->minSize = layout.FontSize("prizeCaptionMinFont");
        caption->maxSize = layout.FontSize("prizeCaptionMaxFont");
        caption->color = layout.Colour("prizeCaption");
        card->prizeOutlines.push_back(outline);
        card->prizeIcons.push_back(icon);
        card->prizeNames.push_back(caption);
    }
    return card;
}

// Can be called again to show another case. A null handler is stored, but the card keeps whatever
// it showed before.
void CaseHandlerUI::Setup(CaseHandler* _caseHandler) {
    caseHandler = _caseHandler;
    if (!caseHandler) return;
    type = caseHandler->type;
    const Currency& price = caseHandler->cost;
    const LanguageController* labels = LanguageController::instance;
    std::string label;
    switch (type) {
        // The English word is passed as the fallback, and a fixed key is used when there is no
        // language controller.
        case CaseType::Green: label = RewardLabels::CurrentOr(labels ? labels->greenLabel : "green", "Green"); break;
        case CaseType::Yellow: label = RewardLabels::CurrentOr(labels ? labels->yellowLabel : "yellow", "Yellow"); break;
        case CaseType::Red: label = RewardLabels::CurrentOr(labels ? labels->redLabel : "red", "Red"); break;
        case CaseType::Multi: label = RewardLabels::CurrentOr(labels ? labels->universalLabel : "universal", "Universal"); break;
    }
    if (title) title->SetText(label);
    gameObject().SetName(label + " " + gameObject().name());

    // The order must match the BatteryState values 0, 1 and 2, because the index is cast to that
    // type below for the coin's colour and emblem.
    const int32_t amounts[] = {price.green(), price.yellow(), price.red()};
    size_t shown = 0;
    for (int colour = 0; colour < 3; ++colour) {
        // Colours that cost nothing are skipped and the rest are packed to the left. A price of 0
        // green, 5 yellow and 2 red puts "x 5" in slot 0 and "x 2" in slot 1, and slot 2 is
        // hidden. The second test keeps the index inside the lists.
        if (amounts[colour] <= 0 || shown >= currencyIcon.size()) continue;
        currencyIcon[shown]->gameObject().SetActive(true);
        currencyIcon[shown]->color = ColorManager::CoinColor(static_cast<BatteryState>(colour));
        currencyEmblem[shown]->sprite = BatteryEmblem::Icon(BatteryEmblem::ShapeOf(static_cast<BatteryState>(colour)));
        // The emblem setting is read here only, so a card already filled follows a change of it at
        // the next Setup.
        currencyEmblem[shown]->gameObject().SetActive(BatteryEmblem::IsOn());
        currencyText[shown]->gameObject().SetActive(true);
        currencyText[shown]->SetText("x " + std::to_string(amounts[colour]));
        ++shown;
    }
    for (size_t i = shown; i < currencyIcon.size(); ++i) {
        currencyIcon[i]->gameObject().SetActive(false);
        currencyText[i]->gameObject().SetActive(false);
    }

    // A named local gives the reference below something to refer to when there is no case manager;
    // every slot then shows as empty.
    const CasePrizes empty;
    const CasePrizes& prizes = PinballCaseManager::instance ? PinballCaseManager::instance->PrizesOf(type) : empty;
    for (size_t i = 0; i < prizeIcons.size(); ++i) {
        // A list shorter than the row and a null entry in it are treated alike, as an empty slot.
        const RewardObject* prize = i < prizes.size() ? prizes[i].get() : nullptr;
        Image* outline = prizeOutlines[i];
        // Stops a fade left from an earlier Setup, which could otherwise go on changing the
        // outline after this call has set it.
        Tween::Cancel(outline->gameObject());
        if (prize) {
            prizeIcons[i]->gameObject().SetActive(true);
            // The tile is too small for a readable name: its picture (or, with no GPU to draw one, its letter), and
            // the preview line below names the prize.
            std::shared_ptr<Texture> picture = IconMaker::For(*prize);
            // White leaves the picture's own colours as they are. Without a picture the plain
            // round icon takes the prize's colour and shows one initial.
            prizeIcons[i]->color = picture ? Color::White() : IconColor(*prize);
            prizeNames[i]->SetText(picture ? std::string() : RewardLabels::InitialsOf(prize->RewardName(), 1));
            // The move comes last because the two lines above still test the pointer.
            prizeIcons[i]->sprite = std::move(picture);
            // Undoes the 0.25 an empty slot may have left here, before the one-second fade to the
            // new outline colour starts.
            outline->color.a = 1.0f;
            Tween::ColorTo(outline->gameObject(), OutlineColor(*prize), 1.0f);
        } else {
            // The stale sprite and caption can stay, since they are hidden with the icon and
            // rewritten when a prize next fills the slot.
            prizeIcons[i]->gameObject().SetActive(false);
            outline->color.a = 0.25f;
        }
    }
}

}  // namespace zk
