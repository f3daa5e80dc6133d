/*
 * Starts the attribution SDK once, passes the user id to it, and reads product prices as text.
 * `Initialize` has to come before `SetUserId`, which throws otherwise; price lookups go to the
 * store and do not need it.
 */
#include "client/analytics/attribution_controller.h"

#include "shared/foundation/ensure.h"
#include "shared/foundation/log.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.Plugins.Attribution.AttributionController");

} // namespace

void AttributionController::Initialize() {
    if (_isInitialized) {
        return;
    }
    Log.Info("Initializing Attribution plugin");
    _sdk.Initialize({});
    // Set after the SDK call, so a start that throws can be tried again.
    _isInitialized = true;
}

void AttributionController::SetUserId(const std::string& id) {
    EnsureInitialized();
    _sdk.SetUserId(Ensure::NotBlank(id, "id"));
}

void AttributionController::EnsureInitialized() const {
    if (!_isInitialized) {
        throw InvalidOperationException("AttributionController not initialized yet.");
    }
}

std::string AttributionPriceExtensions::GetProductPrice(const IAttributionController& controller,
                                                        const std::string& sku) {
    const auto product = controller.GetProduct(sku);
    // An unknown product and a product without a price text both give an empty string.
    return product && product->localizedPriceString ? *product->localizedPriceString : std::string();
}

} // namespace Qel::Lumo::Client
