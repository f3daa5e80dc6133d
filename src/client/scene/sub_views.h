#pragma once

#include "base/enum_names.h"
#include "client/scene/view_process.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Client {

/// A small behaviour of a view that follows the life of its entity. It overrides the hooks that it needs, and is run by
/// the `SubViewControllerPart` that lists it.
class SubViewBehaviour : public SceneComponent {
public:
    /// For sub-views that act at one of the two moments.
    enum class ActivationTypes { OnActivate, OnDeactivate };

    void Describe(Fields& fields) override;

    /// Once, at the view's first embedding.
    virtual void OnInit(Contexts& /*contexts*/, ClientEntity& /*entity*/) {}
    virtual void OnActivate(ClientEntity& /*entity*/) {}
    virtual void OnDeactivate(ClientEntity& /*entity*/) {}
    virtual void OnMount(Contexts& /*contexts*/, IHierarchyNode& /*node*/) {}
    /// Another sub-view takes over from this one.
    virtual void OnStop() {}

protected:
    void StopOthers() const;

private:
    std::vector<Ref<SubViewBehaviour>> _stopOthers;
};
QEL_ENUM_NAMES(SubViewBehaviour::ActivationTypes, OnActivate, OnDeactivate);

// The hooks of every frame are interfaces, so that a view without any needs no process.

class ISubViewOnBeforeExecute {
public:
    virtual ~ISubViewOnBeforeExecute() = default;
    virtual void OnBeforeExecute(float deltaTime) = 0;
};

class ISubViewOnExecute {
public:
    virtual ~ISubViewOnExecute() = default;
    virtual void OnExecute(float deltaTime) = 0;
};

class ISubViewOnAfterExecute {
public:
    virtual ~ISubViewOnAfterExecute() = default;
    virtual void OnAfterExecute(float deltaTime) = 0;
};

/// Runs the sub-views of a template, in the order of its list.
class SubViewControllerPart final : public SceneComponent,
                                    public IViewControllerPart,
                                    public IProcessBeforeHandler,
                                    public IProcessHandler,
                                    public IProcessAfterHandler,
                                    public IHierarchyMountCallback {
public:
    void Describe(Fields& fields) override;
    const std::vector<Ref<SubViewBehaviour>>& SubViews() const { return _subViewBehaviours; }

    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;
    ProcessState BeforeHandle(Contexts& contexts, Shared::Entity& process, float deltaTime) override;
    ProcessState Handle(Contexts& contexts, Shared::Entity& process, float deltaTime) override;
    ProcessState AfterHandle(Contexts& contexts, Shared::Entity& process, float deltaTime) override;
    void OnMounted(IHierarchyNode& mountNode) override;

private:
    void OnEnabled() override;
    void OnDisabled() override;
    void Initialize(Contexts& contexts, ClientEntity& entity);
    void Activate(ClientEntity& entity) const;
    void Deactivate(ClientEntity& entity) const;

    std::vector<Ref<SubViewBehaviour>> _subViewBehaviours;
    bool _useOnEnable = false;  ///< Activates them also when the object is enabled,
    bool _useOnDisable = false; ///< and deactivates them when it is disabled.
    bool _disableEmbedActivation = false;

    Contexts* _contexts = nullptr;
    Ref<ClientEntity> _entity;
    std::vector<Ref<ISubViewOnBeforeExecute>> _beforeExecutes;
    std::vector<Ref<ISubViewOnExecute>> _executes;
    std::vector<Ref<ISubViewOnAfterExecute>> _afterExecutes;
    ViewProcess _process;
};

} // namespace Qel::Lumo::Client
