/*
 * Registers pools under unique ids, finds them again and reports failures with the names of the
 * types involved. The header's templates pass through here: CreatePool to Register, typed lookups
 * to GetPool and, on a mismatch, to ThrowWrongType. Register stores a pool only after Init
 * succeeds, so the map never holds a half-made one.
 */
#include "client/core/pools/pool_manager.h"

#include "base/format.h"
#include "client/core/utils/id_generator.h"
#include "platform/scene/ref.h"

namespace Qel::Lumo::Client {
namespace {

std::string TypeNameOfPool(const IPool& pool) {
    return Platform::ReadableName(typeid(pool));
}

} // namespace

IPool& PoolManager::GetPool(const std::string& id) const {
    if (!ExistPool(id)) {
        throw PoolManagerException(this, Format("Missing pool with id: {0} in PoolManager", id));
    }
    return *_pools.at(id);
}

IPool& PoolManager::Register(const std::string& id, std::unique_ptr<IPool> pool,
                             std::shared_ptr<const PoolSettings> settings, const std::type_info& item) {
    // Tested before Init, so a duplicate id creates no preloaded items.
    if (ExistPool(id)) {
        throw PoolManagerException(this, Format("Pool with id {0} already registered", id));
    }
    try {
        pool->Init(std::move(settings));
    } catch (...) {
        // No context: the pool does not outlive this call.
        throw PoolException(nullptr,
                            Format("Pool creating exception, while creating pool of type {0}, for type {1} with id {2}",
                                   TypeNameOfPool(*pool), Platform::ReadableName(item), id),
                            std::current_exception());
    }
    return *_pools.Add(id, std::move(pool));
}

void PoolManager::ThrowWrongType(const std::string& id, const std::type_info& wanted) const {
    const IPool& pool = GetPool(id);
    throw PoolException(&pool,
                        Format("Pool cast exception. Pool with id {0} isn't pool of type {1} and it's real type is {2}",
                               id, Platform::ReadableName(wanted), TypeNameOfPool(pool)));
}

// The generated number keeps apart the pools of one owner: a hash of 91 and the number 7 give
// "91_7".
std::string UniversalPool::NewPoolId() const {
    return Format("{0}_{1}", HashOf(this), PoolIdGenerator.GetId());
}

} // namespace Qel::Lumo::Client
