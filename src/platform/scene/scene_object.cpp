/*
 * Keeps the tree of scene objects with their activity, poses and components. SetActive, SetParent
 * and DestroyNow end up in RefreshLiveness, which settles the live flags down the tree before
 * components react to them. Poses are lazy: a move marks the objects below as stale and tells the
 * watchers, and a world pose is computed from the parents when it is next needed. An object is
 * listed either among its parent's children or among its scene's roots, and Siblings picks the
 * list; one that has neither, such as the root of a template, can be neither reparented nor
 * destroyed.
 */
#include "platform/scene/scene_object.h"

#include <algorithm>
#include <deque>

#include "base/exceptions.h"
#include "base/scope_exit.h"
#include "platform/scene/scene_world.h"

namespace Qel::Platform {
namespace {

// Parents come before their children, and siblings keep their order.
void AppendSubtree(SceneObject& object, std::vector<SceneObject*>& objects) {
    objects.push_back(&object);
    for (SceneObject* child : object.Children()) {
        AppendSubtree(*child, objects);
    }
}

} // namespace

SceneObject::SceneObject(SceneWorld& world, std::string name) : _world(world), _name(std::move(name)) {}

SceneObject::~SceneObject() {
    // Components go first, so that their destructors run while the child objects still exist.
    _components.clear();
    for (const SceneObject* child : _children) {
        delete child;
    }
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer >= LayerCount) {
        throw ArgumentOutOfRangeException(Format("There is no layer {0}", layer));
    }
    _layer = layer;
    NotifyPlacementChanged();
}

bool SceneObject::IsStatic() const {
    // One static ancestor is enough to make the object static.
    for (const SceneObject* object = this; object != nullptr; object = object->_parent) {
        if (object->_static) {
            return true;
        }
    }
    return false;
}

std::string SceneObject::Path() const {
    return _parent != nullptr ? _parent->Path() + "/" + _name : _name;
}

// Counts changes to the active flag, the components and the link to the parent, both for this
// object and for the whole world.
void SceneObject::Revise() {
    ++_revision;
    ++_world._revisions;
}

void SceneObject::SetActive(bool active) {
    _active = active;
    Revise();
    RefreshLiveness();
}

void SceneObject::Destroy() {
    // Only queues the object: its flags, links and components stay as they are for now.
    _world._doomedObjects.emplace_back(this);
}

void SceneObject::DestroyNow() {
    // Also ends a nested call, when a callback below destroys the same object again.
    if (_retired) {
        return;
    }
    if (Siblings() == nullptr) {
        throw InvalidOperationException(Format("The template '{0}' cannot be destroyed", _name));
    }
    _retired = true;
    // The retired flag makes the subtree not live, so running components get OnDisabled here,
    // before the first OnDestroyed below.
    RefreshLiveness();

    // The callbacks may move objects out of this one, or into it.
    for (bool anyRetired = true; std::exchange(anyRetired, false);) {
        // Each pass gathers afresh, and the passes end once one finds nothing left to retire.
        // IsWithin is asked again for each component because an earlier callback in the same pass
        // may have moved its object elsewhere.
        for (SceneComponent* component : Gather(Reach::Below, Inactive::Include)) {
            if (!component->_retired && component->_object->IsWithin(*this)) {
                anyRetired = true;
                component->Retire();
            }
        }
    }
    // Handles are invalidated only after the callbacks, so that OnDestroyed can still follow
    // references within the subtree.
    for (SceneObject* object : Subtree()) {
        object->_retired = true;
        object->Expire();
        for (const auto& component : object->_components) {
            component->Expire();
        }
    }
    // Unlink clears the parent, which is still to be notified afterwards.
    SceneObject* formerParent = _parent;
    Unlink();
    // The sibling list no longer holds the object, so the shared pointer takes over ownership. Its
    // children stay linked and are deleted by its destructor.
    _world.FreeAtEndOfFrame(std::shared_ptr<SceneObject>(this));
    if (formerParent != nullptr) {
        formerParent->NotifyHierarchyChanged();
    }
}

SceneObject& SceneObject::Root() const {
    return _parent != nullptr ? _parent->Root() : const_cast<SceneObject&>(*this);
}

void SceneObject::SetParent(SceneObject* parent, Keep keep) {
    if (parent == _parent || _retired) {
        return;
    }
    // Refuses a parent inside this object's own subtree, which would close a loop, an expired
    // parent, and a mix of template and scene objects. A template object cannot become a root of
    // the scene either.
    const bool fits = parent == nullptr
                          ? !IsTemplate()
                          : !parent->IsWithin(*this) && !parent->IsExpired() && parent->IsTemplate() == IsTemplate();
    if (!fits || Siblings() == nullptr) {
        throw InvalidOperationException(
            Format("'{0}' cannot be moved under '{1}'", Path(), parent != nullptr ? parent->Path() : "the scene"));
    }
    if (keep == Keep::WorldPose) {
        // Must happen before the links change, since WorldPose still depends on the old parent.
        // Without rotation or scale, an object at x = 5 that moves under a parent at x = 3 gets
        // the local x = 2.
        _localPose = parent != nullptr ? parent->WorldPose().ToLocal(WorldPose()) : WorldPose();
    }
    SceneObject* formerParent = _parent;
    // Read before Unlink, which clears both the parent and the scene.
    Scene* scene = OwningScene();
    Unlink();
    Link(parent, scene);
    // Liveness is settled before the hierarchy callbacks, which reach only live objects.
    RefreshLiveness();
    for (SceneObject* changed : {formerParent, this, parent}) {
        if (changed != nullptr) {
            changed->NotifyHierarchyChanged();
        }
    }
}

SceneObject& SceneObject::AddChild(std::string name) {
    return _world.Create(std::move(name), this);
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
    // Without a slash the position is npos, and substr then yields the whole path as the name.
    const std::size_t slash = path.find('/');
    for (SceneObject* child : _children) {
        if (child->_name != path.substr(0, slash)) {
            continue;
        }
        // Siblings may share a name, so a failed search goes on. For "Arm/Hand" with two children
        // called "Arm", the second is tried if the first has no "Hand".
        if (SceneObject* found = slash == path.npos ? child : child->FindChild(path.substr(slash + 1))) {
            return found;
        }
    }
    return nullptr;
}

SceneObject* SceneObject::FindDescendant(std::string_view path) const {
    const std::size_t slash = path.find('/');
    // An empty path means the object itself.
    if (path.empty() || _name == path) {
        return const_cast<SceneObject*>(this);
    }
    if (slash != path.npos && _name == path.substr(0, slash)) {
        // Once the first name has matched, the rest is looked for at any depth below: from "Arm",
        // the path "Arm/Hand" also finds a "Hand" that lies under "Arm/Elbow". A path that does
        // not begin with this name is handed down whole.
        path.remove_prefix(slash + 1);
    }
    for (const SceneObject* child : _children) {
        if (SceneObject* found = child->FindDescendant(path)) {
            return found;
        }
    }
    return nullptr;
}

std::vector<SceneObject*> SceneObject::Subtree() const {
    std::vector<SceneObject*> objects;
    AppendSubtree(const_cast<SceneObject&>(*this), objects);
    return objects;
}

bool SceneObject::IsWithin(const SceneObject& ancestor) const {
    // An object counts as within itself.
    return this == &ancestor || (_parent != nullptr && _parent->IsWithin(ancestor));
}

int SceneObject::SiblingIndex() const {
    const auto* siblings = Siblings();
    return siblings != nullptr ? static_cast<int>(std::ranges::find(*siblings, this) - siblings->begin()) : 0;
}

void SceneObject::SetSiblingIndex(int index) {
    auto* siblings = Siblings();
    if (siblings == nullptr) {
        return;
    }
    // Taken out first, so the index refers to the list without this object. Of four siblings three
    // remain, and both -1 and 7 then put it at position 3, the end.
    std::erase(*siblings, this);
    const int last = static_cast<int>(siblings->size());
    siblings->insert(siblings->begin() + (index < 0 ? last : std::min(index, last)), this);
    if (_parent != nullptr) {
        _parent->NotifyHierarchyChanged();
    }
}

void SceneObject::SetLocalPose(const Pose& pose) {
    Place(_localPose, pose);
}

void SceneObject::SetLocalPosition(Vector3 position) {
    Place(_localPose.position, position);
}

void SceneObject::SetLocalRotation(Quaternion rotation) {
    // Rotations that are multiplied up frame after frame would otherwise drift away from unit length.
    Place(_localPose.rotation, Normalized(rotation));
}

void SceneObject::SetLocalScale(Vector3 scale) {
    Place(_localPose.scale, scale);
}

const Pose& SceneObject::RefreshWorldPose() const {
    if (_parent == nullptr) {
        _worldPose = _localPose;
    } else {
        // Climbs only as far as the parents are stale, and leaves each of them fresh on the way
        // back. A fresh object therefore has fresh ancestors, which InvalidateFreshPose relies on.
        _worldPose = (_parent->_poseStale ? _parent->RefreshWorldPose() : _parent->_worldPose) * _localPose;
    }
    _poseStale = false;
    return _worldPose;
}

void SceneObject::SetPosition(Vector3 position) {
    SetLocalPosition(_parent != nullptr ? _parent->InverseTransformPoint(position) : position);
}

void SceneObject::SetRotation(Quaternion rotation) {
    // Takes the parent's turn out of the world rotation: 90 degrees under a parent turned by 30
    // about the same axis leaves 60.
    SetLocalRotation(_parent != nullptr ? Inverse(_parent->Rotation()) * rotation : rotation);
}

void SceneObject::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    // Starts from the current local pose to keep the scale, and sets position and rotation in a
    // single Place.
    Pose pose = _localPose;
    if (_parent != nullptr) {
        const Pose& parent = _parent->WorldPose();
        pose.position = parent.InverseTransformPoint(position);
        pose.rotation = Normalized(Inverse(parent.rotation) * rotation);
    } else {
        pose.position = position;
        pose.rotation = Normalized(rotation);
    }
    Place(_localPose, pose);
}

void SceneObject::LookAt(Vector3 target, Vector3 up) {
    // A target at the object's own position gives no direction to look in, so the rotation stays.
    if (target != Position()) {
        SetRotation(Quaternion::LookRotation(target - Position(), up));
    }
}

void SceneObject::RotateAround(Vector3 pivot, Vector3 axis, float degrees) {
    const Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    // Both the offset from the pivot and the object's own rotation are turned. Half a turn about
    // the y axis through the origin takes x = 2 to x = -2.
    SetPositionAndRotation(pivot + turn * (Position() - pivot), turn * Rotation());
}

SceneComponent& SceneObject::Attach(std::unique_ptr<SceneComponent> component, ComponentFactory factory) {
    SceneComponent& attached = *_components.emplace_back(std::move(component));
    Revise();
    attached._object = this;
    attached._world = &_world;
    attached._time = &_world.Time();
    attached._factory = factory;
    // Comes last because it may call OnCreated and OnEnabled at once, which need the object, world
    // and time set above.
    attached.Refresh();
    return attached;
}

void SceneObject::Remove(SceneComponent& component) {
    // Retired while still attached and reachable through handles, so that its last callbacks can
    // use the object.
    component.Retire();
    component.Expire();
    // The watchers are plain pointers and must not outlast the component's place here.
    std::erase(_watchers, &component);
    _watched = !_watchers.empty();
    // Looked up only after Retire, whose callbacks may have changed the list.
    const auto slot = std::ranges::find(_components, &component, &std::unique_ptr<SceneComponent>::get);
    // Ownership passes to the world before the empty slot is erased, so a component that removes
    // itself is not deleted under its own running method.
    _world.FreeAtEndOfFrame(std::move(*slot));
    _components.erase(slot);
    Revise();
}

void* SceneObject::FindHere(const ComponentKind& kind) const {
    return FindHere(ComponentCasts::OfThread(), kind);
}

void* SceneObject::FindHere(ComponentCasts& casts, const ComponentKind& kind) const {
    for (const auto& component : _components) {
        if (void* found = casts.Cast(*component, kind)) {
            return found;
        }
    }
    return nullptr;
}

void* SceneObject::FindBelow(const ComponentKind& kind, Inactive inactive) const {
    return FindBelow(ComponentCasts::OfThread(), kind, inactive);
}

void* SceneObject::FindBelow(ComponentCasts& casts, const ComponentKind& kind, Inactive inactive) const {
    void* found = FindHere(casts, kind);
    for (auto child = _children.begin(); found == nullptr && child != _children.end(); ++child) {
        // An inactive child hides its whole branch unless inactive ones are included. The object
        // that the search starts from is not tested.
        if ((*child)->_active || inactive == Inactive::Include) {
            found = (*child)->FindBelow(casts, kind, inactive);
        }
    }
    return found;
}

void* SceneObject::FindAbove(const ComponentKind& kind, Inactive inactive) const {
    ComponentCasts& casts = ComponentCasts::OfThread();
    void* found = FindHere(casts, kind);
    for (const SceneObject* above = _parent; found == nullptr && above != nullptr; above = above->_parent) {
        // Unlike in FindBelow, an inactive ancestor is only passed over, and the search goes on
        // above it.
        if (above->_active || inactive == Inactive::Include) {
            found = above->FindHere(casts, kind);
        }
    }
    return found;
}

std::vector<SceneComponent*> SceneObject::Gather(Reach reach, Inactive inactive) const {
    // Made to its size at once, where growing it an element at a time took a few allocations for each search of a
    // subtree (those of the effects and views that come and go, every frame).
    std::vector<SceneComponent*> found;
    if (reach == Reach::Here) {
        found.reserve(_components.size());
        GatherInto(found, reach, inactive);
        return found;
    }
    // The buffer is shared by the calls on a thread. GatherInto runs no callbacks, so no second
    // search can start while it is being filled.
    thread_local std::vector<SceneComponent*> gathered;
    gathered.clear();
    GatherInto(gathered, reach, inactive);
    found.assign(gathered.begin(), gathered.end());
    return found;
}

void SceneObject::GatherInto(std::vector<SceneComponent*>& found, Reach reach, Inactive inactive) const {
    for (const auto& component : _components) {
        found.push_back(component.get());
    }
    if (reach == Reach::Below) {
        for (const SceneObject* child : _children) {
            if (child->_active || inactive == Inactive::Include) {
                child->GatherInto(found, reach, inactive);
            }
        }
    }
}

void SceneObject::ThrowMissing(const std::type_info& type) const {
    throw InvalidOperationException(Format("'{0}' has no component {1}", Path(), ReadableName(type)));
}

// Null when the object has neither a parent nor a scene. Callers that change the list must check
// for this first.
std::vector<SceneObject*>* SceneObject::Siblings() const {
    if (_parent != nullptr) {
        return &_parent->_children;
    }
    return _scene != nullptr ? &_scene->_roots : nullptr;
}

void SceneObject::Unlink() {
    // A zone's tiles go back to their pool by the hundred in a frame, and come out of it as many, mostly from either
    // end of hundreds of siblings: looked for from both ends at once, and only the one taken out.
    std::vector<SceneObject*>& siblings = *Siblings();
    // With five siblings the order of comparison is 0, 4, 1, 3, 2 at most. Erasing one element
    // keeps the order of the others.
    for (std::size_t low = 0, high = siblings.size(); low < high; ++low) {
        if (siblings[low] == this) {
            siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(low));
            break;
        }
        if (siblings[--high] == this) {
            siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(high));
            break;
        }
    }
    _parent = nullptr;
    _scene = nullptr;
    Revise();
}

void SceneObject::Link(SceneObject* parent, Scene* scene) {
    _parent = parent;
    Revise();
    // Only roots hold their scene. This and the parent must be set before Siblings is called,
    // which chooses the list by them.
    _scene = parent != nullptr ? nullptr : scene;
    Siblings()->push_back(this);
    // The same local pose means another world pose under the new parent.
    InvalidatePose();
}

void SceneObject::NotifyHierarchyChanged() {
    // By index, since a callback may add components.
    for (std::size_t i = 0; _live && i < _components.size(); ++i) {
        if (_components[i]->_running) {
            _components[i]->Invoke(&SceneComponent::OnHierarchyChanged);
        }
    }
}

void SceneObject::RefreshLiveness() {
    // All flags are settled before the first callback, which may look at any of them, or change them again. A callback
    // may refresh other objects in turn, so each depth has a list of its own, kept for the next time.
    thread_local std::deque<std::vector<SceneComponent*>> lists;
    thread_local std::size_t depth = 0;
    if (lists.size() == depth) {
        // A deque keeps references to its elements valid when it grows at the end, so a nested
        // refresh can add a list while the outer one still uses its own.
        lists.emplace_back();
    }
    std::vector<SceneComponent*>& affected = lists[depth];
    affected.clear();
    ++depth;
    // Restores the depth even when an exception leaves the function.
    const ScopeExit leave([] { --depth; });
    UpdateLiveness(affected);
    for (std::size_t i = 0; i < affected.size(); ++i) {
        affected[i]->Refresh();
    }
}

void SceneObject::UpdateLiveness(std::vector<SceneComponent*>& affected) {
    const bool live = _active && !_retired && (_parent != nullptr ? _parent->_live : _scene != nullptr);
    // What is below depends on this object only through its live flag, so an unchanged flag ends
    // the descent.
    if (std::exchange(_live, live) == live) {
        return;
    }
    GatherInto(affected, Reach::Here, Inactive::Include);
    for (SceneObject* child : _children) {
        child->UpdateLiveness(affected);
    }
}

void SceneObject::InvalidateFreshPose() {
    _poseStale = true;
    ++_placements;
    NotifyPlacementChanged();
    for (SceneObject* child : _children) {
        // A stale child has nothing fresh below it, since refreshing a descendant would have
        // refreshed the child as well.
        if (child->_poseStale) {
            continue;
        }
        // Most of those below a moved object are leaves that tell nobody: marked here, without a call.
        if (child->_children.empty() && !child->_watched) {
            child->_poseStale = true;
            ++child->_placements;
        } else {
            child->InvalidateFreshPose();
        }
    }
}

void SceneObject::NotifyPlacementChanged() {
    if (!_watched) {
        return;
    }
    // By index, since a callback may start watching.
    for (std::size_t i = 0; i < _watchers.size(); ++i) {
        if (_watchers[i]->_running) {
            _watchers[i]->OnPlacementChanged();
        }
    }
}

void SceneObject::Watch(SceneComponent& component) {
    // Watching twice has no effect, so a component is notified once per change.
    if (std::ranges::find(_watchers, &component) != _watchers.end()) {
        return;
    }
    // Behind the watchers that come before it among the components.
    auto place = _watchers.begin();
    for (const auto& each : _components) {
        if (each.get() == &component) {
            break;
        }
        if (place != _watchers.end() && *place == each.get()) {
            ++place;
        }
    }
    // With components A, B and C, of which A and C watch, adding B steps past A, stops at B and
    // inserts it before C.
    _watchers.insert(place, &component);
    _watched = true;
}

} // namespace Qel::Platform
