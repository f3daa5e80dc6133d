#pragma once

#include "client/scene/hud_system.h"
#include "platform/assets/content_types.h"
#include "platform/math/color.h"
#include "shared/foundation/resources.h"

namespace Qel::Lumo::Client {

/// The colours of the outline. Choosing one makes it the colour of every outline.
struct TargetSelectorSettings final : ContentRecord {
    static constexpr const char* Path = "UI/Battle/Hud/TargetSelectorSettings";

    Color inRangeColor;
    Color outRangeColor;
    Color hangarSelectedWeaponColor;

    void SetInRangeState(bool state) const;
    void SetHangarSelectedWeaponColor() const;
    void Describe(Fields& fields) override;
};

/// Moves what the player aims at onto the layer that is outlined, and colours the outline by the weapons' range.
class OutlineTargetSystem final : public HudSystem {
public:
    OutlineTargetSystem(Contexts& contexts, IResourceContextManager& resourceContextManager);

    void TearDown() override;

private:
    struct Moved {
        Ref<SceneObject> object;
        int layer;
    };

    void Update() override;
    void Close() override;
    void Outline(ClientEntity& target);

    Contexts& _contexts;
    IResourceContextManager& _resourceContextManager;
    ResourceRequestHandle<TargetSelectorSettings> _settings;
    Handle<ClientEntity> _target;
    std::vector<Moved> _moved;
};

} // namespace Qel::Lumo::Client
