/*
 * Keeps one process-wide map from behaviour names to the factories that build them.
 */
#include "platform/animation/StateBehaviour.h"

#include <map>

namespace zk {

namespace {

// Built on first use, so a registration made during static initialisation finds a live map.
std::map<std::string, StateBehaviour::Factory, std::less<>>& Factories() {
    static std::map<std::string, StateBehaviour::Factory, std::less<>> factories;
    return factories;
}

}  // namespace

void StateBehaviour::Register(std::string name, Factory factory) { Factories()[std::move(name)] = std::move(factory); }

std::unique_ptr<StateBehaviour> StateBehaviour::Create(std::string_view name) {
    auto found = Factories().find(name);
    // An empty factory also gives null, because calling it would throw.
    return found != Factories().end() && found->second ? found->second() : nullptr;
}

}  // namespace zk
