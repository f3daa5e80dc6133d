#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/ref.h"
#include "platform/scene/scene_component.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
class Label;
class Renderable;
class RenderRecorder;
} // namespace Qel::Platform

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

/// What the scene draws: its visible models and their vertices every second, and the renderer's counts of each
/// frame over the work period, the largest of its last frames once the period ends.
class TriangleCountBenchmarkModule final : public BaseBenchmarkModule {
public:
    static constexpr float UpdateRate = 1; ///< Seconds.
    static constexpr int CharacterLayer = 8;

    TriangleCountBenchmarkModule();
    ~TriangleCountBenchmarkModule() override;

    void GetInfoTo(std::string& text) const override;
    std::string GetPureInfo() const override;
    std::string GetTitle() const override;

    /// Objects on the layer, found from the roots of every loaded scene; nothing below one of them is searched.
    std::vector<SceneObject*> GetAllRootsWithLayer(int layer) const;
    /// The vertices of the mesh a renderer draws; a renderer with none reports it and counts 0.
    static int GetVertexCount(const Renderable& renderer);
    /// "1 023 bytes", "1.00 KB", "1.00 MB".
    static std::string FormatBytes(std::int64_t bytes);

private:
    void OnInit() override;
    void OnStartExecute() override;
    void OnStopExecute() override;
    void OnExecute(float deltaTime) override;
    /// The largest of the recorder's kept frames, 0 without any.
    static std::int64_t GetRecorderFrameMax(const RenderRecorder& recorder);

    int _overallVertexesProfiler = 0;
    int _environmentVertexes = 0;
    int _charactersVertexes = 0;
    int _overallTriangles = 0;
    int _modelsCount = 0;
    int _batchCount = 0;
    int _shadowCastersCount = 0;
    int _renderTextureCount = 0;
    int _renderTexturesChangesCount = 0;
    int _usedBuffersCount = 0;
    int _vertexBufferUploadInFrameCount = 0;
    int _indexBufferUploadInFrameCount = 0;
    std::int64_t _renderTextureBytes = 0;
    std::int64_t _usedBuffersBytes = 0;
    std::int64_t _vertexBufferUploadInFrameBytes = 0;
    std::int64_t _indexBufferUploadInFrameBytes = 0;
    float _timer = 0; ///< Towards the next count of the models; the work period has its own.
    std::vector<Ref<const Renderable>> _renderers;
    std::vector<Ref<const Renderable>> _characterRenderers;
    std::unique_ptr<RenderRecorder> _batchesRecorder;
    std::unique_ptr<RenderRecorder> _shadowCastersRecorder;
    std::unique_ptr<RenderRecorder> _trianglesRecorder;
    std::unique_ptr<RenderRecorder> _verticesRecorder;
    std::unique_ptr<RenderRecorder> _renderTexturesRecorder;
    std::unique_ptr<RenderRecorder> _renderTexturesBytesRecorder;
    std::unique_ptr<RenderRecorder> _renderTexturesChangesRecorder;
    std::unique_ptr<RenderRecorder> _usedBuffersRecorder;
    std::unique_ptr<RenderRecorder> _usedBuffersBytesRecorder;
    std::unique_ptr<RenderRecorder> _vertexBufferUploadInFrameRecorder;
    std::unique_ptr<RenderRecorder> _vertexBufferUploadInFrameBytesRecorder;
    std::unique_ptr<RenderRecorder> _indexBufferUploadInFrameRecorder;
    std::unique_ptr<RenderRecorder> _indexBufferUploadInFrameBytesRecorder;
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
