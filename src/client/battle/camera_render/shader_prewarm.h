#pragma once

#include "platform/graphics/render_quality.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_component.h"
#include "shared/foundation/resources.h"

namespace Qel::Platform {
class ParticleSystem;
}

namespace Qel::Lumo::Client {

/// The templates that between them need every shader, in the order in which they are drawn.
struct ShaderPrewarmData final : ContentRecord {
    struct PrewarmBatch {
        bool isRequired = false; ///< Drawn however long it takes.
        /// Drawn once the battle shows, one child at a time, rather than while it loads.
        bool afterLoading = false;
        AssetPath assetPath;

        void Describe(Fields& fields);
    };

    static inline const std::string Path = "ShaderPrewarmData";

    std::vector<PrewarmBatch> batchAddresses;

    void Describe(Fields& fields) override;
};

/// On the root of a batch whose particle systems must emit to be drawn.
struct BatchAttributes final : SceneComponent {
    std::vector<Ref<ParticleSystem>> particleSystems;

    void Describe(Fields& fields) override;
};

/// Draws the batches with a hidden camera while a battle loads, so that the driver compiles their shaders then, and not
/// at the first shot. A batch is drawn again only once the quality or the sun's shadows have changed since.
class ShaderPrewarmTool {
public:
    /// "ShaderPrewarm" in content.
    static constexpr int Layer = 30;
    /// Seconds after which no optional batch is started or waited for.
    static constexpr float PrewarmTimeBudget = 2;
    /// Seconds for which a battle that has just loaded is left to bring up its screens.
    static constexpr float AfterLoadingDelay = 1;

    ShaderPrewarmTool(SceneWorld& world, IResourceContextManager& resourceContextManager)
        : _world(world), _resourceContextManager(resourceContextManager) {}

    /// Starts loading the required batches, as soon as the context is downloaded.
    Routine PreloadData(std::string resourcesContext);
    /// The context must be downloaded. Faulty data is logged, and holds nothing up.
    Routine Prewarm(std::string resourcesContext) { return Show(std::move(resourcesContext), false); }
    /// The same for what the battle shows only later, a program every few frames, after a delay.
    Routine PrewarmAfterLoading(std::string resourcesContext) { return Show(std::move(resourcesContext), true); }

private:
    /// What decides the programs that a batch is drawn with.
    struct Setting {
        RenderQuality quality;
        bool hasShadows = false;

        bool operator==(const Setting&) const = default;
    };

    Routine Show(std::string resourcesContext, bool afterLoading);
    bool LoadData();
    const AsyncResourceRequestHandle<SceneObject>& Request(std::size_t batchId, const std::string& resourcesContext);
    static void EmitParticles(const SceneObject& instance);
    void ClearData();

    SceneWorld& _world;
    IResourceContextManager& _resourceContextManager;
    std::shared_ptr<const ShaderPrewarmData> _shaderPrewarmData;
    std::map<std::size_t, AsyncResourceRequestHandle<SceneObject>> _handles;
    std::map<std::size_t, Setting> _shown; ///< By batch, with what it was last drawn.
};

} // namespace Qel::Lumo::Client
