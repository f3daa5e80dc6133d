#pragma once

#include <string>

#include "base/maybe.h"
#include "client/core/observables/notifier_property.h"
#include "platform/scene/scene_component.h"

namespace Qel::Lumo::Client {

/// Says which id a marker of the player guidance is about, as its view learns it. None until its source gives one.
class AttentionMarkerIdTracker : public SceneComponent {
public:
    NotifierProperty<Maybe<std::string>> TrackId;

    virtual void Init() = 0;
    virtual void Dispose() = 0;
};

/// An id written in the template.
class StaticIdTracker final : public AttentionMarkerIdTracker {
public:
    std::string id;

    void Init() override { TrackId.Set(id); }
    void Dispose() override {}
    void Describe(Fields& fields) override;
};

} // namespace Qel::Lumo::Client
