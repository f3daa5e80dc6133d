#pragma once

#include "base/enum_names.h"
#include "client/scene/sub_views.h"
#include "platform/math/curve.h"

namespace Qel::Platform {
class Material;
class Trail;
} // namespace Qel::Platform

namespace Qel::Lumo::Client {

/// Empties the trail on its object when its view comes or goes, so that a view taken from the pool draws no streak
/// from where it was last.
class ResetTrailRendererSubView final : public SubViewBehaviour {
public:
    void Describe(Fields& fields) override;
    void OnInit(Contexts& contexts, ClientEntity& entity) override;
    void OnActivate(ClientEntity& entity) override;
    void OnDeactivate(ClientEntity& entity) override;

private:
    void Reset() const;

    Ref<Trail> _trailRenderer; ///< The trail of the same object, unless another is named.
    ActivationTypes _activationTypes = ActivationTypes::OnActivate;
};

/// Moves one value of its trail's own material from the value it had at first to `target`, over `setTime` seconds,
/// when the view comes or when it goes.
class SetTrailFloatMaterialOverLifeTimeSubView final : public SubViewBehaviour {
public:
    enum class MaterialPropertyTypes { Alpha, FadeAmount, ShapeDistortAmount };
    static constexpr std::string_view MaterialParams[] = {"_Alpha", "_FadeAmount", "_ShapeDistortAmount"};

    void Describe(Fields& fields) override;
    void OnInit(Contexts& contexts, ClientEntity& entity) override;
    void OnActivate(ClientEntity& entity) override;
    void OnDeactivate(ClientEntity& entity) override;
    /// Leaves the value where the move has taken it.
    void OnStop() override;

private:
    void StartMove();

    MaterialPropertyTypes _materialPropertyType = MaterialPropertyTypes::Alpha;
    float _target = 0;
    float _setTime = 0.5F; ///< seconds
    Curve _curve = Curve::Linear(0, 0, 1, 1);
    ActivationTypes _activationTypes = ActivationTypes::OnActivate;
    bool _resetOnActivate = false;

    Contexts* _contexts = nullptr;
    std::shared_ptr<Material> _material;
    std::string _idMaterialProperty;
    float _savedPropertyValue = 0;
    Ref<ClientEntity> _move;
};

/// Gives one value of its trail's own material a new value between `minValue` and `maxValue` when the view comes or
/// when it goes, so that no two trails look alike.
class SetTrailRandomFloatMaterialSubView final : public SubViewBehaviour {
public:
    enum class MaterialPropertyTypes { Alpha, ShapeDistortXSpeed, ShapeDistortAmount, FadeAmount };
    static constexpr std::string_view MaterialParams[] = {"_Alpha", "_ShapeDistortXSpeed", "_ShapeDistortAmount",
                                                          "_FadeAmount"};

    void Describe(Fields& fields) override;
    void OnInit(Contexts& contexts, ClientEntity& entity) override;
    void OnActivate(ClientEntity& entity) override;
    void OnDeactivate(ClientEntity& entity) override;

private:
    void Draw() const;

    MaterialPropertyTypes _materialPropertyType = MaterialPropertyTypes::ShapeDistortAmount;
    float _minValue = -0.1F;
    float _maxValue = 0.1F;
    ActivationTypes _activationTypes = ActivationTypes::OnActivate;

    std::shared_ptr<Material> _material;
    std::string _idMaterialProperty;
};

/// Turns a mounted group about its forward axis by quarter turns, so that its up is as near the world's as it can be.
/// A group that is rolled by less than 45 degrees is left alone.
class GroupOrientationCompensation final : public SubViewBehaviour {
public:
    void OnMount(Contexts& contexts, IHierarchyNode& node) override;
};

QEL_ENUM_NAMES(SetTrailFloatMaterialOverLifeTimeSubView::MaterialPropertyTypes, Alpha, FadeAmount, ShapeDistortAmount);
QEL_ENUM_NAMES(SetTrailRandomFloatMaterialSubView::MaterialPropertyTypes, Alpha, ShapeDistortXSpeed, ShapeDistortAmount,
               FadeAmount);

} // namespace Qel::Lumo::Client
