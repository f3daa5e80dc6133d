#pragma once

#include <string_view>

namespace Qel::Lumo::Shared {

/// Tells which features this environment switches on or off. A feature may be neither.
class IFeaturesManager {
public:
    virtual ~IFeaturesManager() = default;
    virtual bool IsFeatureEnabled(std::string_view feature) const = 0;
    virtual bool IsFeatureDisabled(std::string_view feature) const = 0;
};

/// Answers from the running client's environment settings. Being disabled wins over being enabled.
class FeaturesManager final : public IFeaturesManager {
public:
    explicit FeaturesManager(const IFeaturesManager& environmentSettings) : _environmentSettings(environmentSettings) {}

    bool IsFeatureEnabled(std::string_view feature) const override {
        return !IsFeatureDisabled(feature) && _environmentSettings.IsFeatureEnabled(feature);
    }

    bool IsFeatureDisabled(std::string_view feature) const override {
        return _environmentSettings.IsFeatureDisabled(feature);
    }

private:
    const IFeaturesManager& _environmentSettings;
};

} // namespace Qel::Lumo::Shared
