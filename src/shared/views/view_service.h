#pragma once

#include <string>

#include "base/format.h"
#include "base/task.h"
#include "platform/math/vector.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Shared {

/// The client's factory of views. Each way of making one adds `View` to the entity, or gives the view that it has.
/// A view with a group is put under an object of that name.
class IViewService {
public:
    virtual ~IViewService() = default;

    /// From an object that is in the scene already.
    virtual IViewController& CreateView(Contexts& contexts, ClientEntity& entity, SceneObject& object,
                                        const std::string& group = {}) = 0;
    virtual IViewController& CreateView(Contexts& contexts, ClientEntity& entity, const std::string& assetName,
                                        const std::string& group = {}) = 0;
    virtual Task<Handle<IViewController>> CreateViewAsync(Contexts& contexts, ClientEntity& entity,
                                                          std::string assetName, std::string group = {}) = 0;
    /// `owner` may be null.
    virtual IViewController& CreateVfx(Contexts& contexts, ClientEntity& entity, const std::string& effectName,
                                       Vector3 position, Vector3 direction, SceneObject* owner) = 0;
    virtual void DestroyView(ClientEntity& entity, IViewController& view) = 0;
    virtual void CleanupPools() = 0;
};

namespace ViewServiceCompanion {

/// Makes a view, from an object or an asset name, whose controller must be a `T`.
template <class T>
T& CreateView(IViewService& views, Contexts& contexts, ClientEntity& entity, auto&& source,
              const std::string& group = {}) {
    IViewController& view = views.CreateView(contexts, entity, source, group);
    T* typed = dynamic_cast<T*>(&view);
    if (typed == nullptr) {
        throw InvalidOperationException(
            Format("Created view is not a required view (created_view={0},required_view={1})",
                   ReadableName(typeid(view)), ReadableName(typeid(T))));
    }
    return *typed;
}

} // namespace ViewServiceCompanion

/// One hit, as the hit visualizers get it.
struct HitViewData {
    Vector3 Position;
    Vector3 Normal;
    int Data = 0;
};

} // namespace Qel::Lumo::Shared
