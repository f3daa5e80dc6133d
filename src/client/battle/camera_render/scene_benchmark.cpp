#include "client/battle/camera_render/scene_benchmark.h"

#include <cmath>

#include "base/numbers.h"
#include "client/core/settings/game_settings.h"
#include "platform/assets/assets.h"
#include "platform/input/screen.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene_world.h"
#include "platform/services/system_info.h"
#include "platform/ui/label.h"

namespace Qel::Lumo::Client {
void BaseBenchmarkModule::Describe(Fields& fields) {
    fields("hasWorkPeriod", _hasWorkPeriod);
    fields("startWorkTime", _startWorkTime);
    fields("duration", _duration);
}

void BaseBenchmarkModule::Init() {
    _timer = 0;
    _processing = false;
    OnInit();
}

void BaseBenchmarkModule::Execute(float deltaTime) {
    if (!_hasWorkPeriod) {
        OnExecute(deltaTime);
        return;
    }
    _timer += deltaTime;
    if (_timer < _startWorkTime) {
        return;
    }
    if (_duration > 0 && _timer > _startWorkTime + _duration) {
        if (std::exchange(_processing, false)) {
            OnStopExecute();
        }
        return;
    }
    if (!std::exchange(_processing, true)) {
        OnStartExecute();
    }
    OnExecute(deltaTime);
}

void BaseBenchmarkModule::Reset() {
    _timer = 0;
    OnReset();
}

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
    return "Screen;API;Shader level;Max Texture Size;OS;Device;CPU;GPU;Sys Memory (MB);GPU Memory (MB);";
}

std::string DeviceInfoBenchmarkModule::GetPureInfo() const {
    std::string values;
    for (const std::string* value : {&_screen, &_apiName, &_shaderLevel, &_maxTextureSize, &_osName, &_deviceModel,
                                     &_cpuName, &_gpuName, &_sysMemorySize, &_gpuMemorySize}) {
        values += *value + ";";
    }
    return values;
}

void FpsBenchmarkModule::Describe(Fields& fields) {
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
    return Format("{0};{1};{2};", _reservedRam, _heapRam, _allocatedRam);
}

void SceneBenchmark::Describe(Fields& fields) {
    fields("text", _text);
    fields("fpsText", _fpsText);
    fields("mainSection", _mainSection);
    fields("fpsSection", _fpsSection);
}

SceneBenchmark& SceneBenchmark::Instance(SceneWorld& world) {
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
    if (std::exchange(_init, true)) {
        return;
    }
    World().KeepAcrossScenes(Object());
    _modules = Object().FindAllInChildren<BaseBenchmarkModule>(Inactive::Include);
    for (BaseBenchmarkModule* module : _modules) {
        module->Init();
        if (auto* fps = dynamic_cast<FpsBenchmarkModule*>(module)) {
            _fpsModule = fps;
        }
    }
    _benchInfoHeader = "<b>" + InGameBuildInfo::Describe(World()) + "</b>\n\n";
    _collectMainSectionData = true;
    _mainSection->SetActive(true);
    _fpsSection->SetActive(false);
}

void SceneBenchmark::Reset() {
    for (BaseBenchmarkModule* module : _modules) {
        module->Reset();
        module->Init();
    }
}

std::string SceneBenchmark::GetTitle() const {
    std::string title;
    for (const BaseBenchmarkModule* module : _modules) {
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
    if (!_init) {
        return;
    }
    const float deltaTime = World().Time().unscaledDelta;
    if (_collectMainSectionData) {
        _benchText = _benchInfoHeader;
        for (BaseBenchmarkModule* module : _modules) {
            module->Execute(deltaTime);
            module->GetInfoTo(_benchText);
        }
        _text->SetText(Text::Replace(_benchText, "\n", "<br>"));
    } else if (_fpsModule != nullptr) {
        _fpsModule->Execute(deltaTime);
        _fpsText->SetText(ToText(_fpsModule->Fps()));
    }
}

} // namespace Qel::Lumo::Client
