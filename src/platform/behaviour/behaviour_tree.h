#pragma once

#include <optional>
#include <span>

#include "platform/assets/asset_fields.h"
#include "platform/behaviour/tree_variable.h"
#include "platform/scene/scene_object.h"

namespace Qel::Platform {

class BehaviourTree;

enum class TaskStatus { Inactive, Failure, Success, Running };
QEL_ENUM_NAMES(TaskStatus, Inactive, Failure, Success, Running);

constexpr TaskStatus SuccessIf(bool succeeded) {
    return succeeded ? TaskStatus::Success : TaskStatus::Failure;
}

/// A node of a behaviour tree. Actions derive from it directly. Each instance of a tree has tasks of its own.
class TreeTask : public ContentRecord {
public:
    /// Whether a guard is judged by what its conditions answered last, or by asking them again.
    enum class Check { Last, Again };

    /// Each tick asks it of every task that it runs.
    BehaviourTree& Tree() const {
        if (_tree == nullptr) [[unlikely]] {
            ThrowNotInTree();
        }
        return *_tree;
    }
    SceneObject& Object() const;
    SceneWorld& World() const;

    /// The task's place in its tree, counted from 0 in the order of the file.
    int Id() const { return _id; }

    /// For parents: one tick of the task, with its start and its end when they are due.
    TaskStatus Run();

    /// For parents: ends the task and those below it, if it is running.
    void Abort();

    /// The outcome of the last run; `Inactive` before the first and after an abort.
    TaskStatus Status() const { return _status; }

    /// Whether the conditions that this task begins with hold; nothing if it begins with none.
    virtual std::optional<bool> Guard(Check) { return std::nullopt; }
    virtual std::span<Polymorphic<TreeTask>> Children() { return {}; }

protected:
    /// Once, before the tree's first tick, in the order of the ids.
    virtual void OnAwake() {}
    virtual void OnStart() {}
    virtual TaskStatus OnUpdate() { return TaskStatus::Success; }

    /// When the task stops running, for whatever reason.
    virtual void OnEnd() {}

private:
    friend class BehaviourTree;

    [[noreturn]] static void ThrowNotInTree();

    BehaviourTree* _tree = nullptr;
    int _id = 0;
    TaskStatus _status = TaskStatus::Inactive;
};

/// A task that only answers a question, so that a reactive parent may ask it again while something else runs.
class TreeCondition : public TreeTask {
public:
    std::optional<bool> Guard(Check check) final {
        return (check == Check::Again ? Run() : Status()) == TaskStatus::Success;
    }
};

/// Runs a tree of tasks on its object. A tick goes on from task to task until one is still running.
class BehaviourTree final : public SceneComponent {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;

    TreeVariables& Variables() { return _variables; }

    /// A manual tree moves only by `Tick`; any other is ticked every frame.
    void SetManual(bool manual) { _manual = manual; }
    void SetRestartWhenComplete(bool restart) { _restartWhenComplete = restart; }

    /// Ends what is running; the next tick begins at the root. This and `Stop` may be called by the tree's own tasks.
    void Restart() { Interrupt(TaskStatus::Running); }
    void Stop() { Interrupt(TaskStatus::Inactive); }

    /// Does nothing unless the tree is running. What a task throws passes through, and that task runs again next time.
    TaskStatus Tick();

    TaskStatus Status() const { return _status; }

private:
    friend class TreeTask;

    void OnEnabled() override;
    void OnDisabled() override { Stop(); }
    void OnUpdate() override;

    void Adopt(TreeTask& task);
    void DescribeCopy(Fields& fields);
    bool IsCopiedWhole();
    void Interrupt(TaskStatus next);
    void AbortIfInterrupted();

    Polymorphic<TreeTask> _root;
    Document _declarations;
    /// Whether an instance of this tree takes its tasks by their copy constructors: none refers to an object, and
    /// each is `CopiedWhole`. Learnt at the first copy.
    enum class WholeCopy : std::uint8_t { Unknown, Yes, No } _wholeCopy = WholeCopy::Unknown;
    bool _manual = false;
    bool _startWhenEnabled = true;
    bool _restartWhenComplete = false;

    TreeVariables _variables;
    std::vector<TreeTask*> _tasks;
    std::size_t _awakeCount = 0;
    TaskStatus _status = TaskStatus::Inactive;
    bool _busy = false; ///< Inside a task's callback.
    bool _interrupted = false;
};

} // namespace Qel::Platform
