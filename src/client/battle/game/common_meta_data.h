#pragma once

#include <memory>

#include "ecs_world/fwd.h"
#include "shared/loadout/meta_id.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

/// What was read from the templates of all robots and weapons at start-up, and every battle begins with.
class ICommonMetaData {
public:
    virtual ~ICommonMetaData() = default;

    /// Where a battle's own descriptions start counting.
    virtual MetaId NextMetaId() const = 0;
    /// Throws for a component that is not replicated.
    virtual void CopyTo(Contexts& contexts) const = 0;
};

class DefaultCommonMetaData final : public ICommonMetaData {
public:
    DefaultCommonMetaData(std::shared_ptr<Contexts> contexts, MetaId nextMetaId)
        : _contexts(std::move(contexts)), _nextMetaId(nextMetaId) {}

    MetaId NextMetaId() const override { return _nextMetaId; }
    void CopyTo(Contexts& contexts) const override;

private:
    std::shared_ptr<Contexts> _contexts;
    MetaId _nextMetaId;
};

} // namespace Qel::Lumo::Client
