/*
 * Gives behaviour trees their small tools: integer and float comparisons, a copy, a timer, a
 * random roll and a note. The tasks work on TreeVariable fields, so a total kept by the timer can
 * be tested by a comparison bound to the same variable. The two integer tasks build straight on
 * the tree's own classes, while the rest derive from AiEcsActionBase and so fail while the client
 * has no local player.
 */
#include "base/random.h"
#include "shared/bots/ai_task.h"

namespace Qel::Lumo::Shared {
namespace {

class EqIntValueCondition final : public TreeCondition {
    void Describe(Fields& fields) override {
        fields("x", _x);
        fields("y", _y);
    }

    TaskStatus OnUpdate() override { return SuccessIf(_x.Value() == _y.Value()); }

    TreeVariable<int> _x;
    TreeVariable<int> _y;
};

class SetIntValueAction final : public TreeTask {
    void Describe(Fields& fields) override {
        fields.Required("destination", _destination);
        fields("source", _source);
    }

    TaskStatus OnUpdate() override {
        _destination.SetValue(_source.Value());
        return TaskStatus::Success;
    }

    TreeVariable<int> _destination;
    TreeVariable<int> _source;
};

enum class CompareKind { Eq, Gt, Lt };
QEL_ENUM_NAMES(CompareKind, Eq, Gt, Lt);

class AiCompareFloatValue final : public AiEcsActionBase {
    void Describe(Fields& fields) override {
        fields("a", _a);
        fields("b", _b);
        fields("kind", _kind);
        fields("epsilon", _epsilon);
    }

    TaskStatus OnEcsActionUpdate() override {
        switch (_kind) {
        case CompareKind::Eq:
            // The tolerance is inclusive and can be set in content: with 0.01, 2.0 equals 2.005
            // but not 2.02. Gt and Lt ignore it.
            return SuccessIf(std::abs(_a.Value() - _b.Value()) <= _epsilon);
        case CompareKind::Gt:
            return SuccessIf(_a.Value() > _b.Value());
        case CompareKind::Lt:
            return SuccessIf(_a.Value() < _b.Value());
        }
        throw ArgumentOutOfRangeException(Format("kind: {0}", _kind));
    }

    TreeVariable<float> _a;
    TreeVariable<float> _b;
    CompareKind _kind = CompareKind::Eq;
    float _epsilon = 0.01F;
};

template <bool Resets>
class AiTimer final : public AiEcsActionBase {
    void Describe(Fields& fields) override { fields.Required("time", _time); }

    TaskStatus OnEcsActionUpdate() override {
        // Each run adds one frame's length: at 0.02 s a frame, three runs take 1.0 to 1.06. The
        // total lives in the tree variable, not in the task.
        _time.SetValue(Resets ? 0 : _time.Value() + FrameSeconds());
        return TaskStatus::Success;
    }

    TreeVariable<float> _time;
};

class AiCheckFailChance final : public AiEcsActionBase {
    void Describe(Fields& fields) override { fields("chance", _chance); }
    // The chance is that of failure: at 30, a roll of 45 succeeds and one of 12 fails.
    TaskStatus OnEcsActionUpdate() override { return SuccessIf(Random::Shared().NextFloat(0, 100) > _chance.Value()); }

    TreeVariable<float> _chance; // per cent
};

/// A note for whoever reads the tree.
class AiDebugAction final : public AiEcsActionBase {
    void Describe(Fields& fields) override { fields("message", _message); }
    TaskStatus OnEcsActionUpdate() override { return TaskStatus::Success; }

    std::string _message;
};

} // namespace

void AddValueTasks(ContentTypes& types) {
    types.Add<EqIntValueCondition>("EqIntValueCondition");
    types.Add<SetIntValueAction>("SetIntValueAction");
    types.Add<AiCompareFloatValue>("AiCompareFloatValue");
    // One template serves both names; its flag picks between adding and zeroing.
    types.Add<AiTimer<false>>("AiAddTime");
    types.Add<AiTimer<true>>("AiResetTime");
    types.Add<AiCheckFailChance>("AiCheckFailChance");
    types.Add<AiDebugAction>("AiDebugAction");
}

} // namespace Qel::Lumo::Shared
