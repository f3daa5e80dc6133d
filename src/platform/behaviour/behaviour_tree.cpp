#include "platform/behaviour/behaviour_tree.h"

#include <utility>

namespace Qel::Platform {
namespace {

/// Holds a flag up until the scope is left, also by an exception.
class RaisedFlag {
public:
    explicit RaisedFlag(bool& flag) : _flag(flag) { _flag = true; }
    RaisedFlag(const RaisedFlag&) = delete;
    ~RaisedFlag() { _flag = false; }

private:
    bool& _flag;
};

} // namespace

void TreeTask::ThrowNotInTree() {
    throw InvalidOperationException("The task is not part of a tree yet");
}

SceneObject& TreeTask::Object() const {
    return Tree().Object();
}

SceneWorld& TreeTask::World() const {
    return Tree().World();
}

TaskStatus TreeTask::Run() {
    // Once a task has stopped the tree, the tick unwinds without running any other.
    if (Tree()._interrupted) {
        return TaskStatus::Running;
    }
    if (_status != TaskStatus::Running) {
        OnStart();
        _status = TaskStatus::Running;
    }
    _status = OnUpdate();
    if (_status != TaskStatus::Running) {
        OnEnd();
    }
    return _status;
}

void TreeTask::Abort() {
    if (_status != TaskStatus::Running) {
        return;
    }
    for (const Polymorphic<TreeTask>& child : Children()) {
        child->Abort();
    }
    _status = TaskStatus::Inactive;
    OnEnd();
}

void BehaviourTree::Describe(Fields& fields) {
    fields.Required("root", _root);
    fields("variables", _declarations);
    fields("manual", _manual);
    fields("startWhenEnabled", _startWhenEnabled);
    fields("restartWhenComplete", _restartWhenComplete);
}

void BehaviourTree::OnLoaded() {
    _variables.Declare(_declarations);
    Adopt(*_root);
}

TaskStatus BehaviourTree::Tick() {
    if (_busy) {
        return _status;
    }
    AbortIfInterrupted();
    if (_status == TaskStatus::Running) {
        const RaisedFlag busy(_busy);
        while (_awakeCount < _tasks.size()) {
            _tasks[_awakeCount++]->OnAwake();
        }
        const TaskStatus outcome = _root->Run();
        if (!_interrupted && !_restartWhenComplete) {
            _status = outcome;
        }
    }
    AbortIfInterrupted();
    return _status;
}

void BehaviourTree::OnEnabled() {
    if (_startWhenEnabled && _root) {
        Restart();
    }
}

void BehaviourTree::OnUpdate() {
    if (!_manual) {
        Tick();
    }
}

void BehaviourTree::Adopt(TreeTask& task) {
    task._tree = this;
    task._id = static_cast<int>(_tasks.size());
    _tasks.push_back(&task);
    Fields binder(FieldOptions{.context = &_variables});
    task.Describe(binder);
    for (const Polymorphic<TreeTask>& child : task.Children()) {
        Adopt(*child);
    }
}

void BehaviourTree::Interrupt(TaskStatus next) {
    _status = next;
    _interrupted = true;
    AbortIfInterrupted();
}

void BehaviourTree::AbortIfInterrupted() {
    if (!_busy && std::exchange(_interrupted, false) && _root) {
        const RaisedFlag busy(_busy);
        _root->Abort();
    }
}

} // namespace Qel::Platform
