#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/vector.h"

namespace Qel::Platform {

class Texture;

/// Where a program keeps its uniforms and what it was last given, so that neither is asked of the driver again.
class UniformSlots {
public:
    struct Slot {
        std::string name;
        int location = -1; ///< -1 where the program does not use the name.
        std::array<std::uint32_t, 4> value{};
        bool given = false;
    };

    /// The slot of `name` in `program`, looked up once.
    Slot& Find(unsigned program, const char* name);

private:
    std::vector<Slot> _slots;
};

/// One stage compiled on its own, which several programs can run. The driver then compiles it once for all of them.
class ShaderStage {
public:
    /// Throws with the compiler's message, prefixed by `label`.
    ShaderStage(const std::string& label, unsigned kind, const std::string& source);
    ~ShaderStage();
    ShaderStage(const ShaderStage&) = delete;
    ShaderStage& operator=(const ShaderStage&) = delete;

    unsigned Name() const { return _name; }
    /// Shared by the programs that run it; only they set its values.
    UniformSlots& Slots() const { return _slots; }

    /// Whether the driver can run stages compiled apart.
    static bool IsSupported();

private:
    unsigned _name;
    mutable UniformSlots _slots;
};

/// A compiled program. Setting a value makes it the current one. Values stay set until changed, but a shared vertex
/// stage's are those that the last program to set them gave; names that the program does not use are ignored.
class Shader {
public:
    /// Both stages linked together. Throws with the compiler's message, prefixed by `label`.
    Shader(const std::string& label, const std::string& vertexSource, const std::string& fragmentSource);
    /// A fragment stage after a shared vertex stage, which must outlive it.
    Shader(const std::string& label, const ShaderStage& vertex, const std::string& fragmentSource);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    Shader& Set(const char* name, float value);
    Shader& Set(const char* name, int value);
    Shader& Set(const char* name, Vector4 value);
    /// Holds only until another program is given textures.
    Shader& Set(const char* name, const Texture& texture);

    void Use() const;

private:
    unsigned BoundKey() const;
    /// Gives each program the value, of the kind that `send` sets, where it does not hold it already.
    template <class Send>
    void Give(const char* name, std::array<std::uint32_t, 4> value, const Send& send);

    std::unique_ptr<ShaderStage> _fragment; ///< With a shared vertex stage.
    const ShaderStage* _vertex = nullptr;   ///< The shared stage, or none.
    unsigned _name;                         ///< The pipeline of the two stages, or the linked program.
    UniformSlots _slots;                    ///< The linked program's.
    std::vector<std::string> _samplers;     ///< Each one's index is its texture unit.
};

/// Compiles the files of the shader folder on first use. They may `#include "other.glsl"`.
class ShaderLibrary {
public:
    explicit ShaderLibrary(std::filesystem::path folder) : _folder(std::move(folder)) {}

    /// `vertex`.vert with `fragment`.frag. Each define is a name, or a name, a space and a value.
    Shader& Get(const std::string& vertex, const std::string& fragment, const std::vector<std::string>& defines = {});

    /// For drawing over a whole target; the fragment stage receives `vUv`.
    Shader& ForScreen(const std::string& fragment, const std::vector<std::string>& defines = {}) {
        return Get("screen", fragment, defines);
    }

private:
    std::string Read(const std::string& file, int depth) const;
    const ShaderStage& VertexStage(const std::string& file, const std::vector<std::string>& defines);

    std::filesystem::path _folder;
    std::map<std::string, std::string> _sources; ///< By file, with what they include.
    /// Each with only the defines that its source names, so that programs which differ in their fragment stage alone
    /// share one.
    std::map<std::string, ShaderStage> _vertexStages;
    std::map<std::string, Shader> _shaders;
    std::string _key; ///< Of the program asked for last.
};

} // namespace Qel::Platform
