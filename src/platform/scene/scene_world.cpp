/*
 * Runs a world frame by frame, and makes, copies and destroys the scenes, objects and services in
 * it. A frame moves the clocks on, walks each phase's list of running components, destroys what
 * was doomed on the way and only then frees memory, so pointers hold until its end. Since nearly
 * every step may call back into the world, lists are swapped out or copied before they are walked,
 * or walked by index, with removed entries emptied in place. Copies are built outside all scenes
 * and linked in when complete, so callbacks never meet a half-built object.
 */
#include "platform/scene/scene_world.h"

#include <algorithm>
#include <bit>

#include "base/exceptions.h"
#include "platform/scene/field_copier.h"

namespace Qel::Platform {
namespace {

/// A longer hitch slows the game down, rather than making it leap.
constexpr float LongestFrame = 1.0F / 3;

// Goes round until a snapshot equals the list it was taken from, which also ends the loop when a
// root further up the stack cannot leave the list yet.
void DestroyRoots(const Scene& scene) {
    // The callbacks may make new roots. One that is being destroyed further up the stack stays listed for now.
    for (std::vector<SceneObject*> roots; roots != scene.Roots();) {
        roots = scene.Roots();
        for (SceneObject* root : roots) {
            // An earlier root's callbacks may have moved this one under a parent or into another
            // scene, where it has to live on.
            if (root->Parent() == nullptr && root->OwningScene() == &scene) {
                root->DestroyNow();
            }
        }
    }
}

} // namespace

Scene::~Scene() {
    for (const SceneObject* root : _roots) {
        delete root;
    }
}

SceneWorld::SceneWorld() {
    _activeScene = &AddScene("Untitled");
}

SceneWorld::~SceneWorld() {
    // Objects that callbacks make during the teardown then land in the scene that is emptied last.
    _activeScene = &_persistentScene;
    for (const Scene* scene : Scenes()) {
        DestroyRoots(*scene);
    }
    DestroyRoots(_persistentScene);
    FreeGarbage();
    while (!_services.empty()) {
        // Held until the end of the pass, so the slot is already null when the service's
        // destructor runs. For a lent service nothing is destroyed, since its pointer owns
        // nothing.
        const Service last = std::move(_services.back());
        _services.pop_back();
        if (last.slot != NoSlot) {
            _servicesBySlot[last.slot] = nullptr;
        }
    }
    FreeGarbage();
}

void SceneWorld::Tick(float seconds) {
    // The phase lists and the walk position serve one walk at a time, so a nested frame is refused
    // before it changes anything.
    if (std::exchange(_ticking, true)) {
        throw InvalidOperationException("A frame cannot be run from inside a frame");
    }
    AdvanceTime(seconds);
    RunFixedSteps();
    RunPhase(FramePhase::Update);
    RunPhase(FramePhase::Animate);
    RunPhase(FramePhase::LateUpdate);
    DestroyDoomed();
    RunServices(FramePhase::EndOfFrame);
    FreeGarbage();
    _ticking = false;
}

void SceneWorld::SetTimeScale(float scale) {
    _time.scale = std::max(0.0F, scale);
}

void SceneWorld::FreeAtEndOfFrame(std::shared_ptr<const void> garbage) {
    _garbage.push_back(std::move(garbage));
}

SceneObject& SceneWorld::Create(std::string name, SceneObject* parent) {
    return Place(CreateTemplate(std::move(name)), parent);
}

std::unique_ptr<SceneObject> SceneWorld::CreateTemplate(std::string name) {
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
}

SceneObject& SceneWorld::Instantiate(const SceneObject& original, SceneObject* parent) {
    std::unique_ptr<SceneObject> copy = Copy(original);
    copy->_name += CloneSuffix;
    return Place(std::move(copy), parent);
}

SceneObject& SceneWorld::Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                                     SceneObject* parent) {
    std::unique_ptr<SceneObject> copy = Copy(original);
    copy->_name += CloneSuffix;
    // The copy has no parent yet, so the pose it is given here becomes its local one. Under an
    // unturned, unscaled parent at (10, 0, 0), a wanted position of (12, 0, 0) is stored as (2, 0,
    // 0). The scale stays the original's.
    const Pose local = (parent != nullptr ? parent->WorldPose() : Pose{}).ToLocal({position, rotation});
    copy->SetPositionAndRotation(local.position, local.rotation);
    return Place(std::move(copy), parent);
}

SceneObject* SceneWorld::FindObject(std::string_view name) const {
    for (const SceneObject* root : AllRoots()) {
        for (SceneObject* object : root->Subtree()) {
            if (object->_live && object->_name == name) {
                return object;
            }
        }
    }
    return nullptr;
}

std::vector<Scene*> SceneWorld::Scenes() const {
    std::vector<Scene*> scenes;
    for (const auto& scene : _scenes) {
        scenes.push_back(scene.get());
    }
    return scenes;
}

Scene* SceneWorld::FindScene(std::string_view name) const {
    const auto found = std::ranges::find(_scenes, name, &Scene::Name);
    return found != _scenes.end() ? found->get() : nullptr;
}

Scene& SceneWorld::AddScene(std::string name, const SceneObject* content) {
    Scene& scene = *_scenes.emplace_back(std::make_unique<Scene>(std::move(name)));
    Populate(scene, content);
    return scene;
}

// The new scene is added empty and made active first, so objects made by the old scenes' last
// callbacks go into it and no "Untitled" scene is needed. Its content comes only after the old
// objects are gone.
Scene& SceneWorld::ReplaceScenes(std::string name, const SceneObject* content) {
    const std::vector<Scene*> former = Scenes();
    Scene& scene = AddScene(std::move(name));
    _activeScene = &scene;
    for (Scene* old : former) {
        UnloadScene(*old);
    }
    Populate(scene, content);
    return scene;
}

// Does nothing for the persistent scene or one already unloaded, as neither is in the list. The
// scene leaves the list before its objects are destroyed, so callbacks cannot find it or unload it
// again, while the garbage list keeps it alive for them.
void SceneWorld::UnloadScene(Scene& scene) {
    const auto slot = std::ranges::find(_scenes, &scene, &std::unique_ptr<Scene>::get);
    if (slot == _scenes.end()) {
        return;
    }
    FreeAtEndOfFrame(std::move(*slot));
    _scenes.erase(slot);
    if (_activeScene == &scene) {
        _activeScene = _scenes.empty() ? &AddScene("Untitled") : _scenes.front().get();
    }
    DestroyRoots(scene);
    scene.Expire();
}

void SceneWorld::KeepAcrossScenes(SceneObject& object) {
    // Goes through the normal reparenting first, which keeps the world pose and leaves a root;
    // only a root can be handed to another scene.
    object.SetParent(nullptr);
    if (!object._retired && !object.IsTemplate()) {
        object.Unlink();
        object.Link(nullptr, &_persistentScene);
    }
}

std::size_t SceneWorld::NextServiceSlot() {
    static std::atomic<std::size_t> count = 0;
    return count++;
}

// A replacement counts as a new arrival: the earlier entry is emptied and this one goes to the end
// of the order. The table grows to fit, so slot 5 in a table of two makes it six long, with nulls
// between.
void SceneWorld::AddService(Service service) {
    RemoveService(service.slot);
    if (service.slot >= _servicesBySlot.size()) {
        _servicesBySlot.resize(service.slot + 1);
    }
    _servicesBySlot[service.slot] = service.instance.get();
    _services.push_back(std::move(service));
}

// The instance lives on until the frame ends, so a service may withdraw itself from inside its own
// callback.
void SceneWorld::RemoveService(std::size_t slot) {
    if (slot >= _servicesBySlot.size() || _servicesBySlot[slot] == nullptr) {
        return;
    }
    _servicesBySlot[slot] = nullptr;
    const auto found = std::ranges::find(_services, slot, &Service::slot);
    // The entry stays, emptied, since the list may be being walked.
    FreeAtEndOfFrame(std::exchange(*found, {NoSlot, nullptr, nullptr}).instance);
}

void SceneWorld::ThrowMissingService(const std::type_info& type) {
    throw InvalidOperationException(Format("This world has no {0}", ReadableName(type)));
}

std::vector<SceneObject*> SceneWorld::AllRoots() const {
    std::vector<SceneObject*> roots;
    for (const auto& scene : _scenes) {
        roots.insert(roots.end(), scene->Roots().begin(), scene->Roots().end());
    }
    roots.insert(roots.end(), _persistentScene.Roots().begin(), _persistentScene.Roots().end());
    return roots;
}

std::vector<SceneComponent*> SceneWorld::AllComponents(Inactive inactive) const {
    std::vector<SceneComponent*> components;
    for (const SceneObject* root : AllRoots()) {
        // A search always looks at the object it starts from, so inactive roots have to be left
        // out here.
        if (root->_active || inactive == Inactive::Include) {
            root->GatherInto(components, SceneObject::Reach::Below, inactive);
        }
    }
    return components;
}

void SceneWorld::Populate(Scene& scene, const SceneObject* content) {
    if (content == nullptr || scene.IsExpired()) {
        return;
    }
    const std::unique_ptr<SceneObject> copy = Copy(*content);
    std::vector<SceneComponent*> components;
    // The content's own node is only a wrapper: its children are taken out of the copy, which then
    // dies without them. All roots are linked before the first component is refreshed, so
    // callbacks see the whole scene.
    for (SceneObject* root : std::exchange(copy->_children, {})) {
        root->Link(nullptr, &scene);
        root->UpdateLiveness(components);
    }
    for (SceneComponent* component : components) {
        component->Refresh();
    }
}

SceneObject& SceneWorld::Place(std::unique_ptr<SceneObject> object, SceneObject* parent) {
    if (parent != nullptr && parent->IsExpired()) {
        // Thrown while the unique pointer still owns the object, so that it is freed.
        throw InvalidOperationException(Format("'{0}' was destroyed and can get no children", parent->Name()));
    }
    SceneObject& placed = *object.release();
    placed.Link(parent, _activeScene);
    placed.RefreshLiveness();
    if (parent != nullptr) {
        parent->NotifyHierarchyChanged();
    }
    return placed;
}

// Works in two passes: the structure first, pairing each original with its twin, then the fields,
// so a reference to a part that is copied later still finds its twin. A copy started during this
// one finds no spare copier and makes its own.
std::unique_ptr<SceneObject> SceneWorld::Copy(const SceneObject& original) {
    std::unique_ptr<FieldCopier> copier = _spareCopier ? std::move(_spareCopier) : std::make_unique<FieldCopier>();
    copier->Clear();
    std::unique_ptr<SceneObject> copy = CopyStructure(original, *copier);
    copier->CopyFields();
    copier->Clear();
    _spareCopier = std::move(copier);
    return copy;
}

std::unique_ptr<SceneObject> SceneWorld::CopyStructure(const SceneObject& original, FieldCopier& copier) {
    std::unique_ptr<SceneObject> copy = CreateTemplate(original._name);
    copy->_tag = original._tag;
    copy->_layer = original._layer;
    copy->_static = original._static;
    copy->_active = original._active;
    copy->_localPose = original._localPose;
    copier.Pair(original, *copy);
    copy->_components.reserve(original._components.size());
    for (const auto& component : original._components) {
        // Without a factory there is no way to make a twin, so the component is missing from the
        // copy.
        if (component->_factory != nullptr) {
            SceneComponent& twin = copy->Add(component->_factory);
            twin._enabled = component->_enabled;
            copier.Pair(*component, twin);
        }
    }
    copy->_children.reserve(original._children.size());
    for (const SceneObject* child : original._children) {
        CopyStructure(*child, copier).release()->Link(copy.get(), nullptr);
    }
    return copy;
}

void SceneWorld::AdvanceTime(float seconds) {
    _time.unscaledDelta = std::max(0.0F, seconds);
    // The cap comes before the scale: 0.5 seconds at scale 2 give a delta of about 0.67, while the
    // real clock moves on by the full 0.5.
    _time.delta = std::min(_time.unscaledDelta, LongestFrame) * _time.scale;
    _realSeconds += _time.unscaledDelta;
    _scaledSeconds += _time.delta;
    _time.unscaledNow = static_cast<float>(_realSeconds);
    _time.now = static_cast<float>(_scaledSeconds);
    ++_time.frame;
}

void SceneWorld::RunFixedSteps() {
    const float frameDelta = std::exchange(_time.delta, _time.fixedDelta);
    for (_fixedBacklog += frameDelta; _fixedBacklog >= _time.fixedDelta; _fixedBacklog -= _time.fixedDelta) {
        RunPhase(FramePhase::FixedUpdate);
    }
    _time.delta = frameDelta;
}

void SceneWorld::RunPhase(FramePhase phase) {
    // In the order of the phase values, since one index picks both the list and the callback.
    static constexpr std::array Callbacks{&SceneComponent::OnFixedUpdate, &SceneComponent::OnUpdate,
                                          &SceneComponent::OnAnimate, &SceneComponent::OnLateUpdate};
    StartNewComponents();
    const auto index = static_cast<std::size_t>(phase);
    std::vector<SceneComponent*>& components = _phases[index];
    // Closing a list up tells each component behind its first hole its new slot, a write to as many objects spread over
    // the heap, in most frames; the walk passes over a null slot for the price of reading it. So a list is closed up
    // only once a quarter of it is holes. The order of the walk is the same either way.
    if (_phaseHoles[index] * 4 > components.size()) {
        _phaseHoles[index] = 0;
        // With A, null, B, null, C the first hole is at 1: A keeps its slot, B gets 1 and C gets
        // 2. The awake bits belong to slots, so they are rebuilt from the components' own flags.
        const auto firstHole = std::ranges::find(components, nullptr);
        const auto moved = static_cast<std::size_t>(firstHole - components.begin());
        components.erase(std::remove(firstHole, components.end(), nullptr), components.end());
        std::vector<std::uint64_t>& awake = _awake[index];
        awake.assign((components.size() + 63) / 64, 0);
        for (std::size_t slot = 0; slot < components.size(); ++slot) {
            if (slot >= moved) {
                components[slot]->_slots[index] = static_cast<int>(slot);
            }
            if ((components[slot]->_asleep & SceneComponent::PhaseBit(phase)) == 0) {
                awake[slot / 64] |= std::uint64_t{1} << (slot % 64);
            }
        }
    }
    // Those that are enabled on the way wait for the next phase, where they are started first. A callback may wake or
    // put to sleep those whose turn is still to come, so each word is read again after each call.
    _walking = index;
    const std::size_t count = components.size();
    for (std::size_t word = 0, words = (count + 63) / 64; word < words; ++word) {
        // Masks off slots past the count taken above. With 70 components the second word keeps its
        // lowest six bits, for slots 64 to 69.
        const std::uint64_t inList =
            word + 1 < words || count % 64 == 0 ? ~std::uint64_t{0} : (std::uint64_t{1} << (count % 64)) - 1;
        std::uint64_t passed = 0;
        for (std::uint64_t due; (due = _awake[index][word] & inList & ~passed) != 0;) {
            const int bit = std::countr_zero(due);
            // Covers this slot and all before it: bit 3 gives 15. A component woken behind the
            // walk thus waits for the next one.
            passed = bit == 63 ? ~std::uint64_t{0} : (std::uint64_t{2} << bit) - 1;
            const std::size_t slot = word * 64 + static_cast<std::size_t>(bit);
            _walkSlot = slot;
            // Never a null slot, since leaving a list clears the awake bit too.
            components[slot]->Invoke(Callbacks[index]);
        }
    }
    _walking = ComponentPhaseCount;
    _walked[index] = _time.frame;
    RunServices(phase);
}

// The fixed phase may be walked several times in a frame; once its first walk is over, this is
// true for the rest of the frame.
bool SceneWorld::HadTurn(const SceneComponent& component, FramePhase phase) const {
    const auto index = static_cast<std::size_t>(phase);
    if (_walked[index] == _time.frame) {
        return true;
    }
    // Slots are not closed up during a walk; one that joined it has a slot past its end.
    const int slot = component._slots[index];
    return _walking == index && slot >= 0 && static_cast<std::size_t>(slot) < _walkSlot;
}

void SceneWorld::RunServices(FramePhase phase) {
    std::erase_if(_services, [](const Service& service) { return service.instance == nullptr; });
    // By index, with the size read anew, since a service may add others; those get their call in
    // this same pass.
    for (std::size_t i = 0; i < _services.size(); ++i) {
        if (WorldService* service = _services[i].participant) {
            RunGuarded("A service failed", [service, phase] { service->OnPhase(phase); });
        }
    }
}

// Repeats because a start callback may enable further components. One disabled before its start is
// dropped unstarted and queued again when enabled; one queued twice is started once.
void SceneWorld::StartNewComponents() {
    while (!_unstarted.empty()) {
        for (const Ref<SceneComponent>& component : std::exchange(_unstarted, {})) {
            if (component && component->_running && !std::exchange(component->_started, true)) {
                component->Invoke(&SceneComponent::OnStart);
            }
        }
    }
}

// Wakes the component in every phase it takes part in. A slot that is negative but not NoSlot
// keeps it out of that phase.
void SceneWorld::Enlist(SceneComponent& component) {
    component._asleep = 0;
    if (!component._started) {
        _unstarted.emplace_back(&component);
    }
    for (std::size_t phase = 0; phase < ComponentPhaseCount; ++phase) {
        if (component._slots[phase] == SceneComponent::NoSlot) {
            component._slots[phase] = static_cast<int>(_phases[phase].size());
            _phases[phase].push_back(&component);
        }
        if (component._slots[phase] >= 0) {
            MarkAwake(phase, static_cast<std::size_t>(component._slots[phase]), true);
        }
    }
}

// Leaves a hole, so that other components keep their slots even in the middle of a walk. A second
// call does nothing.
void SceneWorld::Delist(SceneComponent& component, std::size_t phase) {
    if (component._slots[phase] >= 0) {
        const auto slot = static_cast<std::size_t>(std::exchange(component._slots[phase], SceneComponent::NoSlot));
        _phases[phase][slot] = nullptr;
        _awake[phase][slot / 64] &= ~(std::uint64_t{1} << (slot % 64));
        ++_phaseHoles[phase];
    }
}

// Repeats until both lists stay empty, as last callbacks may doom more. An entry whose target has
// already gone is skipped.
void SceneWorld::DestroyDoomed() {
    while (!_doomedComponents.empty() || !_doomedObjects.empty()) {
        for (const Ref<SceneComponent>& component : std::exchange(_doomedComponents, {})) {
            if (component) {
                component->_object->Remove(*component);
            }
        }
        for (const Ref<SceneObject>& object : std::exchange(_doomedObjects, {})) {
            if (object) {
                RunGuarded("Destroying an object failed", [&object] { object->DestroyNow(); });
            }
        }
    }
}

void SceneWorld::FreeGarbage() {
    // Destructors may leave more.
    while (!_garbage.empty()) {
        // Emptied as a separate list, so that what destructors add goes into a fresh one.
        std::exchange(_garbage, {}).clear();
    }
}

} // namespace Qel::Platform
