#pragma once

#include <string>
#include <vector>

#include "platform/scene/scene_component.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
class Label;
}

namespace Qel::Lumo::Client {

/// One block of the benchmark overlay's figures: what it shows, a column title and the values for a table row.
/// A module with a work period measures only from `startWorkTime` on, for `duration` seconds (0: for ever).
class BaseBenchmarkModule : public SceneComponent {
public:
    void Describe(Fields& fields) override;

    virtual void GetInfoTo(std::string& text) const = 0;
    virtual std::string GetPureInfo() const = 0;
    virtual std::string GetTitle() const = 0;

    void Init();
    /// Seconds of unscaled time.
    void Execute(float deltaTime);
    void Reset();

protected:
    virtual void OnInit() {}
    virtual void OnStartExecute() {}
    virtual void OnStopExecute() {}
    virtual void OnExecute(float /*deltaTime*/) {}
    virtual void OnReset() {}

    float _timer = 0;

private:
    bool _hasWorkPeriod = false;
    float _startWorkTime = 0;
    float _duration = 0;
    bool _processing = false;
};

/// The screen, the graphics device, the processor, the system and its memory, read once.
class DeviceInfoBenchmarkModule final : public BaseBenchmarkModule {
public:
    void GetInfoTo(std::string& text) const override { text += _result; }
    std::string GetPureInfo() const override;
    std::string GetTitle() const override;

private:
    void OnInit() override;

    std::string _deviceModel;
    std::string _gpuName;
    std::string _cpuName;
    std::string _osName;
    std::string _sysMemorySize;
    std::string _gpuMemorySize;
    std::string _apiName;
    std::string _screen;
    std::string _maxTextureSize;
    std::string _shaderLevel;
    std::string _result;
};

/// Frames a second over each period.
class FpsBenchmarkModule final : public BaseBenchmarkModule {
public:
    void Describe(Fields& fields) override;
    void GetInfoTo(std::string& text) const override;
    std::string GetPureInfo() const override;
    std::string GetTitle() const override { return "FPS;"; }

    int Fps() const { return _fps; }

private:
    void OnInit() override;
    void OnExecute(float deltaTime) override;

    float _period = 1; ///< Seconds.
    float _fpsTime = 0;
    int _fpsCount = 0;
    int _fps = 0;
};

/// The process's memory, in whole megabytes, every period.
class MemoryBenchmarkModule final : public BaseBenchmarkModule {
public:
    static constexpr double ScaleMb = 1048576;

    void Describe(Fields& fields) override;
    void GetInfoTo(std::string& text) const override;
    std::string GetPureInfo() const override;
    std::string GetTitle() const override;

private:
    void OnInit() override;
    void OnExecute(float deltaTime) override;
    void Measure();

    float _period = 1; ///< Seconds.
    double _allocatedRam = 0;
    double _reservedRam = 0;
    double _heapRam = 0;
};

/// The developer's overlay of the build, the device and the frame's figures, over any scene: the template
/// "Benchmarks/SceneBenchmark", whose modules show in their order. One a world, kept across scene loads.
class SceneBenchmark final : public SceneComponent {
public:
    static constexpr const char* TemplatePath = "Benchmarks/SceneBenchmark";

    void Describe(Fields& fields) override;

    /// The world's overlay, made from the template on first use.
    static SceneBenchmark& Instance(SceneWorld& world);
    /// Removes the world's overlay; the next `Instance` makes a new one.
    static void Deinit(SceneWorld& world);

    /// Only the first call does anything.
    void Init();
    void Reset();
    /// The modules' column titles and values, for one row of a semicolon-separated table.
    std::string GetTitle() const;
    std::string GetPureInfo() const;

    bool IsInitialized() const { return _init; }
    /// What the full view shows.
    const std::string& Text() const { return _benchText; }

private:
    void OnUpdate() override;

    Ref<Label> _text;
    Ref<Label> _fpsText;
    Ref<SceneObject> _mainSection;
    Ref<SceneObject> _fpsSection;
    std::vector<BaseBenchmarkModule*> _modules;
    FpsBenchmarkModule* _fpsModule = nullptr;
    bool _init = false;
    bool _collectMainSectionData = false;
    std::string _benchInfoHeader;
    std::string _benchText;
};

} // namespace Qel::Lumo::Client
