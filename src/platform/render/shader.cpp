/*
 * Turns GLSL files into OpenGL programs and sends uniform values when they differ from those last
 * sent. `ShaderLibrary::Get` joins version, defines and included files, and returns the program
 * stored under that key or compiles one. Where the driver allows it, a program is a pipeline of a
 * shared vertex stage and its own fragment stage; otherwise both are linked as one. `Set` goes
 * through `Give`, which makes the program current and then asks the `UniformSlots`. `Use` trusts
 * `Bound()`, so a program bound without updating that record could make it skip a bind that is
 * needed.
 */
#include "platform/render/shader.h"

#include <algorithm>
#include <array>
#include <bit>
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
    // Stays all zeros when the stage compiles, so success returns an empty string.
    CompilerLog log{};
    if (compiled == GL_FALSE) {
        glGetShaderInfoLog(stage, log.size(), nullptr, log.data());
    }
    glAttachShader(program, stage);
    // Deleting an attached stage merely marks it: OpenGL frees it once the program lets go of it.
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
        // The callers are constructors, and one that throws gets no destructor call, so the
        // program has to go here.
        glDeleteProgram(program);
        // A stage that failed to compile makes the link fail as well, so its message, being the
        // cause, is preferred to the linker's.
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
    // `std::isalnum` is undefined for negative values, which a plain `char` outside ASCII may
    // have.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

/// Whether `name` stands in the text as a whole word.
bool Names(std::string_view text, std::string_view name) {
    // A hit inside a longer word moves the search on by one character. Looking for "SKIN" in
    // "SKINNED SKIN", the hit at 0 is followed by 'N' and fails; the one at 8 ends the text and
    // counts.
    for (std::size_t at = text.find(name); at != std::string_view::npos; at = text.find(name, at + 1)) {
        const std::size_t end = at + name.size();
        if ((at == 0 || !IsNamePart(text[at - 1])) && (end == text.size() || !IsNamePart(text[end]))) {
            return true;
        }
    }
    return false;
}

void AppendPreamble(std::string& text, const std::vector<std::string>& defines) {
    // GLSL wants the version ahead of all other code, so the defines and the source come after it.
    text += "#version 330 core\n";
    for (const std::string& define : defines) {
        text.append("#define ").append(define) += '\n';
    }
}

std::string Preamble(const std::vector<std::string>& defines) {
    std::string preamble;
    AppendPreamble(preamble, defines);
    return preamble;
}

} // namespace

UniformSlots::Slot& UniformSlots::Find(unsigned program, const char* name) {
    // Names that the program lacks get a slot too, with location -1, so they are also looked up
    // once. The returned reference holds until the next new name, which may move the slots.
    for (Slot& slot : _slots) {
        if (slot.name == name) {
            return slot;
        }
    }
    return _slots.emplace_back(Slot{.name = name, .location = glGetUniformLocation(program, name)});
}

ShaderStage::ShaderStage(const std::string& label, unsigned kind, const std::string& source)
    : _name(glCreateProgram()) {
    // Takes effect at the next link, so it must precede `glLinkProgram`; a pipeline refuses
    // programs linked without it.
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
    // epoxy gives the version as ten times the major plus the minor number: 41 is OpenGL 4.1. The
    // answer is kept from the first call, which needs a current context.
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

// The fragment stage compiles in the initializer list, before the pipeline exists, so a compile
// error leaves no pipeline behind.
Shader::Shader(const std::string& label, const ShaderStage& vertex, const std::string& fragmentSource)
    : _fragment(std::make_unique<ShaderStage>(label, GL_FRAGMENT_SHADER, fragmentSource)), _vertex(&vertex), _name(0) {
    glGenProgramPipelines(1, &_name);
    glUseProgramStages(_name, GL_VERTEX_SHADER_BIT, _vertex->Name());
    glUseProgramStages(_name, GL_FRAGMENT_SHADER_BIT, _fragment->Name());
}

Shader::~Shader() {
    // OpenGL may give the freed name to a later program, which `Use` would then take for the one
    // already bound.
    if (Bound().program == BoundKey()) {
        Bound().program = UnknownName;
    }
    if (_fragment) {
        glDeleteProgramPipelines(1, &_name);
    } else {
        glDeleteProgram(_name);
    }
}

// Values are compared as bits, so one comparison serves floats and integers. In a pipeline either
// stage may use the name, so both are offered the value. The vertex slots belong to the shared
// stage: if another program already gave it 2, giving 2 here sends nothing to that stage, yet
// still reaches a fragment stage that lacks it.
template <class Send>
void Shader::Give(const char* name, std::array<std::uint32_t, 4> value, const Send& send) {
    Use();
    const auto give = [&](unsigned program, UniformSlots& slots) {
        UniformSlots::Slot& slot = slots.Find(program, name);
        // Without `given`, a first value of zero would match the empty slot and not be sent, even
        // where the shader's source starts the uniform at something else.
        if (slot.location < 0 || (slot.given && slot.value == value)) {
            return;
        }
        slot.value = value;
        slot.given = true;
        send(program, slot.location);
    };
    if (!_fragment) {
        give(_name, _slots);
        return;
    }
    give(_vertex->Name(), _vertex->Slots());
    give(_fragment->Name(), _fragment->Slots());
}

Shader& Shader::Set(const char* name, float value) {
    Give(name, {std::bit_cast<std::uint32_t>(value)}, [&](unsigned program, int location) {
        // `Use` leaves no program current for a pipeline, so the value is addressed to the stage's
        // program by name.
        if (_fragment) {
            glProgramUniform1f(program, location, value);
        } else {
            glUniform1f(location, value);
        }
    });
    return *this;
}

Shader& Shader::Set(const char* name, int value) {
    Give(name, {std::bit_cast<std::uint32_t>(value)}, [&](unsigned program, int location) {
        if (_fragment) {
            glProgramUniform1i(program, location, value);
        } else {
            glUniform1i(location, value);
        }
    });
    return *this;
}

Shader& Shader::Set(const char* name, Vector4 value) {
    const auto bits = [](float part) { return std::bit_cast<std::uint32_t>(part); };
    Give(name, {bits(value.x), bits(value.y), bits(value.z), bits(value.w)}, [&](unsigned program, int location) {
        if (_fragment) {
            glProgramUniform4f(program, location, value.x, value.y, value.z, value.w);
        } else {
            glUniform4f(location, value.x, value.y, value.z, value.w);
        }
    });
    return *this;
}

Shader& Shader::Set(const char* name, const Texture& texture) {
    const auto found = std::ranges::find(_samplers, name);
    // Worked out before `emplace_back`, which may invalidate `found`. With two names known, a
    // third gives `end()`, hence unit 2, and is then stored at index 2.
    const auto unit = static_cast<int>(found - _samplers.begin());
    if (found == _samplers.end()) {
        _samplers.emplace_back(name);
    }
    // Bound on each call, even if the sampler's unit is unchanged, because other programs count
    // their units from 0 too.
    texture.Bind(unit);
    return Set(name, unit);
}

unsigned Shader::BoundKey() const {
    // Pipelines are named apart from programs.
    constexpr unsigned PipelineBit = 1U << 31U;
    // Program 3 and pipeline 3 can exist together; the keys 3 and 0x80000003 keep them apart.
    return _fragment ? _name | PipelineBit : _name;
}

void Shader::Use() const {
    if (Bound().program == BoundKey()) {
        return;
    }
    Bound().program = BoundKey();
    ++RenderTally().programChanges;
    if (_fragment) {
        // A program set by `glUseProgram` overrides a bound pipeline, so it has to be cleared
        // first. The other branch needs no such step for the same reason.
        glUseProgram(0);
        glBindProgramPipeline(_name);
    } else {
        glUseProgram(_name);
    }
}

Shader& ShaderLibrary::Get(const std::string& vertex, const std::string& fragment,
                           const std::vector<std::string>& defines) {
    // The passes ask for their programs in every frame: the key is built where the last one was, and found without
    // more text made.
    _key.assign(vertex).append(".vert, ").append(fragment).append(".frag");
    // Splits the key again on a miss. For "ui", "ui" and SHAPES the first 16 characters, "ui.vert,
    // ui.frag", are the label, and the rest is the preamble. The same defines in another order
    // make another key.
    const std::size_t labelSize = _key.size();
    AppendPreamble(_key, defines);
    if (const auto found = _shaders.find(_key); found != _shaders.end()) {
        return found->second;
    }
    const std::string key = _key;
    const std::string label = key.substr(0, labelSize);
    const std::string preamble = key.substr(labelSize);
    const std::string fragmentSource = preamble + Read(fragment + ".frag", 0);
    if (ShaderStage::IsSupported()) {
        // Built in place, as a `Shader` can be neither copied nor moved. Map entries stay where
        // they are, so callers may keep the reference; if compiling throws, no entry remains and
        // the next call tries again.
        return _shaders.try_emplace(key, label, VertexStage(vertex + ".vert", defines), fragmentSource).first->second;
    }
    return _shaders.try_emplace(key, label, preamble + Read(vertex + ".vert", 0), fragmentSource).first->second;
}

const ShaderStage& ShaderLibrary::VertexStage(const std::string& file, const std::vector<std::string>& defines) {
    // The right side of the assignment runs first, so a failed `Read` leaves no empty source
    // behind.
    const std::string& source = _sources.contains(file) ? _sources.at(file) : _sources[file] = Read(file, 0);
    std::vector<std::string> used;
    std::ranges::copy_if(defines, std::back_inserter(used), [&](const std::string& define) {
        // Compares the name without its value: "COUNT 4" is looked for as "COUNT". A define that
        // the source does not name would only split stages that are otherwise equal.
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
    // The depth limit ends files that include each other, with the same error as a missing file.
    // The outermost file has depth 0, so includes may nest eight deep.
    if (!in || depth > MaxIncludeDepth) {
        throw IOException("Cannot read the shader " + (_folder / file).string());
    }
    std::string source;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(Include)) {
            // The path starts after the 10 characters of `Include` and is taken from the shader
            // folder, not from the including file's. In `#include "noise.glsl"` the last quote is
            // at 20, which leaves 10 characters.
            line = Read(line.substr(Include.size(), line.rfind('"') - Include.size()), depth + 1);
        }
        source += line + "\n";
    }
    return source;
}

} // namespace Qel::Platform
