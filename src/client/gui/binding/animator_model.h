#pragma once

#include "client/gui/binding/view_model.h"

namespace Qel::Lumo::Client {

/// How fast an animator runs; 1 is real time.
class ISpeedProvider {
public:
    virtual ~ISpeedProvider() = default;
    virtual float Speed() const = 0;
};

class SpeedProvider final : public ISpeedProvider {
public:
    explicit SpeedProvider(float speed) : _speed(speed) {}

    float Speed() const override { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }

private:
    float _speed;
};

class SwitchSpeedProvider final : public ISpeedProvider {
public:
    explicit SwitchSpeedProvider(std::shared_ptr<ISpeedProvider> provider) : CurrentProvider(std::move(provider)) {}

    float Speed() const override { return CurrentProvider->Speed(); }

    std::shared_ptr<ISpeedProvider> CurrentProvider;
};

/// The handshake of a request to an animator, and the speed that it runs at from then on.
struct AnimateArgs : std::enable_shared_from_this<AnimateArgs> {
    explicit AnimateArgs(std::shared_ptr<ISpeedProvider> provider = std::make_shared<SpeedProvider>(1))
        : speedProvider(std::move(provider)) {}

    void Handle() {
        isHandle = true;
        isDone = false;
    }
    void Done() { isDone = true; }
    void Reset() { isHandle = isDone = false; }
    bool IsAnimate() const { return isHandle && isDone; }

    /// Waits while a view is handling the request.
    Routine DoAnimate() { return WaitFor(shared_from_this()); }

    std::shared_ptr<ISpeedProvider> speedProvider;
    bool isHandle = false;
    bool isDone = false;

private:
    static Routine WaitFor(std::shared_ptr<AnimateArgs> args) {
        while (args->isHandle && !args->isDone) {
            co_yield NextFrame;
        }
    }
};

/// A request to set a parameter of an animator. A trigger has no value.
template <class T = std::monostate>
struct AnimatorArgs {
    std::shared_ptr<AnimateArgs> animate;
    std::string name;
    T value{};
};

struct GuiModelComponentAnimator final : ModelComponentBase {
    GameEvent<AnimatorArgs<>> SetTrigger;
    GameEvent<AnimatorArgs<bool>> SetBool;
    GameEvent<AnimatorArgs<float>> SetFloat;
    GameEvent<AnimatorArgs<int>> SetInt;
};

struct ModelComponentAnimation final : ModelComponentEvent<std::shared_ptr<AnimateArgs>> {};

} // namespace Qel::Lumo::Client
