#include "pinball/CaseHandlerUI.h"

#include "customisation/ColorManager.h"
#include "economy/RewardLabels.h"
#include "economy/UnlocksManager.h"
#include "pinball/CaseHandler.h"
#include "pinball/PinballCaseManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "shell/LanguageController.h"

#include <string>

namespace zk {

namespace {

constexpr Color CARD{0.08f, 0.1f, 0.18f, 0.95f};

Color Rarity(RewardTier tier) {
    return ColorManager::instance ? ColorManager::instance->RarityColor(static_cast<int>(tier)) : Color::White();
}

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

Color CaseHandlerUI::OutlineColor(const RewardObject& prize) {
    if (const auto* coins = dynamic_cast<const CoinRewardObject*>(&prize)) return Rarity(TierOfCoins(coins->amount));
    if (UnlocksManager::instance && UnlocksManager::instance->CheckUnlocked(prize)) return Rarity(RewardTier::Free);
    return Rarity(prize.tier);
}

Color CaseHandlerUI::IconColor(const RewardObject& prize) {
    if (const auto* coins = dynamic_cast<const CoinRewardObject*>(&prize)) return ColorManager::CoinColor(coins->color);
    return Rarity(prize.tier);
}

CaseHandlerUI* CaseHandlerUI::Create(GameObject& parent, const char* name, Vec2 size) {
    Image* back = Ui::CreateImage(parent, name, CARD, size);
    back->cornerRadius = 24;
    GameObject& root = back->gameObject();
    auto* card = root.AddComponent<CaseHandlerUI>();
    card->title = Ui::CreateText(root, "Title", "", 34, {size.x - 40, 50});
    RectOf(card->title->gameObject()).Place({0.5f, 1}, {0, -34}, {size.x - 40, 50});
    for (int i = 0; i < CURRENCY_SLOTS; ++i) {
        const float x = -120.0f + 120.0f * static_cast<float>(i);
        Image* coin = Ui::CreateImage(root, "Currency Icon " + std::to_string(i), ColorManager::CoinColor(static_cast<BatteryState>(i)), {34, 34});
        coin->cornerRadius = 17;
        coin->raycastTarget = false;
        RectOf(coin->gameObject()).Place({0.5f, 1}, {x - 36, -86}, {34, 34});
        Text* amount = Ui::CreateText(root, "Currency Text " + std::to_string(i), "", 26, {90, 36});
        amount->alignment = TextAnchor::MiddleLeft;
        RectOf(amount->gameObject()).Place({0.5f, 1}, {x + 22, -86}, {90, 36});
        card->currencyIcon.push_back(coin);
        card->currencyText.push_back(amount);
    }
    const float slot = (size.x - 40) / PRIZE_SLOTS;
    for (int i = 0; i < PRIZE_SLOTS; ++i) {
        const float x = -0.5f * (size.x - 40) + slot * (static_cast<float>(i) + 0.5f);
        Image* outline = Ui::CreateImage(root, "Prize Outline " + std::to_string(i), Color::White(), {slot - 6, slot - 6});
        outline->cornerRadius = (slot - 6) / 2;
        outline->raycastTarget = false;
        RectOf(outline->gameObject()).Place({0.5f, 0}, {x, 26 + slot / 2}, {slot - 6, slot - 6});
        Image* icon = Ui::CreateImage(outline->gameObject(), "Icon", Color::White(), {slot - 18, slot - 18});
        icon->cornerRadius = (slot - 18) / 2;
        icon->raycastTarget = false;
        Text* caption = Ui::CreateText(icon->gameObject(), "Caption", "", 14, {slot - 18, slot - 18});
        caption->bestFit = true;
        caption->wrap = false;
        caption->minSize = 8;
        caption->maxSize = 16;
        caption->color = Color(0.05f, 0.05f, 0.1f, 1);
        card->prizeOutlines.push_back(outline);
        card->prizeIcons.push_back(icon);
        card->prizeNames.push_back(caption);
    }
    return card;
}

void CaseHandlerUI::Setup(CaseHandler* _caseHandler) {
    caseHandler = _caseHandler;
    if (!caseHandler) return;
    type = caseHandler->type;
    const Currency& price = caseHandler->cost;
    const LanguageController* labels = LanguageController::instance;
    std::string label;
    switch (type) {
        case CaseType::Green: label = RewardLabels::CurrentOr(labels ? labels->greenLabel : "green", "Green"); break;
        case CaseType::Yellow: label = RewardLabels::CurrentOr(labels ? labels->yellowLabel : "yellow", "Yellow"); break;
        case CaseType::Red: label = RewardLabels::CurrentOr(labels ? labels->redLabel : "red", "Red"); break;
        case CaseType::Multi: label = RewardLabels::CurrentOr(labels ? labels->universalLabel : "universal", "Universal"); break;
    }
    if (title) title->SetText(label);
    gameObject().SetName(label + " " + gameObject().name());

    const int32_t amounts[] = {price.green(), price.yellow(), price.red()};
    size_t shown = 0;
    for (int colour = 0; colour < 3; ++colour) {
        if (amounts[colour] <= 0 || shown >= currencyIcon.size()) continue;
        currencyIcon[shown]->gameObject().SetActive(true);
        currencyIcon[shown]->color = ColorManager::CoinColor(static_cast<BatteryState>(colour));
        currencyText[shown]->gameObject().SetActive(true);
        currencyText[shown]->SetText("x " + std::to_string(amounts[colour]));
        ++shown;
    }
    for (size_t i = shown; i < currencyIcon.size(); ++i) {
        currencyIcon[i]->gameObject().SetActive(false);
        currencyText[i]->gameObject().SetActive(false);
    }

    const CasePrizes empty;
    const CasePrizes& prizes = PinballCaseManager::instance ? PinballCaseManager::instance->PrizesOf(type) : empty;
    for (size_t i = 0; i < prizeIcons.size(); ++i) {
        const RewardObject* prize = i < prizes.size() ? prizes[i].get() : nullptr;
        Image* outline = prizeOutlines[i];
        Tween::Cancel(outline->gameObject());
        if (prize) {
            prizeIcons[i]->gameObject().SetActive(true);
            prizeIcons[i]->color = IconColor(*prize);
            prizeNames[i]->SetText(prize->RewardName());
            outline->color.a = 1.0f;
            Tween::ColorTo(outline->gameObject(), OutlineColor(*prize), 1.0f);
        } else {
            prizeIcons[i]->gameObject().SetActive(false);
            outline->color.a = 0.25f;
        }
    }
}

}  // namespace zk
