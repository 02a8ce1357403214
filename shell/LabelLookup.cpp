/*
 * Maps field names to member pointers once, so one map serves every language table.
 */
#include "shell/LabelLookup.h"

namespace zk {

LabelLookup::LabelLookup() {
    const auto fields = LanguageData::Fields();
    members_.reserve(fields.size());
    // The keys are views, so the characters behind each field name must outlive this map.
    for (const auto& field : fields) members_.emplace(field.name, field.member);
}

const std::string* LabelLookup::Find(const LanguageData& table, std::string_view label) const {
    const auto it = members_.find(label);
    return it == members_.end() ? nullptr : &(table.*(it->second));
}

std::string* LabelLookup::Find(LanguageData& table, std::string_view label) const {
    const auto it = members_.find(label);
    return it == members_.end() ? nullptr : &(table.*(it->second));
}

}  // namespace zk
