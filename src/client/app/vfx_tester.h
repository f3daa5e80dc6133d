#pragma once

#include <filesystem>
#include <vector>

#include "platform/assets/asset_fields.h"
#include "platform/scene/scene_component.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
class ParticleSystem;
}

namespace Qel::Lumo::Client {

/// Sums of a measurement's samples, in nanoseconds.
class TestData {
public:
    struct Result {
        std::int64_t cpu = 0;
        std::int64_t gfxPresentFrame = 0;
        std::int64_t singleCamera = 0;
    };

    void AddData(std::int64_t recordCpu, std::int64_t recordGfxPresentFrame, std::int64_t recordSingleCamera,
                 std::int64_t count);
    /// The averages; 0 without samples.
    Result GetResult() const;

private:
    std::int64_t _recordCpu = 0;
    std::int64_t _recordGfxPresentFrame = 0;
    std::int64_t _recordSingleCamera = 0;
    std::int64_t _count = 0;
};

/// One effect of the tester's list: that many copies in a square grid, measured for `time` seconds.
struct VfxTestUnit {
    AssetPath go;
    int testCount = 1;
    float time = 5;

    void Describe(Fields& fields);

    /// Whole side of the grid that `testCount` copies fill.
    static int GridSide(int testCount);

    void Start(SceneObject& root);
    /// True while the unit runs.
    bool Update(float deltaTime);
    bool NextStage();
    void Clear();
    void CreateVfx();
    /// The latest frame's figures, `count` times, into the creation's sums or the updates'.
    void SaveData(bool isCreate, int count);

    const std::string& Name() const { return _name; }
    int ParticleSystemCount() const { return static_cast<int>(_particleSystems.size()); }
    int DisabledCount() const { return _disabledCount; }
    /// Kept apart from the updates' figures, and not reported.
    const TestData& CreateData() const { return _createData; }
    const TestData& UpdateData() const { return _updateData; }
    const std::vector<Ref<SceneObject>>& Copies() const { return _fxs; }

private:
    TestData _createData;
    TestData _updateData;
    int _disabledCount = 0;
    float _time = 0;
    int _stageIndex = -1;
    std::vector<Ref<SceneObject>> _fxs;
    SceneObject* _root = nullptr;
    std::vector<ParticleSystem*> _particleSystems;
    std::string _name;
};

/// For a test scene: measures the empty level, then each effect of the list in turn, logs the averages, writes them
/// to a CSV file and quits.
class VfxTester final : public SceneComponent {
public:
    static constexpr float StartDelay = 10;      ///< Seconds.
    static constexpr float DelayBetweenTest = 2; ///< Seconds.
    static constexpr double MsToSec = 1e-6;      ///< Nanoseconds to the milliseconds of the file.

    void Describe(Fields& fields) override;

    const std::vector<VfxTestUnit>& TestUnits() const { return testUnits; }
    /// Where the report goes; the game's data folder unless set.
    void SetLogFolder(std::filesystem::path folder) { _logFolder = std::move(folder); }
    bool IsStopped() const { return _isStop; }
    /// The running unit, or none.
    const VfxTestUnit* Running() const;

private:
    void OnCreated() override;
    void OnUpdate() override;
    void PrintLog() const;
    void WriteLog() const;
    void Finish();

    std::vector<VfxTestUnit> testUnits;
    std::filesystem::path _logFolder;
    float _delay = StartDelay;
    int _index = -1;
    bool _isStop = false;
    TestData _emptyLevelData;
};

} // namespace Qel::Lumo::Client
