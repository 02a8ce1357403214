#pragma once
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace zk {

/// A parameter value as the analytics service takes it: integer, floating point or text.
using AnalyticsValue = std::variant<int64_t, double, std::string>;

/// One named parameter of an event; integers and floats keep their kind, anything else is passed as text.
struct AnalyticsParameter {
    std::string name;
    AnalyticsValue value;

    AnalyticsParameter(std::string n, AnalyticsValue v) : name(std::move(n)), value(std::move(v)) {}
    template <typename T>
    requires std::is_integral_v<T> AnalyticsParameter(std::string n, T v) : name(std::move(n)), value(static_cast<int64_t>(v)) {}
    AnalyticsParameter(std::string n, float v) : name(std::move(n)), value(static_cast<double>(v)) {}
    AnalyticsParameter(std::string n, double v) : name(std::move(n)), value(v) {}
    AnalyticsParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
    AnalyticsParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}

    bool operator==(const AnalyticsParameter&) const = default;
};

/// An event: a name and its parameters in the order they are sent.
struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;

    /// The parameter with this name, or null.
    const AnalyticsValue* Find(const std::string& parameter) const {
        for (const auto& p : parameters)
            if (p.name == parameter) return &p.value;
        return nullptr;
    }
};

/// What the client's dependency check answers.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableOther
};

const char* DependencyStatusName(DependencyStatus status);

}  // namespace zk
