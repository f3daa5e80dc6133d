#include "shared/simulation/contexts_pool.h"

#include <mutex>
#include <vector>

#include "ecs_world/context.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Rooms.ContextsPool");

/// An emptied world keeps the pages and spare entities that its battle grew. A host that ran many rooms at once
/// would keep all their worlds for good, so only so many wait for the next rooms, and the others go back.
constexpr std::size_t MaxSpare = 4;

struct Pool {
    std::mutex mutex;
    std::vector<std::unique_ptr<Contexts>> spare;
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

} // namespace

std::unique_ptr<Contexts> ContextsPool::Get() {
    auto& pool = ThePool();
    const std::scoped_lock lock(pool.mutex);
    if (pool.spare.empty()) {
        return std::make_unique<Contexts>();
    }
    auto contexts = std::move(pool.spare.back());
    pool.spare.pop_back();
    return contexts;
}

void ContextsPool::Return(std::unique_ptr<Contexts> contexts) {
    try {
        for (ContextBase* context : contexts->allContexts()) {
            context->RemoveAllEventHandlers();
            context->Reset();
        }
    } catch (...) {
        Log.Error(std::current_exception(), "Error on reset contexts");
        return;
    }
    auto& pool = ThePool();
    const std::scoped_lock lock(pool.mutex);
    if (pool.spare.size() < MaxSpare) {
        pool.spare.push_back(std::move(contexts));
    }
}

} // namespace Qel::Lumo::Shared
