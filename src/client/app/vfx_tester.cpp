/*
 * Measures what visual effects cost per frame, against a baseline of the empty level. The tester's
 * frame update counts down a delay, sums baseline samples in its last seconds, then starts the
 * units one at a time with a pause between them. Each unit spawns its grid of copies, adds one
 * sample a frame until its time is up, and destroys the copies. Once the list is exhausted, the
 * averages are logged and written to a file, and the next update quits. Times stay in whole
 * nanoseconds until the file is written.
 */
#include "client/app/vfx_tester.h"

#include <cmath>
#include <fstream>

#include "base/files.h"
#include "platform/assets/assets.h"
#include "platform/graphics/particle_system.h"
#include "platform/scene/scene_world.h"
#include "platform/services/application_lifetime.h"
#include "platform/services/frame_timings.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.VfxTester");

constexpr int FlushEvery = 10;
constexpr float EmptyLevelSampling = 3; ///< The last seconds of the start's delay.
constexpr double NanosecondsPerMillisecond = 1e6;

// Converting NaN to an integer is undefined in C++, so it becomes 0 first. 16.5 ms gives 16500000.
std::int64_t Nanoseconds(double milliseconds) {
    return std::isnan(milliseconds) ? 0 : static_cast<std::int64_t>(milliseconds * NanosecondsPerMillisecond);
}

/// One frame's figures, in nanoseconds: the processor's share of the frame, the graphics card's, and the camera's.
struct VfxSample {
    std::int64_t cpu = 0;
    std::int64_t gfxPresentFrame = 0;
    std::int64_t singleCamera = 0;
};

/// The latest frame's figures. The frame has no separate wait for the graphics card, and the graphics card's time
/// is all the forward renderer's.
Maybe<VfxSample> TakeSample(const SceneWorld& world) {
    const auto* timings = world.Find<FrameTimings>();
    // A world without the timings service and one without a finished measurement look the same to
    // callers: both give no sample.
    if (timings == nullptr || !timings->GetLatest()) {
        return {};
    }
    const FrameTimings::Timing& latest = *timings->GetLatest();
    const std::int64_t graphics = Nanoseconds(latest.gpuFrameTime);
    return VfxSample{Nanoseconds(latest.cpuFrameTime), graphics, graphics};
}

std::string Milliseconds(std::int64_t nanoseconds) {
    return ToText(static_cast<double>(nanoseconds) * VfxTester::MsToSec);
}

std::string Fields3(const TestData::Result& result) {
    return Format("cpu={0},gfxpf={1},rsc={2}", result.cpu, result.gfxPresentFrame, result.singleCamera);
}

/// Local time, as "2026.29.12_07.05.00".
std::string FileStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The stamp takes 19 characters and a terminator, so 32 is enough. With the day ahead of the
    // month, file names do not sort by date.
    char text[32];
    std::strftime(text, sizeof(text), "%Y.%d.%m_%H.%M.%S", &local);
    return text;
}

/// Objects whose own active flag is off, the object included.
int CountInactive(const SceneObject& object) {
    // The walk goes on below an inactive object, but an active child under it adds nothing: an
    // inactive parent with one active child counts as 1.
    int count = object.IsActive() ? 0 : 1;
    for (const SceneObject* child : object.Children()) {
        count += CountInactive(*child);
    }
    return count;
}

} // namespace

void TestData::AddData(std::int64_t recordCpu, std::int64_t recordGfxPresentFrame, std::int64_t recordSingleCamera,
                       std::int64_t count) {
    _recordCpu += recordCpu;
    _recordGfxPresentFrame += recordGfxPresentFrame;
    _recordSingleCamera += recordSingleCamera;
    _count += count;
}

TestData::Result TestData::GetResult() const {
    // Guards the integer divisions below, which drop the fraction: a sum of 10 over 3 samples
    // gives 3.
    if (_count == 0) {
        return {};
    }
    return {_recordCpu / _count, _recordGfxPresentFrame / _count, _recordSingleCamera / _count};
}

void VfxTestUnit::Describe(Fields& fields) {
    fields("go", go);
    fields("testCount", testCount);
    fields("time", time);
}

// Adding a half before rounding takes roots that are not whole upwards: 5 copies give 2.74, so a
// side of 3. A whole root lands exactly on a half, which the default rounding mode takes to the
// even neighbour: 4 copies give 2.5 and a side of 2, 9 give 3.5 and a side of 4.
int VfxTestUnit::GridSide(int testCount) {
    return static_cast<int>(std::nearbyint(std::sqrt(static_cast<double>(testCount)) + 0.5));
}

void VfxTestUnit::Start(SceneObject& root) {
    _root = &root;
    _createData = {};
    _updateData = {};
    // One before the only stage, so that the `NextStage` below steps to 0 and creates the copies.
    _stageIndex = -1;
    NextStage();
}

// Stage 0 is the only one that creates anything. The first call after `Start` reaches it and
// returns true; the next, made by `Update` when the time is up, has already cleared the copies and
// returns false.
bool VfxTestUnit::NextStage() {
    Clear();
    _time = time;
    if (++_stageIndex <= 0) {
        CreateVfx();
        return true;
    }
    return false;
}

void VfxTestUnit::Clear() {
    // The list is emptied before the first copy is destroyed, so nothing that runs during
    // `Destroy` can find old entries in it.
    for (const Ref<SceneObject>& copy : std::exchange(_fxs, {})) {
        if (copy) {
            copy->Destroy();
        }
    }
    // These are plain pointers into the copies, so they must not outlive them.
    _particleSystems.clear();
}

bool VfxTestUnit::Update(float deltaTime) {
    _time -= deltaTime;
    // The frame in which the time runs out adds no sample, since its copies are already gone.
    if (_time <= 0 && !NextStage()) {
        return false;
    }
    SaveData(false, 1);
    return true;
}

void VfxTestUnit::SaveData(bool isCreate, int count) {
    // `OnUpdate` returns early on a frame without a sample, so the zeros are only a fallback; they
    // would count as a sample and lower the average.
    const VfxSample sample = TakeSample(_root->World()).GetOrElse(VfxSample{});
    (isCreate ? _createData : _updateData).AddData(sample.cpu, sample.gfxPresentFrame, sample.singleCamera, count);
}

void VfxTestUnit::CreateVfx() {
    SceneWorld& world = _root->World();
    const SceneObject& original = world.Get<Assets>().Template(go.path);
    _name = original.Name();
    const int side = GridSide(testCount);
    const float half = static_cast<float>(side) / 2;
    for (int i = 0; i < testCount; ++i) {
        // Copies stand one unit apart, row by row, from minus half a side. With 4 copies the side
        // is 2 and the x and z offsets are (-1, -1), (0, -1), (-1, 0) and (0, 0).
        const Vector3 offset(static_cast<float>(i % side) - half, 0, static_cast<float>(i / side) - half);
        SceneObject& copy = world.Instantiate(original, _root->Position() + offset, Quaternion::Identity);
        _fxs.emplace_back(copy);
        // Each system plays alone: the platform's systems have no sub-emitters that another would start.
        _particleSystems = copy.FindAllInChildren<ParticleSystem>();
        for (ParticleSystem* system : _particleSystems) {
            system->Play(WithChildren::No);
        }
        // Overwritten for each copy, so the report shows one copy's inactive objects and not the
        // whole grid's sum.
        _disabledCount = CountInactive(copy);
    }
    SaveData(true, 1);
}

void VfxTester::Describe(Fields& fields) {
    fields("testUnits", testUnits);
}

void VfxTester::OnCreated() {
    auto& lifetime = World().Get<ApplicationLifetime>();
    lifetime.verticalSync = false;
    lifetime.targetFrameRate = 60;
    _delay = StartDelay;
    // Below 0 means that no unit has had its turn, which is how `OnUpdate` tells the opening delay
    // from the pauses between units.
    _index = -1;
    _emptyLevelData = {};
}

const VfxTestUnit* VfxTester::Running() const {
    return _index >= 0 && _index < std::ssize(testUnits) && _delay <= 0 ? &testUnits[_index] : nullptr;
}

void VfxTester::OnUpdate() {
    if (_isStop) {
        World().Get<ApplicationLifetime>().Quit();
        return;
    }
    const Maybe<VfxSample> sample = TakeSample(World());
    // Without a sample neither the delay nor a unit's time advances, so the test waits for timings
    // instead of running out unmeasured.
    if (!sample) {
        return;
    }
    const float deltaTime = World().Time().unscaledDelta;
    if (_delay > 0) {
        _delay -= deltaTime;
        // Only the opening delay feeds the baseline. Of its 10 seconds the first 7 are left out,
        // so the start's own load does not weigh on it.
        if (_index < 0 && _delay <= EmptyLevelSampling) {
            _emptyLevelData.AddData(sample->cpu, sample->gfxPresentFrame, sample->singleCamera, 1);
        }
        if (_delay <= 0) {
            // An empty list finishes here at once, with a report of the baseline alone.
            if (++_index < std::ssize(testUnits)) {
                testUnits[_index].Start(Object());
            } else {
                Finish();
            }
        }
        return;
    }
    // The index is valid here: the delay runs out only by starting a unit or by finishing, and
    // after `Finish` the stop check above returns first.
    if (!testUnits[_index].Update(deltaTime)) {
        _delay = DelayBetweenTest;
    }
}

// A report that cannot be written is logged, and the test ends all the same.
void VfxTester::Finish() {
    PrintLog();
    try {
        WriteLog();
    } catch (...) {
        Log.Error(std::current_exception(), "The effects' report could not be written");
    }
    _isStop = true;
}

void VfxTester::PrintLog() const {
    Log.Info("Empty level {0}", Fields3(_emptyLevelData.GetResult()));
    for (const VfxTestUnit& unit : testUnits) {
        Log.Info("FX Update=[{0}] {1}", unit.Name(), Fields3(unit.UpdateData().GetResult()));
    }
}

void VfxTester::WriteLog() const {
    const std::filesystem::path folder = _logFolder.empty() ? Files::DataFolder() : _logFolder;
    const std::filesystem::path path = folder / ("vfx_" + FileStamp() + ".csv");
    std::ofstream file;
    // Set before opening, so that a failed open or write throws and reaches the handler in
    // `Finish`.
    file.exceptions(std::ios::failbit | std::ios::badbit);
    file.open(path);
    const TestData::Result empty = _emptyLevelData.GetResult();
    file << "Name;Test count;Particle system count;CPU;Self CPU;GPU;Self GPU;Disabled object count\n";
    file << "EmptyLevel;0;0;" << Milliseconds(empty.cpu) << ";" << Milliseconds(empty.cpu) << ";"
         << Milliseconds(empty.singleCamera) << ";" << Milliseconds(empty.singleCamera) << ";0\n";
    int lines = 0;
    for (const VfxTestUnit& unit : testUnits) {
        const TestData::Result result = unit.UpdateData().GetResult();
        // The self columns subtract the baseline: 5 ms with the effect and 2 ms without give 3 ms.
        // Noise can make them negative.
        file << unit.Name() << ";" << unit.testCount << ";" << unit.ParticleSystemCount() << ";"
             << Milliseconds(result.cpu) << ";" << Milliseconds(result.cpu - empty.cpu) << ";"
             << Milliseconds(result.singleCamera) << ";" << Milliseconds(result.singleCamera - empty.singleCamera)
             << ";" << unit.DisabledCount() << "\n";
        if (++lines % FlushEvery == 0) {
            file.flush();
        }
    }
    file.flush();
    file.close();
    Log.Info("Log was saved in {0}", path.string());
}

} // namespace Qel::Lumo::Client
