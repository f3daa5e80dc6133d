#pragma once

#include <string>

#include "base/maybe.h"
#include "platform/services/mobile_services.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

/// Install attribution, and the store's products, whose prices the shop cards show.
class IAttributionController {
public:
    virtual ~IAttributionController() = default;
    /// Requires `Initialize`.
    virtual void SetUserId(const std::string& id) = 0;
    virtual Maybe<IStoreCatalogue::Product> GetProduct(const std::string& id) const = 0;
};

class AttributionController final : public IAttributionController {
public:
    AttributionController(IAttributionSdk& sdk, const IStoreCatalogue& store) : _sdk(sdk), _store(store) {}

    /// Starts the SDK once.
    void Initialize();
    void SetUserId(const std::string& id) override;
    Maybe<IStoreCatalogue::Product> GetProduct(const std::string& id) const override { return _store.FindProduct(id); }

private:
    void EnsureInitialized() const;

    IAttributionSdk& _sdk;
    const IStoreCatalogue& _store;
    bool _isInitialized = false;
};

namespace AttributionPriceExtensions {
/// As the store writes it for the device; empty when the store has no price for it.
std::string GetProductPrice(const IAttributionController& controller, const std::string& sku);
} // namespace AttributionPriceExtensions

} // namespace Qel::Lumo::Client
