#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/math/vector.h"

namespace Qel::Platform {

class Texture;

/// A compiled program. Values stay set until changed; names that the program does not use are ignored.
class Shader {
public:
    /// Throws with the compiler's message, prefixed by `label`.
    Shader(const std::string& label, const std::string& vertexSource, const std::string& fragmentSource);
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
    int Locate(const char* name) const;

    unsigned _name;
    std::vector<std::string> _samplers; ///< Each one's index is its texture unit.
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

    std::filesystem::path _folder;
    std::map<std::string, Shader> _shaders;
};

} // namespace Qel::Platform
