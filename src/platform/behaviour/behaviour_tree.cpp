#include "platform/behaviour/behaviour_tree.h"

#include <utility>

#include "platform/scene/field_copier.h"

namespace Qel::Platform {
namespace {

/// The root of a tree copied whole, as it travels from the template to the instance.
struct CopiedRoot {
    std::shared_ptr<Polymorphic<TreeTask>> root;

    friend void DescribeValue(Fields& fields, CopiedRoot& copied) { FieldCopier::Carry(fields, copied.root); }
};

/// Tells whether a walk of fields names any object.
class ReferenceFinder final : public SceneFieldContext {
public:
    bool found = false;

    Referable& ReadReference(const Document& source, const RefKind&) override {
        source.Fail("a reference is only written here");
    }
    Document WriteReference(Referable&) override {
        found = true;
        return {};
    }
    int ReadLayer(const Document& source) override { return FromDocument<int>(source); }
};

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
    if (FieldCopier::Of(fields) != nullptr) {
        DescribeCopy(fields);
    } else {
        fields.Required("root", _root);
    }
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

// The tasks of a bot's tree are some 100 records of settings, and their walk through a document took most of the
// copy of the bot's template (0.9 M instructions); a copy constructor only copies them.
void BehaviourTree::DescribeCopy(Fields& fields) {
    CopiedRoot copied;
    // A tree that has run has tasks with state of their own, which a copy does not take.
    if (fields.IsWriting() && _awakeCount == 0 && IsCopiedWhole()) {
        try {
            copied.root = std::make_shared<Polymorphic<TreeTask>>(_root);
        } catch (const InvalidOperationException&) {
            _wholeCopy = WholeCopy::No;
        }
    }
    fields("whole", copied);
    if (copied.root != nullptr) {
        Polymorphic<TreeTask> none;
        fields("root", none);
        if (fields.IsReading()) {
            _root = std::move(*copied.root);
        }
    } else {
        fields("root", _root);
    }
}

bool BehaviourTree::IsCopiedWhole() {
    if (_wholeCopy == WholeCopy::Unknown) {
        // A reference into the template would have to be pointed into the instance, which only a walk does.
        ReferenceFinder finder;
        Document written;
        for (TreeTask* task : _tasks) {
            Fields writer = Fields::Writer(written, FieldOptions{.positional = true, .context = &finder});
            task->Describe(writer);
        }
        _wholeCopy = _root && !_tasks.empty() && !finder.found ? WholeCopy::Yes : WholeCopy::No;
    }
    return _wholeCopy == WholeCopy::Yes;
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
