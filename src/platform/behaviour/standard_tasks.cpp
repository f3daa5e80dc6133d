#include "platform/behaviour/standard_tasks.h"

#include "base/random.h"
#include "platform/behaviour/behaviour_tree.h"

namespace Qel::Platform {
namespace {

class Composite : public TreeTask {
public:
    void Describe(Fields& fields) override { fields.Required("children", _children); }
    std::span<Polymorphic<TreeTask>> Children() final { return _children; }

private:
    std::vector<Polymorphic<TreeTask>> _children;
};

/// Runs its children in turn for as long as they end with `GoOn`: a sequence on success, a selector on failure.
/// A reactive one keeps checking the guards of those that it has passed, and goes back to one that has changed.
template <TaskStatus GoOn>
class InTurn final : public Composite {
public:
    void Describe(Fields& fields) override {
        Composite::Describe(fields);
        fields("reactive", _reactive);
    }

    std::optional<bool> Guard(Check check) override {
        std::optional<bool> holds;
        for (const auto& child : Children()) {
            const std::optional<bool> childHolds = child->Guard(check);
            if (!childHolds) {
                // A selector with an unguarded child always has something to try.
                return Passes ? holds : std::nullopt;
            }
            holds = childHolds;
            if (*holds != Passes) {
                break;
            }
        }
        return holds;
    }

private:
    /// What the guard of a child that was passed says.
    static constexpr bool Passes = GoOn == TaskStatus::Success;

    void OnStart() override { _current = 0; }

    TaskStatus OnUpdate() override {
        if (_reactive) {
            ReturnToChangedGuard();
        }
        for (; _current < Children().size(); ++_current) {
            if (const TaskStatus status = Children()[_current]->Run(); status != GoOn) {
                return status;
            }
        }
        return GoOn;
    }

    void ReturnToChangedGuard() {
        for (std::size_t passed = 0; passed < _current; ++passed) {
            TreeTask& child = *Children()[passed];
            const std::optional<bool> before = child.Guard(Check::Last);
            if (before && child.Guard(Check::Again) != Passes && *before == Passes) {
                Children()[_current]->Abort();
                _current = passed;
            }
        }
    }

    bool _reactive = false;
    std::size_t _current = 0;
};

/// Runs all its children in every tick, until one ends with `Decisive` or all have ended otherwise.
template <TaskStatus Decisive>
class Together final : public Composite {
private:
    void OnStart() override { _ended.assign(Children().size(), false); }

    TaskStatus OnUpdate() override {
        bool anyRunning = false;
        for (std::size_t i = 0; i < Children().size(); ++i) {
            if (_ended[i]) {
                continue;
            }
            const TaskStatus status = Children()[i]->Run();
            if (status == Decisive) {
                return Decisive;
            }
            _ended[i] = status != TaskStatus::Running;
            anyRunning |= !_ended[i];
        }
        return anyRunning ? TaskStatus::Running : SuccessIf(Decisive == TaskStatus::Failure);
    }

    void OnEnd() override {
        for (const auto& child : Children()) {
            child->Abort();
        }
    }

    std::vector<bool> _ended;
};

class Decorator : public TreeTask {
public:
    void Describe(Fields& fields) override { fields.Required("child", _child); }
    std::span<Polymorphic<TreeTask>> Children() final { return {&_child, 1}; }

protected:
    TreeTask& Child() const { return *_child; }

private:
    Polymorphic<TreeTask> _child;
};

class Inverter final : public Decorator {
public:
    std::optional<bool> Guard(Check check) override {
        // The leading conditions of a composite say nothing about when it fails.
        const bool wrapsOneTask = Child().Children().empty();
        const std::optional<bool> holds = wrapsOneTask ? Child().Guard(check) : std::nullopt;
        return holds ? std::optional(!*holds) : std::nullopt;
    }

private:
    TaskStatus OnUpdate() override {
        const TaskStatus status = Child().Run();
        return status == TaskStatus::Running ? status : SuccessIf(status == TaskStatus::Failure);
    }
};

class ForceSuccess final : public Decorator {
private:
    TaskStatus OnUpdate() override {
        return Child().Run() == TaskStatus::Running ? TaskStatus::Running : TaskStatus::Success;
    }
};

/// Starts its child at most once a tick, so that one which ends at once cannot hang the frame.
class Repeater final : public Decorator {
public:
    void Describe(Fields& fields) override {
        Decorator::Describe(fields);
        fields("count", _count);
        fields("until", _until);
    }

private:
    void OnStart() override { _runs = 0; }

    TaskStatus OnUpdate() override {
        const TaskStatus status = Child().Run();
        const bool isOver = status != TaskStatus::Running && (status == _until || (_count > 0 && ++_runs >= _count));
        return isOver ? status : TaskStatus::Running;
    }

    int _count = 0; ///< 0 for no limit.
    std::optional<TaskStatus> _until;
    int _runs = 0;
};

/// Counts the world's time, however seldom the tree is ticked.
class Wait final : public TreeTask {
public:
    void Describe(Fields& fields) override {
        fields("seconds", _seconds);
        fields("upTo", _upTo);
    }

private:
    void OnStart() override {
        const float seconds = _seconds.Value();
        _end = Tree().Time().now + (_upTo > seconds ? Random::Shared().NextFloat(seconds, _upTo) : seconds);
    }

    TaskStatus OnUpdate() override { return Tree().Time().now >= _end ? TaskStatus::Success : TaskStatus::Running; }

    TreeVariable<float> _seconds = 1;
    float _upTo = 0; ///< If longer, the wait is drawn between the two.
    float _end = 0;
};

class Idle final : public TreeTask {
private:
    TaskStatus OnUpdate() override { return TaskStatus::Running; }
};

} // namespace

void AddStandardTasks(ContentTypes& types) {
    types.Add<InTurn<TaskStatus::Success>>("Sequence");
    types.Add<InTurn<TaskStatus::Failure>>("Selector");
    types.Add<Together<TaskStatus::Failure>>("Parallel");
    types.Add<Together<TaskStatus::Success>>("ParallelSelector");
    types.Add<Inverter>("Inverter");
    types.Add<ForceSuccess>("ForceSuccess");
    types.Add<Repeater>("Repeater");
    types.Add<Wait>("Wait");
    types.Add<Idle>("Idle");
}

} // namespace Qel::Platform
