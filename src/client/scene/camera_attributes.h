#pragma once

#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

class AttributeContainer;
struct CameraReferences;

namespace CameraConstants {

/// A value this close to its goal has reached it.
inline constexpr float Threshold = 0.01F;

/// A "base" attribute keeps the authored value, to which an influence returns its live twin.
namespace Attributes {
inline constexpr std::string_view BaseVerticalHeight = "baseVerticalHeight";
inline constexpr std::string_view VerticalHeight = "verticalHeight";
inline constexpr std::string_view BaseVerticalOffset = "baseVerticalOffset";
inline constexpr std::string_view VerticalOffset = "verticalOffset";
inline constexpr std::string_view BaseLookAtAdditionalDistance = "baseLookAtAdditionalDistance";
inline constexpr std::string_view LookAtAdditionalDistance = "lookAtAdditionalDistance";
inline constexpr std::string_view BaseLookAtAdditionalYHigh = "baseLookAtAdditionalYHigh";
inline constexpr std::string_view LookAtAdditionalYHigh = "lookAtAdditionalYHigh";
inline constexpr std::string_view BaseCameraDistance = "baseCameraDistance";
inline constexpr std::string_view CameraDistance = "cameraDistance";
inline constexpr std::string_view BaseLookAtHighScrolling = "baseLookAtHighScrolling";
inline constexpr std::string_view LookAtHighScrolling = "lookAtHighScrolling";
inline constexpr std::string_view Fov = "fov";
/// Claimed, but never stored.
inline constexpr std::string_view Shake = "shake";
} // namespace Attributes

} // namespace CameraConstants

struct FloatAttribute {
    std::string_view Name;
    float Value = 0;
};

/// A passing effect on the camera. Those without a priority run side by side; of those with one, only the highest
/// acts on an attribute, while the others wait and age.
class CameraInfluence {
public:
    virtual ~CameraInfluence() = default;

    /// The attribute that it claims.
    const std::string& AttributeInfluence() const { return _attribute; }
    std::optional<int> Priority() const { return _priority; }
    bool Completed() const { return _completed; }

protected:
    explicit CameraInfluence(std::string_view attribute, std::optional<int> priority = {})
        : _attribute(attribute), _priority(priority) {}

    virtual void CustomEnter() {}
    virtual void CustomExecute(float deltaTime) = 0;

    AttributeContainer& Attributes() const { return *_container; }
    const CameraReferences& References() const;
    /// Seconds since it was added; 0 in its first step.
    float Time() const { return _time; }
    bool RemoveProcess() const { return _timeRemoveRequest.has_value(); }
    float TimeFromRemoveRequest() const { return _time - _timeRemoveRequest.value_or(_time); }
    void Complete() { _completed = true; }

private:
    friend class AttributeContainer;

    std::string _attribute;
    std::optional<int> _priority;
    AttributeContainer* _container = nullptr;
    float _time = 0;
    std::optional<float> _timeRemoveRequest;
    bool _entered = false;
    bool _completed = false;
};

/// The named values that steer the battle camera, and the influences laid over them.
class AttributeContainer {
public:
    explicit AttributeContainer(const CameraReferences& references) : _references(references) {}

    const CameraReferences& References() const { return _references; }

    bool HasAttribute(std::string_view name) const { return _attributes.contains(name); }
    /// Throws for a name that was never stored.
    float GetAttributeValue(std::string_view name) const;
    void SetAttributeValue(std::string_view name, float value);
    /// By any influence, even one that waits.
    bool IsClaimed(std::string_view name) const;

    int AddInfluence(std::unique_ptr<CameraInfluence> influence);
    /// Asks it to wind down. An unknown id is ignored.
    void RequestRemoveInfluence(int influenceId);
    void Execute(float deltaTime);

private:
    struct Registration {
        int id;
        std::unique_ptr<CameraInfluence> influence;
        float timeCreated;
        bool active = false;
    };

    Registration* FindActive(std::string_view attribute);
    void ElectSuccessor(std::string_view attribute);

    const CameraReferences& _references;
    std::map<std::string, float, std::less<>> _attributes;
    std::vector<Registration> _registered;
    std::vector<Registration> _dropped;
    float _time = 0;
    int _nextId = std::numeric_limits<int>::min();
};

} // namespace Qel::Lumo::Client
