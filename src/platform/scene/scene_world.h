#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/log_sink.h"
#include "platform/scene/scene_object.h"

namespace Qel::Platform {

class FieldCopier;

inline constexpr std::string_view CloneSuffix = "(Clone)";

/// Runs a callback of the game's; what it throws is logged, so that the frame can go on.
template <class Callback>
void RunGuarded(std::string_view activity, const Callback& callback) {
    try {
        callback();
    } catch (const std::exception&) {
        LogSink::WriteException(activity);
    }
}

/// A named set of root objects that are loaded and unloaded together.
class Scene final : public Referable {
public:
    explicit Scene(std::string name) : _name(std::move(name)) {}
    ~Scene() override;

    const std::string& Name() const { return _name; }
    const std::vector<SceneObject*>& Roots() const { return _roots; }

private:
    friend class SceneObject;
    friend class SceneWorld;

    std::string _name;
    std::vector<SceneObject*> _roots; ///< Owned.
};

/// One running instance of the platform: its scenes, its frame loop and its services. Main thread only.
/// Worlds share nothing, so a process can hold several.
class SceneWorld {
public:
    SceneWorld();
    ~SceneWorld();
    SceneWorld(const SceneWorld&) = delete;
    SceneWorld& operator=(const SceneWorld&) = delete;

    // Frames

    /// Runs one frame, `seconds` of real time after the one before.
    void Tick(float seconds);

    const FrameTime& Time() const { return _time; }
    void SetTimeScale(float scale);

    /// Counts the changes to the revisions of all the world's objects (`SceneObject::Revision`): while it stays, so
    /// does each of theirs.
    std::uint64_t Revisions() const { return _revisions; }

    /// Whether the phase's walk of this frame has come past the component, asleep there or not: the walk is over, or
    /// it is at a later slot. A component that is being called has not had its turn yet.
    bool HadTurn(const SceneComponent& component, FramePhase phase) const;

    /// Keeps something alive until the frame ends, for things that are stopped from inside their own callbacks.
    void FreeAtEndOfFrame(std::shared_ptr<const void> garbage);

    // Objects

    /// An empty object under `parent`, or at the root of the active scene.
    SceneObject& Create(std::string name, SceneObject* parent = nullptr);

    /// An empty object outside all scenes, to build a template from.
    std::unique_ptr<SceneObject> CreateTemplate(std::string name);

    /// A deep copy of a template or an object, named "<name>(Clone)", that keeps the original's local pose.
    /// Described fields are copied, and references into the original point into the copy.
    SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);

    /// The same, placed in world space before any callback runs.
    SceneObject& Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                             SceneObject* parent = nullptr);

    /// Searches all scenes, the persistent one last.
    template <class T>
    std::vector<T*> FindAll(Inactive inactive = Inactive::Skip) const {
        return SceneObject::OfType<T>(ComponentCasts::OfThread(), AllComponents(inactive));
    }

    template <class T>
    T* FindFirst(Inactive inactive = Inactive::Skip) const {
        const std::vector<T*> all = FindAll<T>(inactive);
        return all.empty() ? nullptr : all.front();
    }

    /// The first active object of this name.
    SceneObject* FindObject(std::string_view name) const;

    // Scenes. To load one from a file, see `Assets`.

    /// In the order of loading, without the persistent scene. There is always at least one.
    std::vector<Scene*> Scenes() const;
    Scene* FindScene(std::string_view name) const;

    /// Where new root objects go.
    Scene& ActiveScene() const { return *_activeScene; }
    void SetActiveScene(Scene& scene) { _activeScene = &scene; }

    /// Adds a scene whose roots are copies of the children of `content`, if that is given.
    Scene& AddScene(std::string name, const SceneObject* content = nullptr);

    /// Unloads all scenes and then adds this one, as the active one.
    Scene& ReplaceScenes(std::string name, const SceneObject* content = nullptr);

    /// Destroys the scene's objects at once.
    void UnloadScene(Scene& scene);

    /// Makes the object a root of the persistent scene, which is never unloaded.
    void KeepAcrossScenes(SceneObject& object);

    // Services

    /// The world's one `T`. It is made on first use if it can be constructed from the world, or from nothing;
    /// any other must have been provided. A `WorldService` takes part in frames, in the order of arrival.
    template <class T>
    T& Get() {
        if (T* service = Find<T>()) {
            return *service;
        }
        if constexpr (std::is_constructible_v<T, SceneWorld&>) {
            return Provide(std::make_shared<T>(*this));
        } else if constexpr (std::is_default_constructible_v<T>) {
            return Provide(std::make_shared<T>());
        } else {
            ThrowMissingService(typeid(T));
        }
    }

    template <class T>
    T* Find() const {
        const std::size_t slot = ServiceSlot<T>();
        return slot < _servicesBySlot.size() ? static_cast<T*>(_servicesBySlot[slot]) : nullptr;
    }

    /// Replaces any earlier `T`. Services outlive all objects, and die in the reverse order of their arrival.
    template <class T>
    T& Provide(std::shared_ptr<T> service) {
        T& provided = *service;
        WorldService* participant = nullptr;
        if constexpr (std::is_base_of_v<WorldService, T>) {
            participant = &provided;
        }
        AddService({ServiceSlot<T>(), std::move(service), participant});
        return provided;
    }

    /// Lends a service that its owner keeps alive for as long as the world, or until `Withdraw`.
    template <class T>
    T& Lend(T& service) {
        return Provide(std::shared_ptr<T>(std::shared_ptr<void>(), &service));
    }

    template <class T>
    void Withdraw() {
        RemoveService(ServiceSlot<T>());
    }

private:
    friend class SceneComponent;
    friend class SceneObject;

    static constexpr std::size_t NoSlot = ~std::size_t{0};

    struct Service {
        std::size_t slot;
        std::shared_ptr<void> instance;
        WorldService* participant;
    };

    /// Numbers the service types of the process as they are first used, the same in every world.
    static std::size_t NextServiceSlot();

    template <class T>
    static std::size_t ServiceSlot() {
        if constexpr (std::is_const_v<T> || std::is_volatile_v<T>) {
            return ServiceSlot<std::remove_cv_t<T>>();
        } else {
            static const std::size_t slot = NextServiceSlot();
            return slot;
        }
    }

    void AddService(Service service);
    void RemoveService(std::size_t slot);
    [[noreturn]] static void ThrowMissingService(const std::type_info& type);

    std::vector<SceneObject*> AllRoots() const;
    std::vector<SceneComponent*> AllComponents(Inactive inactive) const;
    void Populate(Scene& scene, const SceneObject* content);
    SceneObject& Place(std::unique_ptr<SceneObject> object, SceneObject* parent);
    std::unique_ptr<SceneObject> Copy(const SceneObject& original);
    std::unique_ptr<SceneObject> CopyStructure(const SceneObject& original, FieldCopier& copier);

    void AdvanceTime(float seconds);
    void RunFixedSteps();
    void RunPhase(FramePhase phase);
    void RunServices(FramePhase phase);
    void StartNewComponents();
    void Enlist(SceneComponent& component);
    void Delist(SceneComponent& component, std::size_t phase);
    void MarkAwake(std::size_t phase, std::size_t slot, bool awake) {
        std::vector<std::uint64_t>& words = _awake[phase];
        if (slot / 64 >= words.size()) {
            words.resize(slot / 64 + 1);
        }
        const std::uint64_t bit = std::uint64_t{1} << (slot % 64);
        words[slot / 64] = awake ? words[slot / 64] | bit : words[slot / 64] & ~bit;
    }
    void DestroyDoomed();
    void FreeGarbage();

    FrameTime _time;
    std::uint64_t _revisions = 0;
    double _scaledSeconds = 0;
    double _realSeconds = 0;
    float _fixedBacklog = 0;
    bool _ticking = false;

    std::vector<Service> _services;     ///< In the order of arrival.
    std::vector<void*> _servicesBySlot; ///< What `Find` gives, by `ServiceSlot`.
    std::vector<std::unique_ptr<Scene>> _scenes;
    Scene _persistentScene{"Persistent"};
    Scene* _activeScene = nullptr;

    /// The running components of each phase, in the order they were enabled. Leaving one nulls its slot.
    std::array<std::vector<SceneComponent*>, ComponentPhaseCount> _phases;
    std::array<std::size_t, ComponentPhaseCount> _phaseHoles{}; ///< How many null slots a list has.
    /// A bit for each slot of a list, set where its component is awake there. Most of what a phase holds may be asleep
    /// (particle systems that rest), and the walk passes over those a word at a time.
    std::array<std::vector<std::uint64_t>, ComponentPhaseCount> _awake;
    /// The frame that each phase's walk last came to its end in, and the phase and slot that a walk is at.
    std::array<std::int64_t, ComponentPhaseCount> _walked{-1, -1, -1, -1};
    std::size_t _walking = ComponentPhaseCount;
    std::size_t _walkSlot = 0;
    std::vector<Ref<SceneComponent>> _unstarted;
    std::vector<Ref<SceneComponent>> _doomedComponents;
    std::vector<Ref<SceneObject>> _doomedObjects;
    std::vector<std::shared_ptr<const void>> _garbage;

    /// Kept between copies for its buffers; taken while a copy runs, so that one may start another.
    std::unique_ptr<FieldCopier> _spareCopier;
};

} // namespace Qel::Platform
