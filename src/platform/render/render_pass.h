#pragma once

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/render/gpu_buffer.h"
#include "platform/render/render_target.h"
#include "platform/render/shader.h"
#include "platform/scene/layers.h"

namespace Qel::Platform {

class Camera;

/// Before post-processing the picture is linear light, after it display colour. Before the scene nothing of the
/// picture is drawn yet: a pass of that stage draws only into targets of its own, which the driver then finishes
/// while the picture's pieces are sent, rather than after them.
enum class PassStage { BeforeScene, BeforePostProcessing, AfterPostProcessing };

/// What a pass may do while one camera's picture is made.
class PassContext {
public:
    virtual ~PassContext() = default;

    virtual const Camera& CurrentCamera() const = 0;

    /// The picture so far. Draw over it with blending. Before post-processing it may also be read while drawing
    /// elsewhere; after it, it may be the destination itself, the window among them, which has nothing to read.
    virtual const RenderTarget& Picture() const = 0;

    /// A scratch target; the same name and layout give the same one throughout the frame.
    virtual const RenderTarget& Temporary(const std::string& name, const TextureLayout& layout) = 0;

    virtual ShaderLibrary& Shaders() = 0;

    /// Covers the target with a program from `ShaderLibrary::ForScreen`.
    virtual void DrawScreen(const Shader& shader, const RenderTarget& target, Blending blending) = 0;
    /// The same within an area of the target: x and y of its bottom left corner, width and height, in pixels.
    virtual void DrawScreen(const Shader& shader, const RenderTarget& target, Blending blending, glm::ivec4 area) = 0;

    /// Clears the target and draws the solid pieces on these layers into it with a program whose vertex stage is
    /// "piece", testing depth. Returns whether there were any; with none the target is left as it was.
    virtual bool DrawLayers(LayerMask layers, const Shader& shader, const RenderTarget& target) = 0;
    /// The area of its target where the last `DrawLayers` may have drawn, laid out as that of `DrawScreen`.
    virtual glm::ivec4 DrawnArea() const = 0;
};

/// A step inserted into the making of a picture.
class RenderPass {
public:
    virtual ~RenderPass() = default;

    virtual PassStage Stage() const { return PassStage::BeforePostProcessing; }
    virtual void Execute(PassContext& context) = 0;

    /// Whether, over the same picture as in the last frame, it would draw what it drew then; where every pass of a
    /// camera would, and nothing else changed, the camera's last picture is shown again and no pass runs.
    virtual bool DrawsAsBefore(const PassContext& /*context*/) const { return false; }

    /// A pass after post-processing may have the tone paint for it, in the tone's own draw: the driver finishes all
    /// that it was sent before a draw that reads a target drawn recently, so a pass that read targets of its own over
    /// the toned picture would wait for the tone. Returns the define by which the tone's program paints for it, or null
    /// where it paints nothing that way; then it runs after the tone as before. Only the first passes of the stage,
    /// up to one that returns null, paint with the tone, so that the order of their paint stays.
    virtual const char* PaintsWithTone(const PassContext& /*context*/) const { return nullptr; }
    /// Gives the tone's program, built with that define, what it reads for the pass, which then does not run, and
    /// returns the area of the destination where it paints, laid out as that of `DrawScreen`: the tone is drawn there
    /// with the passes' defines, and elsewhere without them, so that the rest of the picture reads nothing more. The
    /// picture of the context is the tone's destination.
    virtual glm::ivec4 SetToneValues(PassContext& /*context*/, Shader& /*tone*/) { return {}; }
};

/// An addition to the renderer. It is destroyed with the renderer, so it may own textures and targets.
class RenderFeature {
public:
    virtual ~RenderFeature() = default;

    /// Called for each camera in each frame. Passes of one stage run in the order added.
    virtual void AddPasses(const Camera& camera, std::vector<RenderPass*>& passes) = 0;
};

} // namespace Qel::Platform
