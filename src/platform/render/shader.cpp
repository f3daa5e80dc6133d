#include "platform/render/shader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>

#include <epoxy/gl.h>

#include "base/exceptions.h"
#include "platform/render/render_stats.h"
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

/// Deletes the program and throws, unless it linked.
void CheckLinked(GLuint program, const std::string& label, const std::string& complaints) {
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_FALSE) {
        CompilerLog log{};
        glGetProgramInfoLog(program, log.size(), nullptr, log.data());
        glDeleteProgram(program);
        throw InvalidOperationException(label + ": " + (complaints.empty() ? log.data() : complaints));
    }
}

/// The binding point of each uniform block that a stage may declare, as the renderer binds their buffers.
void BindBlocks(GLuint program) {
    constexpr std::array<std::pair<const char*, GLuint>, 2> Blocks{{{"Frame", 0}, {"ShieldSpots", 1}}};
    for (const auto& [block, binding] : Blocks) {
        if (const GLuint index = glGetUniformBlockIndex(program, block); index != GL_INVALID_INDEX) {
            glUniformBlockBinding(program, index, binding);
        }
    }
}

bool IsNamePart(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

/// Whether `name` stands in the text as a whole word.
bool Names(std::string_view text, std::string_view name) {
    for (std::size_t at = text.find(name); at != std::string_view::npos; at = text.find(name, at + 1)) {
        const std::size_t end = at + name.size();
        if ((at == 0 || !IsNamePart(text[at - 1])) && (end == text.size() || !IsNamePart(text[end]))) {
            return true;
        }
    }
    return false;
}

std::string Preamble(const std::vector<std::string>& defines) {
    std::string preamble = "#version 330 core\n";
    for (const std::string& define : defines) {
        preamble += "#define " + define + "\n";
    }
    return preamble;
}

} // namespace

ShaderStage::ShaderStage(const std::string& label, unsigned kind, const std::string& source)
    : _name(glCreateProgram()) {
    glProgramParameteri(_name, GL_PROGRAM_SEPARABLE, GL_TRUE);
    const std::string complaints = AttachStage(_name, kind, source);
    glLinkProgram(_name);
    CheckLinked(_name, label, complaints);
    BindBlocks(_name);
}

ShaderStage::~ShaderStage() {
    glDeleteProgram(_name);
}

bool ShaderStage::IsSupported() {
    static const bool supported = epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_separate_shader_objects");
    return supported;
}

Shader::Shader(const std::string& label, const std::string& vertexSource, const std::string& fragmentSource)
    : _name(glCreateProgram()) {
    const std::string complaints =
        AttachStage(_name, GL_VERTEX_SHADER, vertexSource) + AttachStage(_name, GL_FRAGMENT_SHADER, fragmentSource);
    glLinkProgram(_name);
    CheckLinked(_name, label, complaints);
    BindBlocks(_name);
}

Shader::Shader(const std::string& label, const ShaderStage& vertex, const std::string& fragmentSource)
    : _fragment(std::make_unique<ShaderStage>(label, GL_FRAGMENT_SHADER, fragmentSource)), _vertex(vertex.Name()),
      _name(0) {
    glGenProgramPipelines(1, &_name);
    glUseProgramStages(_name, GL_VERTEX_SHADER_BIT, _vertex);
    glUseProgramStages(_name, GL_FRAGMENT_SHADER_BIT, _fragment->Name());
}

Shader::~Shader() {
    if (Bound().program == BoundKey()) {
        Bound().program = UnknownName;
    }
    if (_fragment) {
        glDeleteProgramPipelines(1, &_name);
    } else {
        glDeleteProgram(_name);
    }
}

Shader& Shader::Set(const char* name, float value) {
    Use();
    if (!_fragment) {
        glUniform1f(glGetUniformLocation(_name, name), value);
        return *this;
    }
    for (const unsigned program : {_vertex, _fragment->Name()}) {
        glProgramUniform1f(program, glGetUniformLocation(program, name), value);
    }
    return *this;
}

Shader& Shader::Set(const char* name, int value) {
    Use();
    if (!_fragment) {
        glUniform1i(glGetUniformLocation(_name, name), value);
        return *this;
    }
    for (const unsigned program : {_vertex, _fragment->Name()}) {
        glProgramUniform1i(program, glGetUniformLocation(program, name), value);
    }
    return *this;
}

Shader& Shader::Set(const char* name, Vector4 value) {
    Use();
    if (!_fragment) {
        glUniform4f(glGetUniformLocation(_name, name), value.x, value.y, value.z, value.w);
        return *this;
    }
    for (const unsigned program : {_vertex, _fragment->Name()}) {
        glProgramUniform4f(program, glGetUniformLocation(program, name), value.x, value.y, value.z, value.w);
    }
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

unsigned Shader::BoundKey() const {
    // Pipelines are named apart from programs.
    constexpr unsigned PipelineBit = 1U << 31U;
    return _fragment ? _name | PipelineBit : _name;
}

void Shader::Use() const {
    if (Bound().program == BoundKey()) {
        return;
    }
    Bound().program = BoundKey();
    ++RenderTally().programChanges;
    if (_fragment) {
        glUseProgram(0);
        glBindProgramPipeline(_name);
    } else {
        glUseProgram(_name);
    }
}

Shader& ShaderLibrary::Get(const std::string& vertex, const std::string& fragment,
                           const std::vector<std::string>& defines) {
    const std::string preamble = Preamble(defines);
    const std::string label = vertex + ".vert, " + fragment + ".frag";
    const std::string key = label + preamble;
    if (const auto found = _shaders.find(key); found != _shaders.end()) {
        return found->second;
    }
    const std::string fragmentSource = preamble + Read(fragment + ".frag", 0);
    if (ShaderStage::IsSupported()) {
        return _shaders.try_emplace(key, label, VertexStage(vertex + ".vert", defines), fragmentSource).first->second;
    }
    return _shaders.try_emplace(key, label, preamble + Read(vertex + ".vert", 0), fragmentSource).first->second;
}

const ShaderStage& ShaderLibrary::VertexStage(const std::string& file, const std::vector<std::string>& defines) {
    const std::string& source = _sources.contains(file) ? _sources.at(file) : _sources[file] = Read(file, 0);
    std::vector<std::string> used;
    std::ranges::copy_if(defines, std::back_inserter(used), [&](const std::string& define) {
        return Names(source, std::string_view(define).substr(0, define.find(' ')));
    });
    const std::string preamble = Preamble(used);
    if (const auto found = _vertexStages.find(file + preamble); found != _vertexStages.end()) {
        return found->second;
    }
    return _vertexStages.try_emplace(file + preamble, file, GL_VERTEX_SHADER, preamble + source).first->second;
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
