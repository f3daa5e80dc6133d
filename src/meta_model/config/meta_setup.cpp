/*
 * Defines the shared serializer and the lookup of a meta exception.
 */
#include "meta_model/config/meta_setup.h"

#include "meta_engine/commons/ensure.h"

namespace Qel::Lumo::Meta::Model {

// `constinit` fixes its value before any dynamic initialization, so start-up code of other files
// can already use it.
constinit const BundleDtoSerializer BundleDtoSerializer::Instance{};

const MetaEngineException& GetMetaException(const std::exception_ptr& exception) {
    const MetaEngineException* found = ErrorCompanion::FindMetaException(exception);
    Ensure::That(found != nullptr, "Meta engine exception not found.");
    return *found;
}

} // namespace Qel::Lumo::Meta::Model
