/*
 * Supports artists and the editor's tools with texture scrolling, shared default meshes, shadow
 * and light-baking helpers, a frame-capture window, path functions and a git runner. These are
 * mostly independent of one another. The default meshes and material sit behind weak pointers in
 * one static cache, which each getter refills when its entry has expired. The capture window works
 * out its size first and its place from that, then passes its frame count to FrameCaptureTool. The
 * commit lookup goes through the general git runner and turns its exceptions into an empty result.
 */
#include "client/battle/camera_render/technical_art.h"

#include <chrono>
#include <cmath>
#include <limits>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/text.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh.h"
#include "platform/input/screen.h"
#include "platform/render/debug_ui.h"
#include "platform/scene/scene_world.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger UVLog("Qel.Lumo.Client.TA.Materials.UVOffsetAnim");
const Logger CaptureLog("Qel.Lumo.Client.TA.DebugTools.FrameCaptureTool");
const Logger GitLog("Qel.Lumo.Client.TA.Editor.GitUtility");

/// What the default primitives helper has made, while someone holds it. Main thread only, as the editor's tools are.
struct DefaultPrimitives {
    std::weak_ptr<const PrimitiveMesh> box;
    std::weak_ptr<const PrimitiveMesh> sphere;
    std::weak_ptr<const PrimitiveMesh> capsule;
    std::weak_ptr<Material> material;
};

// The static is built at the first call, so it does not depend on the order in which other globals
// are set up.
DefaultPrimitives& Primitives() {
    static DefaultPrimitives primitives;
    return primitives;
}

std::shared_ptr<const PrimitiveMesh> PrimitiveIn(std::weak_ptr<const PrimitiveMesh>& slot, Primitive primitive) {
    // Locking first gives this function a share of its own, so a mesh found alive cannot go away
    // before it is returned.
    auto mesh = slot.lock();
    if (!mesh) {
        mesh = std::make_shared<const PrimitiveMesh>(BuildPrimitive(primitive, PrimitiveForm::Fine));
        slot = mesh;
    }
    return mesh;
}

/// Into 0 to 1.
float Wrap(float value) {
    // Taking off the floor works for both directions of scroll: 1.25 gives 0.25 and -0.25 gives
    // 0.75. The upper end is included, because a tiny negative value plus 1 can round to exactly
    // 1. Keeping the offset small also keeps its float precision over a long run.
    return std::clamp(value - std::floor(value), 0.0F, 1.0F);
}

} // namespace

void UVOffsetAnim::Describe(Fields& fields) {
    fields("scrollSpeedX", _scrollSpeedX);
    fields("scrollSpeedY", _scrollSpeedY);
}

void UVOffsetAnim::OnStart() {
    auto* renderer = Object().Find<Renderable>();
    if (renderer == nullptr) {
        UVLog.Warn("Renderer not found!, Disabling component. ({0})", Object().Name());
        SetEnabled(false);
        return;
    }
    // A copy of its own, so that the others that share the material stay as they are.
    _matCopy = std::make_shared<Material>(*renderer->SharedMaterial());
    renderer->SetSharedMaterial(_matCopy);
    if (_matCopy->Has(BaseMapTileOffsetID)) {
        _tileOffset = _matCopy->GetVector(BaseMapTileOffsetID);
    }
    // The smallest positive float as the limit lets through any speed but zero. This is decided
    // once, so a speed that starts at zero leaves its axis still from then on.
    _updateOffsetX = std::abs(_scrollSpeedX) >= std::numeric_limits<float>::denorm_min();
    _updateOffsetY = std::abs(_scrollSpeedY) >= std::numeric_limits<float>::denorm_min();
}

void UVOffsetAnim::OnUpdate() {
    if (!_matCopy || (!_updateOffsetX && !_updateOffsetY)) {
        return;
    }
    const float delta = World().Time().delta;
    if (_updateOffsetX) {
        // Only a moving axis is wrapped; a still one keeps its authored offset. From 0.95, a speed
        // of 0.5 over 0.2 s gives 1.05, which wraps to 0.05.
        _tileOffset.z = Wrap(_tileOffset.z + _scrollSpeedX * delta);
    }
    if (_updateOffsetY) {
        _tileOffset.w = Wrap(_tileOffset.w + _scrollSpeedY * delta);
    }
    _matCopy->SetVector(BaseMapTileOffsetID, _tileOffset);
}

Style DefaultPrimitivesHelper::DefaultShader() {
    const auto style = TryParseEnum<Style>(DefaultShaderName);
    if (!style) {
        throw ArgumentException(Format("There is no shader '{0}'", DefaultShaderName));
    }
    return *style;
}

std::shared_ptr<const PrimitiveMesh> DefaultPrimitivesHelper::BoxPrimitiveMesh() {
    return PrimitiveIn(Primitives().box, Primitive::Box);
}

std::shared_ptr<const PrimitiveMesh> DefaultPrimitivesHelper::SpherePrimitiveMesh() {
    return PrimitiveIn(Primitives().sphere, Primitive::Sphere);
}

std::shared_ptr<const PrimitiveMesh> DefaultPrimitivesHelper::CapsulePrimitiveMesh() {
    return PrimitiveIn(Primitives().capsule, Primitive::Capsule);
}

std::shared_ptr<Material> DefaultPrimitivesHelper::DefaultMaterial() {
    auto material = Primitives().material.lock();
    if (!material) {
        material = std::make_shared<Material>();
        material->SetStyle(DefaultShader());
        // Stored only once the style is set, so if DefaultShader throws, no half-made material is
        // left for the next caller to find.
        Primitives().material = material;
    }
    return material;
}

void ShadowCasterToggle::Describe(Fields& fields) {
    fields("renderers", _renderers);
}

void ShadowCasterToggle::EnableShadows() {
    SetShadows(true);
}

void ShadowCasterToggle::DisableShadows() {
    SetShadows(false);
}

void ShadowCasterToggle::SetShadows(bool casts) {
    for (const Ref<Mesh>& renderer : _renderers) {
        if (renderer) {
            renderer->SetCastsShadow(casts);
        }
    }
}

void ShadowCasterToggle::UpdateMeshRenderersList() {
    // Built anew each time, so repeated calls do not list a mesh twice. The shadows themselves are
    // left as they are.
    _renderers.clear();
    for (Mesh* mesh : Object().FindAllInChildren<Mesh>()) {
        _renderers.emplace_back(*mesh);
    }
}

void LightmapVolumeHelper::Describe(Fields& fields) {
    fields("showLodVolume", _showLodVolume);
}

Bounds LightmapVolumeHelper::GetBounds() const {
    // The object's rotation takes no part. A scale of (4, 2, 6) reaches 2, 1 and 3 units either
    // side of the position.
    return Bounds::FromSize(Object().Position(), Object().WorldScale());
}

void FrameCaptureTool::CaptureFrames(unsigned frameCount) {
    CaptureLog.Error("The frame capture tool is not supported on this platform ({0} frames asked)", frameCount);
}

void FrameCaptureTool::OnFrameBegin() {}

void FrameCaptureTool::OnFrameEnd() {}

void FrameCaptureToolUI::Describe(Fields& fields) {
    fields("referenceScreenHeight", _referenceScreenHeight);
    fields("referenceButtonHeight", _referenceButtonHeight);
    fields("horizontalAlignment", _horizontalAlignment);
    fields("verticalAlignment", _verticalAlignment);
    fields("posOffset", _posOffset);
}

void FrameCaptureToolUI::Size(float screenHeight) {
    // The cast drops the fraction, and the window follows from the whole number. With the default
    // references, a height of 2160 gives a button of 200 and a window of 1000 by 400; 720 gives
    // 66, and 330 by 132. The reference height must not be 0.
    _buttonSize = static_cast<int>(screenHeight / _referenceScreenHeight * _referenceButtonHeight);
    _windowRect.width = static_cast<float>(5 * _buttonSize);
    _windowRect.height = static_cast<float>(2 * _buttonSize);
}

void FrameCaptureToolUI::Place(Vector2 screenSize) {
    _horizontalAlignmentCache = _horizontalAlignment;
    _verticalAlignmentCache = _verticalAlignment;
    _posOffsetCache = _posOffset;
    // One function serves both axes because both enums run in the same order: 0 is the near edge,
    // 2 the far edge, anything else the middle. For a screen of 1920 and a window of 500 these
    // give 0, 1420 and 960 - 250 = 710. It reads the window's size, so Size has to run before
    // Place.
    const auto along = [](int alignment, float screen, float window) {
        switch (alignment) {
        case 0:
            return 0.0F;
        case 2:
            return screen - window;
        default:
            return static_cast<float>(static_cast<int>(screen) / 2) - window / 2;
        }
    };
    _windowRect.x = along(static_cast<int>(_horizontalAlignment), screenSize.x, _windowRect.width) + _posOffset.x;
    _windowRect.y = along(static_cast<int>(_verticalAlignment), screenSize.y, _windowRect.height) + _posOffset.y;
}

std::string FrameCaptureToolUI::CaptureLabel() const {
    return Format("Capture {0} ", _frameCount) + (_frameCount < 2 ? "frame" : "frames");
}

void FrameCaptureToolUI::OnStart() {
    const Vector2 screen = World().Get<Screen>().Size();
    Size(screen.y);
    Place(screen);
}

void FrameCaptureToolUI::OnUpdate() {
    const Vector2 screen = World().Get<Screen>().Size();
    Size(screen.y);
    // The distance is squared, so the limit stands for a move of 0.00001; smaller changes of the
    // offset are ignored.
    if (_horizontalAlignment != _horizontalAlignmentCache || _verticalAlignment != _verticalAlignmentCache ||
        DistanceSquared(_posOffset, _posOffsetCache) >= 1e-10F) {
        Place(screen);
    }
    auto* ui = World().Find<DebugUi>();
    if (ui == nullptr) {
        return;
    }
    ui->Panel("Frame capture", [&] {
        if (ui->Button("-")) {
            PressLess();
        }
        ui->SameLine();
        if (ui->Button(CaptureLabel())) {
            FrameCaptureTool::CaptureFrames(_frameCount);
        }
        ui->SameLine();
        if (ui->Button("+")) {
            PressMore();
        }
    });
}

bool FileUtils::CheckAndCreateDirectory(const std::filesystem::path& path, bool filenameInPath) {
    const std::filesystem::path folder = filenameInPath ? path.parent_path() : path;
    std::error_code error;
    // The error-code overloads report trouble without throwing, and the check at the end decides
    // the result. A plain file standing at the folder's path therefore gives false.
    if (!std::filesystem::exists(folder, error)) {
        std::filesystem::create_directories(folder, error);
    }
    return std::filesystem::is_directory(folder, error);
}

std::string FileUtils::FixInvalidPathChars(std::string path) {
    // On a copy of the caller's string: "a\b" becomes "a/b", and other characters, spaces
    // included, stay.
    std::ranges::replace(path, '\\', '/');
    std::erase(path, '\0');
    return path;
}

Maybe<std::string> GitUtility::GetCurrentGitCommitSHA(const std::filesystem::path& folder) {
    try {
        // A failed pipe or start arrives as an exception and is logged here; a non-zero exit is
        // logged by ExecuteGitCommand and comes back empty.
        return ExecuteGitCommand({"rev-parse", "HEAD"}, folder);
    } catch (const std::exception& error) {
        GitLog.Error("[GitUtility] An error occurred while trying to get the commit SHA: {0}", error.what());
        return {};
    }
}

// No shell: the arguments go to the program as they are.
Maybe<std::string> GitUtility::ExecuteGitCommand(const std::vector<std::string>& arguments,
                                                 const std::filesystem::path& folder) {
    int output[2];
    int errors[2];
    if (pipe(output) != 0 || pipe(errors) != 0) {
        throw std::system_error(errno, std::generic_category(), "pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child in the order they are added, before git starts, so the parent's
    // own streams and working folder are untouched.
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addclose(&actions, errors[0]);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<std::string> words{"git"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of words, so words must not change or go away before
    // the spawn. The list has to end with a null pointer.
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "git", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copies of the write ends must go, or the reads below would never see the end of
    // the output, even after git has exited.
    close(output[1]);
    close(errors[1]);
    std::string out;
    std::string err;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(GitProcessTimeout);
    std::array<pollfd, 2> fds{{{output[0], POLLIN, 0}, {errors[0], POLLIN, 0}}};
    while (spawned == 0 && (fds[0].fd >= 0 || fds[1].fd >= 0) && std::chrono::steady_clock::now() < deadline) {
        // Nothing ready within 100 ms, or an interrupted wait, just goes back to the loop's
        // conditions.
        if (poll(fds.data(), fds.size(), 100) <= 0) {
            continue;
        }
        // Both pipes are drained in the same loop: reading one to its end first could leave git
        // blocked on the other once that is full.
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP)) != 0) {
                char buffer[4096];
                const ssize_t read = ::read(fds[i].fd, buffer, sizeof(buffer));
                if (read <= 0) {
                    close(fds[i].fd);
                    // poll skips negative descriptors, so -1 marks a pipe as finished both for it
                    // and for the loop's condition.
                    fds[i].fd = -1;
                } else {
                    (i == 0 ? out : err).append(buffer, static_cast<std::size_t>(read));
                }
            }
        }
    }
    // Comes before the throw below, so that a failed start does not leave the read ends open.
    for (const pollfd& fd : fds) {
        if (fd.fd >= 0) {
            close(fd.fd);
        }
    }
    if (spawned != 0) {
        // posix_spawnp returns its error number instead of setting errno, so that value is what
        // goes into the exception.
        throw std::system_error(spawned, std::generic_category(), "git");
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal has no exit code and counts as -1, so it takes the failure path
    // too.
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code != 0) {
        GitLog.Error("[GitUtility] Git exited with code {0}:\n{1}", code, err);
        return {};
    }
    // Trimmed because git ends its output with a line break, which would otherwise become part of
    // the commit SHA.
    return std::string(Text::Trim(out));
}

} // namespace Qel::Lumo::Client
