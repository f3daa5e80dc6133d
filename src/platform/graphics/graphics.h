#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/random.h"
#include "platform/graphics/lighting.h"
#include "platform/graphics/material.h"
#include "platform/graphics/viewpoint.h"
#include "platform/scene/layers.h"

namespace Qel::Platform {

class Camera;
class Renderable;

/// One file of "Materials/".
using MaterialFamily = std::map<std::string, std::shared_ptr<Material>>;

/// Everything in a world that is seen or sees. It knows nothing of the graphics card, and runs without one.
class Graphics final : public WorldService {
public:
    explicit Graphics(SceneWorld& world) : _world(world) {}

    /// "Vezavid/Armour" is the entry "Armour" of "Materials/Vezavid"; no name gives plain white.
    /// Throws for a name that is not there.
    const std::shared_ptr<Material>& FindMaterial(const std::string& name);

    /// Values for every material that does not set its own.
    MaterialValues& Globals() { return _globals; }

    /// That of the latest sky, to read or change.
    Atmosphere& CurrentAtmosphere();

    /// The running ones.
    std::span<const Renderable* const> Renderables() const { return _renderables; }
    std::span<const Light* const> Lights() const { return _lights; }
    std::span<Camera* const> Cameras() const { return _cameras; }

    /// The camera that the screen shows, if any.
    Camera* ScreenCamera() const;

    /// Whether the box lay in a camera's view at the end of the last frame.
    bool WasInView(const Bounds& bounds, int layer) const;

    /// Draws for looks alone, apart from those that decide the game.
    Random& Chance() { return _chance; }

    void OnPhase(FramePhase phase) override;

private:
    friend class Camera;
    friend class Light;
    friend class Renderable;

    /// One file of "Materials/".
    using MaterialFamily = std::map<std::string, std::shared_ptr<Material>>;
    friend class Sky;

    void Add(Renderable& renderable);
    void Remove(Renderable& renderable);

    SceneWorld& _world;
    MaterialFamily _materials{{"", std::make_shared<Material>()}};
    MaterialValues _globals;
    Atmosphere _defaultAtmosphere;
    Random _chance{1};
    std::vector<Renderable*> _renderables;
    std::vector<const Light*> _lights;
    std::vector<Camera*> _cameras;
    std::vector<Sky*> _skies;
    std::vector<std::pair<Frustum, LayerMask>> _lastViews;
};

} // namespace Qel::Platform
