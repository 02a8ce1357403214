#pragma once
#include "economy/Currency.h"
#include "platform/core/Math.h"

#include <string>
#include <vector>

namespace zk {

/// One case look made with the content: its name, the decoration colour of its stand-ins and, for the multi case,
/// its own price.
struct CaseTemplate {
    std::string name;
    Color decoration{1, 1, 1, 1};
    Currency cost;
};

/// The case templates of the game: exactly three easy ones (green, yellow, red in rotation) and at least one hard one.
struct CaseTemplates {
    std::vector<CaseTemplate> easyCases;
    std::vector<CaseTemplate> hardCases;
    /// Unlock ids of the fixed prizes of the tutorial's case.
    std::vector<std::string> tutorialPrizes;

    /// The shipped looks, used when the content file cannot be read.
    static CaseTemplates Defaults();
    /// Reads "cases.json"; damaged entries are logged and skipped, and a list left unusable keeps its defaults.
    static CaseTemplates Load(const std::string& path);
    static CaseTemplates Parse(const std::string& text, const std::string& source);
};

}  // namespace zk
