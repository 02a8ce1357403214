#pragma once
#include "pinball/table/CaseType.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <vector>

namespace zk {

class Button;
class CaseHandler;
class GameObject;
class Image;
class RewardObject;
class Text;

/// A card that shows one case: its title, its price in coins of its colours and its prizes with rarity outlines.
class CaseHandlerUI : public Component {
public:
    static constexpr int CURRENCY_SLOTS = 3;
    static constexpr int PRIZE_SLOTS = 6;

    Text* title = nullptr;
    CaseType type = CaseType::Green;
    Button* playButton = nullptr;
    std::vector<Image*> currencyIcon;
    /// The emblem on each price coin, shown in the colour-blind mode.
    std::vector<Image*> currencyEmblem;
    std::vector<Text*> currencyText;
    std::vector<Image*> prizeIcons;
    std::vector<Image*> prizeOutlines;
    std::vector<Text*> prizeNames;
    CaseHandler* caseHandler = nullptr;

    /// Builds a card under `parent` with its slots.
    static CaseHandlerUI* Create(GameObject& parent, const char* name, Vec2 size);
    void Setup(CaseHandler* _caseHandler);

    /// The rarity colour of a prize's outline: coins by their amount, owned rewards (the rental counting) as Free,
    /// the others by their tier.
    static Color OutlineColor(const RewardObject& prize);
    /// The colour a prize icon shows: a coin's colour, else its tier's rarity colour.
    static Color IconColor(const RewardObject& prize);
};

}  // namespace zk
