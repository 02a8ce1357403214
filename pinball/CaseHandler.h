#pragma once
#include "economy/Currency.h"
#include "pinball/table/CaseType.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <string>

namespace zk {

/// One prize case: its price, its colour and the decoration of its look. The case manager keeps the current cases;
/// the pinball scene makes its own copies and puts one on the table.
class CaseHandler : public Component {
public:
    Currency cost;
    CaseType type = CaseType::Green;
    /// Index of the template the case was made from (in the easy or the hard list).
    int32_t templateIndex = 0;
    Color decoration{1, 1, 1, 1};
    /// Parent of the prize bumpers once the case is on the table.
    GameObject* obstacleParent = nullptr;
    /// Stand-ins shown while the case is only previewed; hidden at play time.
    GameObject* fakeObstacleParent = nullptr;

    /// Places the case's prizes on the table's bumpers (the case manager's prize list of this type, empty entries
    /// looked up by their saved id), then leaves the case inactive.
    void CreateCase();
    /// Makes this the case on the table, shown in its colours.
    void ActivateCase();
    /// The price, type, template and look of `other`.
    void CopyFrom(const CaseHandler& other);
};

}  // namespace zk
