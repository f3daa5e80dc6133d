#include "platform/render/shader.h"

#include <algorithm>
#include <array>
#include <fstream>

#include <epoxy/gl.h>

#include "base/exceptions.h"
#include "platform/render/texture.h"

namespace Qel::Platform {
namespace {

using CompilerLog = std::array<char, 2048>;

/// Returns the compiler's complaints, if it failed.
std::string AttachStage(GLuint program, GLenum kind, const std::string& source) {
    const GLuint stage = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(stage, 1, &text, nullptr);
    glCompileShader(stage);
    GLint compiled = GL_FALSE;
    glGetShaderiv(stage, GL_COMPILE_STATUS, &compiled);
    CompilerLog log{};
    if (compiled == GL_FALSE) {
        glGetShaderInfoLog(stage, log.size(), nullptr, log.data());
    }
    glAttachShader(program, stage);
    glDeleteShader(stage);
    return log.data();
}

} // namespace

Shader::Shader(const std::string& label, const std::string& vertexSource, const std::string& fragmentSource)
    : _name(glCreateProgram()) {
    const std::string complaints =
        AttachStage(_name, GL_VERTEX_SHADER, vertexSource) + AttachStage(_name, GL_FRAGMENT_SHADER, fragmentSource);
    glLinkProgram(_name);
    GLint linked = GL_FALSE;
    glGetProgramiv(_name, GL_LINK_STATUS, &linked);
    if (linked == GL_FALSE) {
        CompilerLog log{};
        glGetProgramInfoLog(_name, log.size(), nullptr, log.data());
        glDeleteProgram(_name);
        throw InvalidOperationException(label + ": " + (complaints.empty() ? log.data() : complaints));
    }
}

Shader::~Shader() {
    glDeleteProgram(_name);
}

Shader& Shader::Set(const char* name, float value) {
    glUniform1f(Locate(name), value);
    return *this;
}

Shader& Shader::Set(const char* name, int value) {
    glUniform1i(Locate(name), value);
    return *this;
}

Shader& Shader::Set(const char* name, Vector4 value) {
    glUniform4f(Locate(name), value.x, value.y, value.z, value.w);
    return *this;
}

Shader& Shader::Set(const char* name, const Texture& texture) {
    const auto found = std::ranges::find(_samplers, name);
    const auto unit = static_cast<int>(found - _samplers.begin());
    if (found == _samplers.end()) {
        _samplers.emplace_back(name);
    }
    texture.Bind(unit);
    return Set(name, unit);
}

void Shader::Use() const {
    glUseProgram(_name);
}

int Shader::Locate(const char* name) const {
    Use();
    return glGetUniformLocation(_name, name);
}

Shader& ShaderLibrary::Get(const std::string& vertex, const std::string& fragment,
                           const std::vector<std::string>& defines) {
    std::string preamble = "#version 330 core\n";
    for (const std::string& define : defines) {
        preamble += "#define " + define + "\n";
    }
    const std::string label = vertex + ".vert, " + fragment + ".frag";
    const std::string key = label + preamble;
    if (const auto found = _shaders.find(key); found != _shaders.end()) {
        return found->second;
    }
    return _shaders
        .try_emplace(key, label, preamble + Read(vertex + ".vert", 0), preamble + Read(fragment + ".frag", 0))
        .first->second;
}

std::string ShaderLibrary::Read(const std::string& file, int depth) const {
    constexpr int MaxIncludeDepth = 8;
    constexpr std::string_view Include = "#include \"";
    std::ifstream in(_folder / file);
    if (!in || depth > MaxIncludeDepth) {
        throw IOException("Cannot read the shader " + (_folder / file).string());
    }
    std::string source;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(Include)) {
            line = Read(line.substr(Include.size(), line.rfind('"') - Include.size()), depth + 1);
        }
        source += line + "\n";
    }
    return source;
}

} // namespace Qel::Platform
