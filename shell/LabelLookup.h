#pragma once
#include "shell/LanguageData.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace zk {

/// Resolves a label name to the `LanguageData` field of that name. Built once and reused for every lookup.
class LabelLookup {
public:
    LabelLookup();

    /// The field's text in `table`, or null when no field has that name.
    const std::string* Find(const LanguageData& table, std::string_view label) const;
    std::string* Find(LanguageData& table, std::string_view label) const;
    bool Has(std::string_view label) const { return members_.contains(label); }
    size_t size() const { return members_.size(); }

private:
    std::unordered_map<std::string_view, std::string LanguageData::*> members_;
};

}  // namespace zk
