#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/math/pose.h"
#include "platform/scene/component_casts.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene_component.h"

namespace Qel::Platform {

class Scene;

/// Whether a search looks at inactive objects. The object that it starts from is always looked at.
enum class Inactive { Skip, Include };

/// Which pose an object keeps when it gets another parent.
enum class Keep { WorldPose, LocalPose };

/// A named, placed node of a scene or a template, with ordered children and components. It is its own transform.
/// Made by `SceneWorld`. Pointers to objects and components are good until the frame ends; keep a `Ref` for longer.
class SceneObject final : public Referable {
public:
    ~SceneObject() override;

    SceneWorld& World() const { return _world; }

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    int Layer() const { return _layer; }
    void SetLayer(int layer);

    /// Marked as never moving, itself or through a parent, as a map's ground and buildings are.
    bool IsStatic() const;
    void SetStatic(bool isStatic) { _static = isStatic; }

    /// "Root/Child/Name", for messages.
    std::string Path() const;

    /// The object's own flag.
    bool IsActive() const { return _active; }
    void SetActive(bool active);

    /// Active, under active parents only, and not part of a template.
    bool IsActiveInHierarchy() const { return _live; }

    /// Counts the changes to the object's components, its own flag and its parent. What was found at and above an
    /// object stays true while it and each of its parents keep their revisions.
    std::uint32_t Revision() const { return _revision; }

    /// Null for a template.
    Scene* OwningScene() const { return Root()._scene; }
    bool IsTemplate() const { return OwningScene() == nullptr; }

    /// Destroys the object and all below it at the end of the frame. May be called twice.
    void Destroy();

    /// Runs the last callbacks and takes the object out of its scene at once; the memory lasts until the frame ends.
    void DestroyNow();

    // Hierarchy

    SceneObject* Parent() const { return _parent; }
    SceneObject& Root() const;

    /// Appends to `parent`'s children; null makes a root of the same scene. Throws for a parent below this object.
    void SetParent(SceneObject* parent, Keep keep = Keep::WorldPose);

    /// Changes along with the hierarchy: copy it before a loop that reparents.
    const std::vector<SceneObject*>& Children() const { return _children; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    SceneObject& Child(int index) const { return *_children.at(index); }
    SceneObject& AddChild(std::string name);

    /// By a name, or by names joined with "/".
    SceneObject* FindChild(std::string_view path) const;

    /// The first of this name, depth first, beginning with this object. "Leg/Foot" is a Foot anywhere below a Leg;
    /// the empty path is this object.
    SceneObject* FindDescendant(std::string_view path) const;

    /// This object and all below it, depth first.
    std::vector<SceneObject*> Subtree() const;

    /// True for `ancestor` itself too.
    bool IsWithin(const SceneObject& ancestor) const;

    int SiblingIndex() const;

    /// An index past the end, or a negative one, makes it the last.
    void SetSiblingIndex(int index);

    // Placement

    const Pose& LocalPose() const { return _localPose; }
    Vector3 LocalPosition() const { return _localPose.position; }
    Quaternion LocalRotation() const { return _localPose.rotation; }
    Vector3 LocalEulerAngles() const { return LocalRotation().EulerAngles(); }
    Vector3 LocalScale() const { return _localPose.scale; }
    void SetLocalPose(const Pose& pose);
    void SetLocalPosition(Vector3 position);
    void SetLocalRotation(Quaternion rotation);
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    void SetLocalScale(Vector3 scale);

    const Pose& WorldPose() const { return _poseStale ? RefreshWorldPose() : _worldPose; }
    /// Counts the times the world pose went stale: while it stays, so does the world pose. For what keeps something
    /// worked out from the pose and looks at it only now and then, which a watcher of the placement would be told of
    /// in every frame that the object moves.
    std::uint32_t Placements() const { return _placements; }
    Vector3 Position() const { return WorldPose().position; }
    Quaternion Rotation() const { return WorldPose().rotation; }
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    Vector3 WorldScale() const { return WorldPose().scale; }
    void SetPosition(Vector3 position);
    void SetRotation(Quaternion rotation);
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);

    Vector3 Forward() const { return Rotation() * Vector3::Forward; }
    Vector3 Right() const { return Rotation() * Vector3::Right; }
    Vector3 Up() const { return Rotation() * Vector3::Up; }

    /// Does nothing for a target at the object's own position.
    void LookAt(Vector3 target, Vector3 up = Vector3::Up);
    void RotateAround(Vector3 pivot, Vector3 axis, float degrees);

    /// Local to world and back. Points are scaled, turned and moved; vectors scaled and turned; directions turned.
    Vector3 TransformPoint(Vector3 local) const { return WorldPose().TransformPoint(local); }
    Vector3 TransformVector(Vector3 local) const { return WorldPose().TransformVector(local); }
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformPoint(Vector3 world) const { return WorldPose().InverseTransformPoint(world); }
    Vector3 InverseTransformVector(Vector3 world) const { return WorldPose().InverseTransformVector(world); }
    Vector3 InverseTransformDirection(Vector3 world) const { return Inverse(Rotation()) * world; }

    // Components. `T` is a component class or any interface that one implements; results are in hierarchy order.

    const std::vector<std::unique_ptr<SceneComponent>>& Components() const { return _components; }

    /// Only a component that can be default-constructed is copied by instantiation.
    template <class T, class... Arguments>
    T& Add(Arguments&&... arguments) {
        ComponentFactory factory = nullptr;
        if constexpr (std::is_default_constructible_v<T>) {
            factory = &MakeComponent<T>;
        }
        return static_cast<T&>(Attach(std::make_unique<T>(std::forward<Arguments>(arguments)...), factory));
    }

    SceneComponent& Add(ComponentFactory factory) { return Attach(factory(), factory); }

    template <class T>
    T* Find() const {
        return static_cast<T*>(FindHere(ComponentKind::Of<T>()));
    }

    /// Throws when there is none.
    template <class T>
    T& Get() const {
        T* found = Find<T>();
        if (found == nullptr) {
            ThrowMissing(typeid(T));
        }
        return *found;
    }

    template <class T>
    T& GetOrAdd() {
        T* found = Find<T>();
        return found != nullptr ? *found : Add<T>();
    }

    template <class T>
    T* FindInChildren(Inactive inactive = Inactive::Skip) const {
        return static_cast<T*>(FindBelow(ComponentKind::Of<T>(), inactive));
    }

    template <class T>
    T* FindInParents(Inactive inactive = Inactive::Skip) const {
        return static_cast<T*>(FindAbove(ComponentKind::Of<T>(), inactive));
    }

    template <class T>
    std::vector<T*> FindAll() const {
        return OfType<T>(ComponentCasts::OfThread(), Gather(Reach::Here, Inactive::Include));
    }

    template <class T>
    std::vector<T*> FindAllInChildren(Inactive inactive = Inactive::Skip) const {
        return OfType<T>(ComponentCasts::OfThread(), Gather(Reach::Below, inactive));
    }

    template <class T>
    std::vector<T*> FindAllInParents(Inactive inactive = Inactive::Skip) const {
        std::vector<T*> found;
        FindAllInParents(found, inactive);
        return found;
    }

    /// The same into `found`, which keeps its room from one call to the next.
    template <class T>
    void FindAllInParents(std::vector<T*>& found, Inactive inactive = Inactive::Skip) const {
        found.clear();
        ForEachInParents<T>([&](SceneComponent&, T& match) { found.push_back(&match); }, inactive);
    }

    /// Calls `visit` with each component at or above the object that is a `T`, and the `T` in it, as
    /// `FindAllInParents` orders them.
    template <class T, class Visit>
    void ForEachInParents(const Visit& visit, Inactive inactive = Inactive::Skip) const {
        ComponentCasts& casts = ComponentCasts::OfThread();
        const ComponentKind kind = ComponentKind::Of<T>();
        for (const SceneObject* object = this; object != nullptr; object = object->_parent) {
            if (object != this && !object->_active && inactive == Inactive::Skip) {
                continue;
            }
            for (const auto& component : object->_components) {
                if (void* match = casts.Cast(*component, kind)) {
                    visit(*component, *static_cast<T*>(match));
                }
            }
        }
    }

private:
    friend class Scene;
    friend class SceneComponent;
    friend class SceneWorld;

    enum class Reach { Here, Below };

    SceneObject(SceneWorld& world, std::string name);

    template <class T>
    static std::vector<T*> OfType(ComponentCasts& casts, std::span<SceneComponent* const> components) {
        const ComponentKind kind = ComponentKind::Of<T>();
        std::vector<T*> found;
        for (SceneComponent* component : components) {
            if (void* match = casts.Cast(*component, kind)) {
                found.push_back(static_cast<T*>(match));
            }
        }
        return found;
    }

    SceneComponent& Attach(std::unique_ptr<SceneComponent> component, ComponentFactory factory);
    void Remove(SceneComponent& component);
    /// The first component of the kind, already cast to it.
    void* FindHere(const ComponentKind& kind) const;
    void* FindHere(ComponentCasts& casts, const ComponentKind& kind) const;
    void* FindBelow(const ComponentKind& kind, Inactive inactive) const;
    void* FindBelow(ComponentCasts& casts, const ComponentKind& kind, Inactive inactive) const;
    void* FindAbove(const ComponentKind& kind, Inactive inactive) const;
    std::vector<SceneComponent*> Gather(Reach reach, Inactive inactive) const;
    void GatherInto(std::vector<SceneComponent*>& found, Reach reach, Inactive inactive) const;
    [[noreturn]] void ThrowMissing(const std::type_info& type) const;

    /// The list that owns this object: its parent's children or its scene's roots. Null for a template's root.
    std::vector<SceneObject*>* Siblings() const;
    void Unlink();
    void Link(SceneObject* parent, Scene* scene);
    void NotifyHierarchyChanged();
    void RefreshLiveness();
    void UpdateLiveness(std::vector<SceneComponent*>& affected);
    const Pose& RefreshWorldPose() const;
    /// Sets a part of the local pose. A fresh pose that gets the same value, to the bit, stays fresh and tells nobody;
    /// to the bit, since -0 and 0 may tell apart what follows.
    template <class Part>
    void Place(Part& part, const Part& value) {
        if (_poseStale) {
            part = value;
            return;
        }
        using Words = std::array<std::uint32_t, sizeof(Part) / sizeof(std::uint32_t)>;
        static_assert(sizeof(Words) == sizeof(Part), "a part of a pose is compared as plain words");
        const Words was = std::bit_cast<Words>(part);
        const Words now = std::bit_cast<Words>(value);
        std::uint32_t differs = 0;
        for (std::size_t i = 0; i < was.size(); ++i) {
            differs |= was[i] ^ now[i];
        }
        if (differs != 0) {
            part = value;
            InvalidateFreshPose();
        }
    }
    void InvalidatePose() {
        if (!_poseStale) {
            InvalidateFreshPose();
        }
    }
    void InvalidateFreshPose();
    void NotifyPlacementChanged();
    /// Counts a change to the object's revision, and to its world's.
    void Revise();
    void Watch(SceneComponent& component);

    // What a change of pose and the refresh after it touch comes first, close together.
    SceneWorld& _world;
    SceneObject* _parent = nullptr;
    std::vector<SceneObject*> _children; ///< Owned.
    mutable bool _poseStale = true;      ///< If set, it is set on all descendants too.
    bool _active = true;
    bool _live = false;
    bool _retired = false;
    bool _static = false;
    /// Whether `_watchers` holds any: a subtree marked stale reads an object's list, in another line of the object,
    /// only where there is one.
    bool _watched = false;
    std::uint32_t _revision = 0;
    std::uint32_t _placements = 0;
    int _layer = 0;
    mutable Pose _worldPose;
    Pose _localPose;
    /// The components that called `WatchPlacement`, in the order of `_components`.
    std::vector<SceneComponent*> _watchers;
    std::vector<std::unique_ptr<SceneComponent>> _components;
    Scene* _scene = nullptr; ///< Set on roots only.
    std::string _name;
    std::string _tag;
};

} // namespace Qel::Platform
