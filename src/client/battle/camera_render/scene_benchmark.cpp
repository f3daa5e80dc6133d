/*
 * Measures the device, frame rate, memory and drawn geometry, and shows the figures as an overlay
 * on the running scene. `SceneBenchmark` collects the modules below its object in `Init`, then on
 * each update runs them in order and joins their text into one label. The base module decides when
 * a module works, and calls its start, execute and stop hooks; the modules keep their latest
 * figures as fields, which the text and the table row both read. `Init` has to come before any
 * update takes effect, and titles and values have to stay in the same order for the table's
 * columns to match.
 */
#include "client/battle/camera_render/scene_benchmark.h"

#include <cmath>

#include "base/log_sink.h"
#include "base/numbers.h"
#include "client/core/settings/game_settings.h"
#include "platform/assets/assets.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/particle_system.h"
#include "platform/input/screen.h"
#include "platform/render/render_recorder.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene_world.h"
#include "platform/services/system_info.h"
#include "platform/ui/label.h"

namespace Qel::Lumo::Client {
namespace {

/// Figures with a single space between groups of three digits.
std::string Grouped(std::int64_t value, std::string_view style = "N0") {
    // 1234567 is first written as "1,234,567", then the commas become spaces.
    return Text::Replace(ToText(value, style), ",", " ");
}

using Recorder = std::unique_ptr<RenderRecorder> TriangleCountBenchmarkModule::*;

} // namespace

void BaseBenchmarkModule::Describe(Fields& fields) {
    fields("hasWorkPeriod", _hasWorkPeriod);
    fields("startWorkTime", _startWorkTime);
    fields("duration", _duration);
}

// Clears the work period before the hook runs, so a module can be started again. Figures already
// measured stay unless `OnInit` replaces them.
void BaseBenchmarkModule::Init() {
    _timer = 0;
    _processing = false;
    OnInit();
}

void BaseBenchmarkModule::Execute(float deltaTime) {
    // Without a work period the module runs on each call, and neither the start nor the stop hook
    // is called.
    if (!_hasWorkPeriod) {
        OnExecute(deltaTime);
        return;
    }
    _timer += deltaTime;
    if (_timer < _startWorkTime) {
        return;
    }
    // With a start of 5 and a duration of 10, work runs while the timer is between 5 and 15. The
    // first call past 15 stops it, and `_processing` keeps later calls from stopping it again. A
    // duration of 0 skips this test, so the stop hook is not reached.
    if (_duration > 0 && _timer > _startWorkTime + _duration) {
        if (std::exchange(_processing, false)) {
            OnStopExecute();
        }
        return;
    }
    // The first call inside the period starts the module and also executes it, so `OnExecute` can
    // rely on what `OnStartExecute` has prepared.
    if (!std::exchange(_processing, true)) {
        OnStartExecute();
    }
    OnExecute(deltaTime);
}

// Leaves `_processing` as it is; `Init` clears it, which is why the overlay calls the two one
// after the other.
void BaseBenchmarkModule::Reset() {
    _timer = 0;
    OnReset();
}

// Reads everything once and also builds the finished text, so showing it on each frame is a plain
// append.
void DeviceInfoBenchmarkModule::OnInit() {
    const SystemInfo system = SystemInfo::Read();
    // Headless there is no graphics device to ask.
    const GraphicsDeviceInfo graphics =
        World().Find<Renderer>() != nullptr ? Renderer::DeviceInfo() : GraphicsDeviceInfo{};
    const auto& screen = World().Get<Screen>();
    _deviceModel = system.deviceModel;
    _gpuName = graphics.name;
    _cpuName = Format("{0}({1} cores)", system.processorType, system.processorCount);
    _osName = system.operatingSystem;
    _sysMemorySize = ToText(system.systemMemoryMb);
    // OpenGL does not tell the size of the graphics memory.
    _gpuMemorySize = "0";
    _apiName = graphics.api;
    _screen = Format("{0}x{1}x{2}Hz", screen.Width(), screen.Height(), screen.RefreshRate());
    _maxTextureSize = ToText(graphics.maxTextureSize);
    _shaderLevel = ToText(graphics.shaderLevel);
    _result = "Screen: " + _screen + "\n" + "API: " + _apiName + "\n" + "Shader level: " + _shaderLevel + "\n" +
              "Max texture size: " + _maxTextureSize + "px\n" + "OS: " + _osName + "\n" + "Device: " + _deviceModel +
              "\n" + "CPU: " + _cpuName + "\n" + "GPU: " + _gpuName + "\n" + "Memory (Sys/GPU): " + _sysMemorySize +
              " / " + _gpuMemorySize + " MB\n";
}

std::string DeviceInfoBenchmarkModule::GetTitle() const {
    // The order has to match the list in `GetPureInfo`. The closing semicolon lets the next
    // module's titles follow directly.
    return "Screen;API;Shader level;Max Texture Size;OS;Device;CPU;GPU;Sys Memory (MB);GPU Memory (MB);";
}

std::string DeviceInfoBenchmarkModule::GetPureInfo() const {
    std::string values;
    // Ten values for the ten titles, in the order of `GetTitle` and not in that of the fields.
    for (const std::string* value : {&_screen, &_apiName, &_shaderLevel, &_maxTextureSize, &_osName, &_deviceModel,
                                     &_cpuName, &_gpuName, &_sysMemorySize, &_gpuMemorySize}) {
        values += *value + ";";
    }
    return values;
}

void FpsBenchmarkModule::Describe(Fields& fields) {
    // The base reads the work period's fields; without this call they would keep their defaults.
    BaseBenchmarkModule::Describe(fields);
    fields("period", _period);
}

void FpsBenchmarkModule::OnInit() {
    _fpsTime = 0;
    _fpsCount = 0;
}

void FpsBenchmarkModule::OnExecute(float deltaTime) {
    ++_fpsCount;
    _fpsTime += deltaTime;
    if (_fpsTime >= _period) {
        // Divides by the time that really passed, since the last frame usually overshoots the
        // period: 61 frames in 1.01 seconds give 60.4, shown as 60. Until a period is complete the
        // previous figure stands, which is 0 at the start.
        _fps = RoundToInt(_fpsCount / static_cast<double>(_fpsTime));
        _timer = 0;
        _fpsTime = 0;
        _fpsCount = 0;
    }
}

void FpsBenchmarkModule::GetInfoTo(std::string& text) const {
    text += Format("FPS: {0}\n", _fps);
}

std::string FpsBenchmarkModule::GetPureInfo() const {
    return Format("{0};", _fps);
}

void MemoryBenchmarkModule::Describe(Fields& fields) {
    BaseBenchmarkModule::Describe(fields);
    fields("period", _period);
}

void MemoryBenchmarkModule::OnInit() {
    // Measured at once, so that the overlay has figures before the first period is over.
    Measure();
}

void MemoryBenchmarkModule::OnExecute(float deltaTime) {
    _timer += deltaTime;
    if (_timer >= _period) {
        _timer = 0;
        Measure();
    }
}

void MemoryBenchmarkModule::Measure() {
    const ProcessMemory memory = ProcessMemory::Read();
    // A megabyte is 1048576 bytes here, so 1800000 bytes are 1.72 and show as 2.
    _allocatedRam = RoundToInt(static_cast<double>(memory.allocated) / ScaleMb);
    _reservedRam = RoundToInt(static_cast<double>(memory.reserved) / ScaleMb);
    _heapRam = RoundToInt(static_cast<double>(memory.heapUsed) / ScaleMb);
}

void MemoryBenchmarkModule::GetInfoTo(std::string& text) const {
    text += Format("Reserved RAM: {0} MB\nHeap RAM: {1} MB\nAllocated RAM: {2} MB\n", _reservedRam, _heapRam,
                   _allocatedRam);
}

std::string MemoryBenchmarkModule::GetTitle() const {
    return "Reserved RAM (MB);Heap RAM (MB);Allocated RAM (MB);";
}

std::string MemoryBenchmarkModule::GetPureInfo() const {
    // Reserved, heap, allocated: the order of the titles, as in the overlay's text.
    return Format("{0};{1};{2};", _reservedRam, _heapRam, _allocatedRam);
}

// Constructor and destructor are defined here because the header only declares `RenderRecorder`,
// and a `unique_ptr` needs the complete type to delete it.
TriangleCountBenchmarkModule::TriangleCountBenchmarkModule() = default;
TriangleCountBenchmarkModule::~TriangleCountBenchmarkModule() = default;

void TriangleCountBenchmarkModule::OnInit() {
    _timer = 0;
}

// Runs only for a module with a work period, and without it there are no renderers to count and no
// recorders to read. The lists are a snapshot: models that appear later in the period are not
// counted.
void TriangleCountBenchmarkModule::OnStartExecute() {
    const auto running = World().Get<Graphics>().Renderables();
    _renderers.assign(running.begin(), running.end());
    _characterRenderers.clear();
    // The roots found do not lie below one another, so no renderer enters the character list
    // twice. Characters are also in `_renderers`, and so are part of the models count.
    for (const SceneObject* root : GetAllRootsWithLayer(CharacterLayer)) {
        for (const Renderable* renderer : root->FindAllInChildren<Renderable>()) {
            _characterRenderers.push_back(renderer);
        }
    }
    // Pairs each recorder field with the name of the counter it records. A new counter needs a row
    // here and a larger array size, and also a line in both parts of `OnStopExecute`, which read
    // and stop it.
    const std::array<std::pair<Recorder, const char*>, 13> recorders{{
        {&TriangleCountBenchmarkModule::_batchesRecorder, "Batches Count"},
        {&TriangleCountBenchmarkModule::_shadowCastersRecorder, "Shadow Casters Count"},
        {&TriangleCountBenchmarkModule::_trianglesRecorder, "Triangles Count"},
        {&TriangleCountBenchmarkModule::_verticesRecorder, "Vertices Count"},
        {&TriangleCountBenchmarkModule::_renderTexturesRecorder, "Render Textures Count"},
        {&TriangleCountBenchmarkModule::_renderTexturesBytesRecorder, "Render Textures Bytes"},
        {&TriangleCountBenchmarkModule::_renderTexturesChangesRecorder, "Render Textures Changes Count"},
        {&TriangleCountBenchmarkModule::_usedBuffersRecorder, "Used Buffers Count"},
        {&TriangleCountBenchmarkModule::_usedBuffersBytesRecorder, "Used Buffers Bytes"},
        {&TriangleCountBenchmarkModule::_vertexBufferUploadInFrameRecorder, "Vertex Buffer Upload In Frame Count"},
        {&TriangleCountBenchmarkModule::_vertexBufferUploadInFrameBytesRecorder, "Vertex Buffer Upload In Frame Bytes"},
        {&TriangleCountBenchmarkModule::_indexBufferUploadInFrameRecorder, "Index Buffer Upload In Frame Count"},
        {&TriangleCountBenchmarkModule::_indexBufferUploadInFrameBytesRecorder, "Index Buffer Upload In Frame Bytes"},
    }};
    for (const auto& [recorder, counter] : recorders) {
        // Replaces, and so destroys, the recorder left from an earlier period.
        this->*recorder = std::make_unique<RenderRecorder>(World(), counter);
        (this->*recorder)->Start();
    }
}

void TriangleCountBenchmarkModule::OnExecute(float deltaTime) {
    _timer += deltaTime;
    // Walking all renderers on each frame would weigh on the figures being measured. With steps of
    // 0.4 seconds the count happens at 1.2, and the wait then starts again from 0.
    if (_timer < UpdateRate) {
        return;
    }
    _timer = 0;
    _modelsCount = 0;
    _environmentVertexes = 0;
    for (const Ref<const Renderable>& renderer : _renderers) {
        // An object may be destroyed after the snapshot, so the reference is tested before use.
        if (renderer && renderer->IsVisible()) {
            ++_modelsCount;
            // Only static objects count as environment. A moving object that is no character adds
            // to the models but to neither vertex figure.
            if (renderer->Object().IsStatic()) {
                _environmentVertexes += GetVertexCount(*renderer);
            }
        }
    }
    _charactersVertexes = 0;
    for (const Ref<const Renderable>& renderer : _characterRenderers) {
        if (renderer && renderer->IsVisible()) {
            _charactersVertexes += GetVertexCount(*renderer);
        }
    }
}

// Turns the recorders' kept frames into the figures shown. Until this runs, the renderer's counts
// keep their earlier values, 0 at first; the models and their vertices do not depend on it.
void TriangleCountBenchmarkModule::OnStopExecute() {
    const auto read = [](const std::unique_ptr<RenderRecorder>& recorder) -> std::int64_t {
        // A recorder that is missing, invalid or stopped gives 0, so all reads must come before
        // the loop that stops them.
        return recorder && recorder->IsValid() && recorder->IsRunning() ? GetRecorderFrameMax(*recorder) : 0;
    };
    const auto count = [&](const std::unique_ptr<RenderRecorder>& recorder) {
        // Counts fit an `int`; the byte figures below are read without this cast, since they can
        // pass 2 GB.
        return static_cast<int>(read(recorder));
    };
    _batchCount = count(_batchesRecorder);
    _shadowCastersCount = count(_shadowCastersRecorder);
    _overallTriangles = count(_trianglesRecorder);
    _overallVertexesProfiler = count(_verticesRecorder);
    _renderTextureCount = count(_renderTexturesRecorder);
    _renderTextureBytes = read(_renderTexturesBytesRecorder);
    _renderTexturesChangesCount = count(_renderTexturesChangesRecorder);
    _usedBuffersCount = count(_usedBuffersRecorder);
    _usedBuffersBytes = read(_usedBuffersBytesRecorder);
    _vertexBufferUploadInFrameCount = count(_vertexBufferUploadInFrameRecorder);
    _vertexBufferUploadInFrameBytes = read(_vertexBufferUploadInFrameBytesRecorder);
    _indexBufferUploadInFrameCount = count(_indexBufferUploadInFrameRecorder);
    _indexBufferUploadInFrameBytes = read(_indexBufferUploadInFrameBytesRecorder);
    // The recorders are stopped but kept, until the next start replaces them or the module is
    // destroyed.
    for (auto* recorder :
         {&_batchesRecorder, &_shadowCastersRecorder, &_trianglesRecorder, &_verticesRecorder, &_renderTexturesRecorder,
          &_renderTexturesBytesRecorder, &_renderTexturesChangesRecorder, &_usedBuffersRecorder,
          &_usedBuffersBytesRecorder, &_vertexBufferUploadInFrameRecorder, &_vertexBufferUploadInFrameBytesRecorder,
          &_indexBufferUploadInFrameRecorder, &_indexBufferUploadInFrameBytesRecorder}) {
        if (*recorder) {
            (*recorder)->Stop();
        }
    }
}

std::int64_t TriangleCountBenchmarkModule::GetRecorderFrameMax(const RenderRecorder& recorder) {
    return recorder.FrameMax();
}

// Walks the trees with its own stack instead of recursion. The last object pushed is visited
// first, so the result does not follow the scene's order.
std::vector<SceneObject*> TriangleCountBenchmarkModule::GetAllRootsWithLayer(int layer) const {
    std::vector<SceneObject*> found;
    std::vector<SceneObject*> stack;
    for (const Scene* scene : World().Scenes()) {
        stack.insert(stack.end(), scene->Roots().begin(), scene->Roots().end());
    }
    while (!stack.empty()) {
        SceneObject* object = stack.back();
        stack.pop_back();
        if (object->Layer() == layer) {
            // Its children are not pushed: a character with a weapon on the same layer gives one
            // entry, and the caller finds the weapon's renderers through the character.
            found.push_back(object);
        } else {
            stack.insert(stack.end(), object->Children().begin(), object->Children().end());
        }
    }
    return found;
}

int TriangleCountBenchmarkModule::GetVertexCount(const Renderable& renderer) {
    // The renderer's actual type decides, as meshes and decals each keep their own count.
    if (const auto* mesh = dynamic_cast<const Mesh*>(&renderer)) {
        return mesh->VertexCount();
    }
    if (const auto* decal = dynamic_cast<const Decal*>(&renderer)) {
        return decal->VertexCount();
    }
    const SceneObject& object = renderer.Object();
    // A particle system has no fixed mesh, so its renderer counts 0 without an error. Other
    // renderers are reported by their object's name.
    if (object.Find<Mesh>() == nullptr && object.Find<ParticleSystem>() == nullptr) {
        LogSink::Write(LogLevel::Error, "Can't find mesh in " + object.Name());
    }
    return 0;
}

std::string TriangleCountBenchmarkModule::FormatBytes(std::int64_t bytes) {
    constexpr std::int64_t Kilobyte = 1024;
    constexpr std::int64_t Megabyte = 1048576;
    if (bytes < Kilobyte) {
        return Format("{0} bytes", bytes);
    }
    // The limits belong to the larger unit: 1024 bytes are already "1.00 KB" and 1048576 are "1.00
    // MB". 1536 bytes give 1.5, written "1.50 KB".
    const bool inMegabytes = bytes >= Megabyte;
    const double scaled = static_cast<double>(bytes) / static_cast<double>(inMegabytes ? Megabyte : Kilobyte);
    return ToText(scaled, "N") + (inMegabytes ? " MB" : " KB");
}

// Appends to the text of the modules before it, hence the empty line at the start. It is called on
// each frame, also between counts and outside the work period, and then repeats the last figures.
void TriangleCountBenchmarkModule::GetInfoTo(std::string& text) const {
    text += "\n<b>Frame Stat:</b>\n";
    text += "Models count: " + Grouped(_modelsCount) + "\n";
    text += "Batches: " + Grouped(_batchCount) + "\n";
    text += "Shadow casters: " + Grouped(_shadowCastersCount) + "\n";
    text += "Overall triangles: " + Grouped(_overallTriangles) + "\n";
    text += "Overall vertexes: " + Grouped(_overallVertexesProfiler) + "\n";
    text += "Environment vertexes: " + Grouped(_environmentVertexes) + "\n";
    text += "Characters vertexes: " + Grouped(_charactersVertexes) + "\n";
    text += "\n";
    text += "Render textures: " + Grouped(_renderTextureCount, "N1") + "/" + FormatBytes(_renderTextureBytes) + "\n";
    text += "Render textures changes count: " + Grouped(_renderTexturesChangesCount) + "\n";
    text += "Used buffers: " + Grouped(_usedBuffersCount) + "/" + FormatBytes(_usedBuffersBytes) + "\n";
    text += "Vertex buffer upload in frame: " + Grouped(_vertexBufferUploadInFrameCount) + "/" +
            FormatBytes(_vertexBufferUploadInFrameBytes) + "\n";
    text += "Index buffer upload in frame: " + Grouped(_indexBufferUploadInFrameCount) + "/" +
            FormatBytes(_indexBufferUploadInFrameBytes) + "\n";
}

std::string TriangleCountBenchmarkModule::GetTitle() const {
    // Twelve titles. Those of textures, buffers and uploads cover a count and its bytes together,
    // so they have no column of their own for the bytes.
    return "Models count;Batches;Shadow casters;Overall triangles;Overall vertexes;Environment vertexes;"
           "Characters vertexes;Render textures;Render textures changes count;Used buffers;"
           "Vertex buffer upload in frame;Index buffer upload in frame;";
}

std::string TriangleCountBenchmarkModule::GetPureInfo() const {
    std::string values;
    // Seven plain counts, then five more columns, in the order of the titles. Digits are not
    // grouped here, unlike in the overlay's text.
    for (const int count : {_modelsCount, _batchCount, _shadowCastersCount, _overallTriangles, _overallVertexesProfiler,
                            _environmentVertexes, _charactersVertexes}) {
        values += Format("{0};", count);
    }
    // Count and size share one column, as in "12 / 1.50 MB"; a semicolon between them would shift
    // the columns after it.
    values += Format("{0} / {1};", _renderTextureCount, FormatBytes(_renderTextureBytes));
    values += Format("{0};", _renderTexturesChangesCount);
    values += Format("{0} / {1};", _usedBuffersCount, FormatBytes(_usedBuffersBytes));
    values += Format("{0} / {1};", _vertexBufferUploadInFrameCount, FormatBytes(_vertexBufferUploadInFrameBytes));
    values += Format("{0} / {1};", _indexBufferUploadInFrameCount, FormatBytes(_indexBufferUploadInFrameBytes));
    return values;
}

void SceneBenchmark::Describe(Fields& fields) {
    fields("text", _text);
    fields("fpsText", _fpsText);
    fields("mainSection", _mainSection);
    fields("fpsSection", _fpsSection);
}

SceneBenchmark& SceneBenchmark::Instance(SceneWorld& world) {
    // Inactive overlays are included, so a hidden one is reused and not doubled. A new overlay is
    // returned without `Init`, which is left to the caller.
    if (auto* existing = world.FindFirst<SceneBenchmark>(Inactive::Include)) {
        return *existing;
    }
    SceneObject& overlay = world.Instantiate(world.Get<Assets>().Template(TemplatePath));
    return overlay.Get<SceneBenchmark>();
}

void SceneBenchmark::Deinit(SceneWorld& world) {
    Instance(world).Object().Destroy();
}

void SceneBenchmark::Init() {
    // The flag is set before the work, and a repeated call leaves the modules and their figures as
    // they are.
    if (std::exchange(_init, true)) {
        return;
    }
    World().KeepAcrossScenes(Object());
    // The order found here is the order of the blocks in the text and of the columns in the table.
    // Modules on inactive objects take part as well.
    _modules = Object().FindAllInChildren<BaseBenchmarkModule>(Inactive::Include);
    for (BaseBenchmarkModule* module : _modules) {
        module->Init();
        // Kept apart because the small view runs this module alone. With several, the last one
        // found is used.
        if (auto* fps = dynamic_cast<FpsBenchmarkModule*>(module)) {
            _fpsModule = fps;
        }
    }
    _benchInfoHeader = "<b>" + InGameBuildInfo::Describe(World()) + "</b>\n\n";
    // Starts in the full view; this flag and the two sections have to agree, as it decides which
    // label `OnUpdate` fills.
    _collectMainSectionData = true;
    _mainSection->SetActive(true);
    _fpsSection->SetActive(false);
}

// `Init` after `Reset` lets each work period begin anew. Before the overlay's own `Init` the
// module list is empty and nothing happens.
void SceneBenchmark::Reset() {
    for (BaseBenchmarkModule* module : _modules) {
        module->Reset();
        module->Init();
    }
}

std::string SceneBenchmark::GetTitle() const {
    std::string title;
    for (const BaseBenchmarkModule* module : _modules) {
        // Modules end their titles with a semicolon, so joining them needs no separator.
        // `GetPureInfo` walks the same list, which keeps the columns in line.
        title += module->GetTitle();
    }
    return title;
}

std::string SceneBenchmark::GetPureInfo() const {
    std::string values;
    for (const BaseBenchmarkModule* module : _modules) {
        values += module->GetPureInfo();
    }
    return values;
}

void SceneBenchmark::OnUpdate() {
    // Updates can arrive before `Init`, when there are no modules or header yet.
    if (!_init) {
        return;
    }
    // Unscaled, so that a paused or slowed game does not distort the frame rate or the work
    // periods.
    const float deltaTime = World().Time().unscaledDelta;
    if (_collectMainSectionData) {
        // The text is built anew from the header on each update, since the modules only append.
        _benchText = _benchInfoHeader;
        for (BaseBenchmarkModule* module : _modules) {
            // Executed before its text is taken, so the figures include this frame.
            module->Execute(deltaTime);
            module->GetInfoTo(_benchText);
        }
        // The label gets its line breaks as tags, while `_benchText` keeps plain ones for callers
        // of `Text`.
        _text->SetText(Text::Replace(_benchText, "\n", "<br>"));
    } else if (_fpsModule != nullptr) {
        // The other modules are not executed in this view, so their timers and work periods stand
        // still.
        _fpsModule->Execute(deltaTime);
        _fpsText->SetText(ToText(_fpsModule->Fps()));
    }
}

} // namespace Qel::Lumo::Client
