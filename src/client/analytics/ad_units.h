#pragma once

#include <string>

namespace Qel::inline Base {
class Fields;
}

namespace Qel::Lumo::Client {

/// The key of the ad mediation SDK and the units that this build shows; chosen for each deployment.
struct AdUnits {
    std::string sdkKey;
    std::string bannerUnitId;
    std::string interstitialUnitId;
    std::string rewardedUnitId;

    void Describe(Fields& fields);
};

} // namespace Qel::Lumo::Client
