#pragma once

#include "base/random.h"
#include "shared/bots/ai_task.h"

namespace Qel::Lumo::Shared {

/// What the tasks over lists need to know of an entry: its id, and what content calls their fields.
template <class Entry>
struct AiListOf;

template <>
struct AiListOf<AiTarget> {
    static constexpr auto Id = &AiTarget::targetId;
    static constexpr std::string_view In = "inTargets", Out = "outTargets", OutOne = "outTarget";
};

template <>
struct AiListOf<AiBeacon> {
    static constexpr auto Id = &AiBeacon::beaconId;
    static constexpr std::string_view In = "inBeacons", Out = "outBeacons", OutOne = "outBeacon";
};

/// Writes a changed copy of a list. The two may be one variable.
template <class Entry>
class AiListTask : public AiEcsActionBase {
public:
    void Describe(Fields& fields) override {
        fields.Required(AiListOf<Entry>::In, _in);
        fields.Required(AiListOf<Entry>::Out, _out);
    }

protected:
    /// Tells whether the task has succeeded.
    virtual bool Change(std::vector<Entry>& entries) = 0;

private:
    TaskStatus OnEcsActionUpdate() final { return SuccessIf(Change(_out.Value() = _in.Value())); }

    SharedList<Entry> _in;
    SharedList<Entry> _out;
};

/// Keeps the first entries; fails when there are none.
template <class Entry>
class AiTake final : public AiListTask<Entry> {
public:
    void Describe(Fields& fields) override {
        AiListTask<Entry>::Describe(fields);
        fields("count", _count);
    }

private:
    bool Change(std::vector<Entry>& entries) override {
        const bool hadAny = !entries.empty();
        entries.resize(std::min<std::size_t>(entries.size(), _count));
        return hadAny;
    }

    std::uint32_t _count = 0;
};

enum class AiPick { First, Random };

/// Names one entry; fails when there are none.
template <class Entry, AiPick Pick>
class AiTakeOne final : public AiEcsActionBase {
public:
    void Describe(Fields& fields) override {
        fields.Required(AiListOf<Entry>::In, _in);
        fields.Required(AiListOf<Entry>::OutOne, _out);
    }

private:
    TaskStatus OnEcsActionUpdate() override {
        const std::vector<Entry>& entries = _in.Value();
        if (!entries.empty()) {
            const int index = Pick == AiPick::First ? 0 : Random::Shared().Next(static_cast<int>(entries.size()));
            _out.SetValue(entries[index].*AiListOf<Entry>::Id);
        }
        return SuccessIf(!entries.empty());
    }

    SharedList<Entry> _in;
    TreeVariable<RukEntityId> _out;
};

/// Gives the position of an entity; fails when this client does not know it.
class AiPositionTask : public AiEcsActionBase {
public:
    void Describe(Fields& fields) final;

protected:
    explicit AiPositionTask(std::string_view inField) : _inField(inField) {}

private:
    TaskStatus OnEcsActionUpdate() final;

    std::string_view _inField;
    TreeVariable<RukEntityId> _in;
    TreeVariable<Vector3> _outPosition;
};

} // namespace Qel::Lumo::Shared
