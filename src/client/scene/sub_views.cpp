/*
 * Passes the life cycle of a view on to its sub-views. The first embedding sorts them by the
 * execute hooks they implement and initializes them; each embedding then starts a process for
 * every kind of hook in use and, unless that is disabled, activates them all. Detaching stops the
 * processes and deactivates the sub-views. Enabling and disabling the object can do the same
 * activation and deactivation in between, but only while an entity is embedded.
 */
#include "client/scene/sub_views.h"

#include "base/fields.h"
#include "ecs_world/client_context.h"
#include "shared/foundation/ensure.h"

namespace Qel::Lumo::Client {
namespace {

// Keeps the order of the sub-views, so hooks run in the order in which the view lists them. The
// cast is paid once here rather than in every frame.
template <class Hook>
std::vector<Ref<Hook>> WithHook(const std::vector<Ref<SubViewBehaviour>>& subViews) {
    std::vector<Ref<Hook>> found;
    for (const Ref<SubViewBehaviour>& subView : subViews) {
        if (auto* hook = dynamic_cast<Hook*>(&*subView)) {
            found.emplace_back(hook);
        }
    }
    return found;
}

} // namespace

void SubViewBehaviour::Describe(Fields& fields) {
    fields("stopOthers", _stopOthers);
}

void SubViewBehaviour::StopOthers() const {
    for (const Ref<SubViewBehaviour>& other : _stopOthers) {
        other->OnStop();
    }
}

void SubViewControllerPart::Describe(Fields& fields) {
    fields("subViewBehaviours", _subViewBehaviours);
    fields("useOnEnable", _useOnEnable);
    fields("useOnDisable", _useOnDisable);
    fields("disableEmbedActivation", _disableEmbedActivation);
}

void SubViewControllerPart::EmbedToEntity(Contexts& contexts, ClientEntity& entity) {
    constexpr std::string_view ClassName = "SubViewControllerPart";
    _entity = entity;
    // The contexts are null only before the first embedding and are not cleared on detaching, so
    // they also mark that initialization is done. It has to come before the tests below, which
    // read the lists it fills.
    if (std::exchange(_contexts, &contexts) == nullptr) {
        Initialize(contexts, entity);
    }
    // A pooled view is embedded many times, and needs its process each time.
    if (!_beforeExecutes.empty()) {
        _process.StartBefore(contexts, ClassName, *this);
    }
    if (!_executes.empty()) {
        _process.Start(contexts, ClassName, *this);
    }
    if (!_afterExecutes.empty()) {
        _process.StartAfter(contexts, ClassName, *this);
    }
    // With this flag set, activation is left to OnEnabled, and happens there only if _useOnEnable
    // is set too.
    if (!_disableEmbedActivation) {
        Activate(entity);
    }
}

void SubViewControllerPart::DetachFromEntity(ClientEntity& entity) {
    _process.Stop();
    // Cleared so that a later OnDisabled does not deactivate the sub-views a second time.
    _entity = nullptr;
    Deactivate(entity);
}

ProcessState SubViewControllerPart::BeforeHandle(Contexts&, Shared::Entity&, float deltaTime) {
    for (const auto& subView : _beforeExecutes) {
        subView->OnBeforeExecute(deltaTime);
    }
    return ProcessState::Continue;
}

ProcessState SubViewControllerPart::Handle(Contexts&, Shared::Entity&, float deltaTime) {
    for (const auto& subView : _executes) {
        subView->OnExecute(deltaTime);
    }
    return ProcessState::Continue;
}

ProcessState SubViewControllerPart::AfterHandle(Contexts&, Shared::Entity&, float deltaTime) {
    for (const auto& subView : _afterExecutes) {
        subView->OnAfterExecute(deltaTime);
    }
    return ProcessState::Continue;
}

void SubViewControllerPart::OnMounted(IHierarchyNode& mountNode) {
    for (const auto& subView : _subViewBehaviours) {
        // Mounting needs an earlier embedding, which is what supplies the contexts.
        subView->OnMount(*Ensure::NotNull(_contexts, "contexts"), mountNode);
    }
}

void SubViewControllerPart::OnEnabled() {
    if (_useOnEnable && _entity) {
        Activate(*_entity);
    }
}

void SubViewControllerPart::OnDisabled() {
    // A view disabled while embedded and then detached gets OnDeactivate twice, so sub-views must
    // bear a repeated call.
    if (_useOnDisable && _entity) {
        Deactivate(*_entity);
    }
}

void SubViewControllerPart::Initialize(Contexts& contexts, ClientEntity& entity) {
    _beforeExecutes = WithHook<ISubViewOnBeforeExecute>(_subViewBehaviours);
    _executes = WithHook<ISubViewOnExecute>(_subViewBehaviours);
    _afterExecutes = WithHook<ISubViewOnAfterExecute>(_subViewBehaviours);
    for (const auto& subView : _subViewBehaviours) {
        subView->OnInit(contexts, entity);
    }
}

void SubViewControllerPart::Activate(ClientEntity& entity) const {
    for (const auto& subView : _subViewBehaviours) {
        subView->OnActivate(entity);
    }
}

void SubViewControllerPart::Deactivate(ClientEntity& entity) const {
    for (const auto& subView : _subViewBehaviours) {
        // While the whole view is being destroyed, some of its sub-views have gone already.
        if (subView) {
            subView->OnDeactivate(entity);
        }
    }
}

} // namespace Qel::Lumo::Client
