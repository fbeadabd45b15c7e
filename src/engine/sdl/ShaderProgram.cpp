/*
 * Compiles and links GL programs and writes their uniforms through a value cache. Create builds
 * both stages behind one shared header and returns an object only once linking has succeeded. Find
 * then turns a name into an index into uniforms_, and each Set overload goes through Writable,
 * which decides whether a GL call is needed at all. A current GL context is required throughout.
 */
#include "engine/sdl/ShaderProgram.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"

namespace sw {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminating NUL in this length, so 1 still means an empty log.
    if (length <= 1) return "(no info log)";
    std::string log(static_cast<size_t>(length), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

GLuint Compile(GLenum stage, const std::string& header, std::string_view body, std::string& log) {
    const GLuint shader = glCreateShader(stage);
    // The two pieces are passed with explicit lengths because a string_view need not end in NUL.
    // The header comes first since GLSL wants #version ahead of any other code.
    const GLchar* parts[] = {header.c_str(), body.data()};
    const GLint lengths[] = {static_cast<GLint>(header.size()), static_cast<GLint>(body.size())};
    glShaderSource(shader, 2, parts, lengths);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    // The log belongs to the shader object, so it is read before the delete.
    log = InfoLog(shader, false);
    glDeleteShader(shader);
    // GL never hands out 0 as a shader name, so it can stand for failure.
    return 0;
}

// Uniform values are stored in a mat4 so one cache entry fits every supported type.
glm::mat4 Pack(const glm::vec4& v) {
    glm::mat4 m(0.0f);
    m[0] = v;
    return m;
}

}  // namespace

std::string ShaderProgram::VersionHeader() {
    // epoxy asks the current context, so one must exist by now. The ES branch needs the precision
    // lines because ES fragment shaders have no default float precision.
    if (epoxy_is_desktop_gl()) return "#version 330 core\n";
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
           "precision mediump sampler2D;\n";
}

std::unique_ptr<ShaderProgram> ShaderProgram::Create(std::string_view name,
                                                     std::string_view vertexBody,
                                                     std::string_view fragmentBody,
                                                     std::string& error) {
    const std::string header = VersionHeader();
    std::string log;
    const GLuint vs = Compile(GL_VERTEX_SHADER, header, vertexBody, log);
    if (!vs) {
        error = "Shader '" + std::string(name) + "': vertex stage failed to compile:\n" + log;
        Log::Error(error);
        return nullptr;
    }
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, header, fragmentBody, log);
    if (!fs) {
        // The vertex stage already exists on this path and would leak otherwise.
        glDeleteShader(vs);
        error = "Shader '" + std::string(name) + "': fragment stage failed to compile:\n" + log;
        Log::Error(error);
        return nullptr;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // A linked program keeps its own executable, so the stages can go whether or not linking
    // worked. Detaching first lets the deletes take effect at once.
    glDetachShader(program, vs);
    glDetachShader(program, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = "Shader '" + std::string(name) + "': link failed:\n" + InfoLog(program, true);
        glDeleteProgram(program);
        Log::Error(error);
        return nullptr;
    }
    // The constructor is private, out of reach of std::make_unique.
    std::unique_ptr<ShaderProgram> p(new ShaderProgram());
    p->name_ = std::string(name);
    p->program_ = program;
    return p;
}

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

void ShaderProgram::Use() const {
    glUseProgram(program_);
}

ShaderProgram::Handle ShaderProgram::Find(std::string_view uniform) {
    // Names the program lacks are cached too, with a negative location, so asking again costs no
    // GL query.
    for (size_t i = 0; i < uniforms_.size(); ++i)
        if (uniforms_[i].name == uniform)
            return uniforms_[i].location < 0 ? -1 : static_cast<int>(i);
    Uniform u;
    u.name = std::string(uniform);
    u.location = glGetUniformLocation(program_, u.name.c_str());
    // Handles are indices, so they stay valid when the vector grows; a Uniform pointer would not.
    uniforms_.push_back(std::move(u));
    return uniforms_.back().location < 0 ? -1 : static_cast<int>(uniforms_.size() - 1);
}

ShaderProgram::Uniform* ShaderProgram::Writable(Handle h, const glm::mat4& packed) {
    // Covers the -1 from Find, which makes writes to absent uniforms do nothing.
    if (h < 0 || static_cast<size_t>(h) >= uniforms_.size()) return nullptr;
    Uniform& u = uniforms_[static_cast<size_t>(h)];
    // The first write always passes because `known` starts false, even when the value is zero and
    // equals the initial cache.
    if (u.known && u.value == packed) return nullptr;
    // The cache is updated before the caller makes its GL call. If another program were in use
    // then, the value would go there and later equal writes here would be skipped.
    u.known = true;
    u.value = packed;
    return &u;
}

// Setters expect the program to be in use (Use()).
void ShaderProgram::Set(Handle h, int value) {
    // The float is only the cache key; GL receives the integer, as samplers and int uniforms
    // require.
    if (Uniform* u = Writable(h, Pack(glm::vec4(static_cast<float>(value), 0, 0, 0))))
        glUniform1i(u->location, value);
}

void ShaderProgram::Set(Handle h, float value) {
    if (Uniform* u = Writable(h, Pack(glm::vec4(value, 0, 0, 0)))) glUniform1f(u->location, value);
}

void ShaderProgram::Set(Handle h, const glm::vec2& value) {
    if (Uniform* u = Writable(h, Pack(glm::vec4(value, 0, 0))))
        glUniform2f(u->location, value.x, value.y);
}

void ShaderProgram::Set(Handle h, const glm::vec3& value) {
    if (Uniform* u = Writable(h, Pack(glm::vec4(value, 0))))
        glUniform3f(u->location, value.x, value.y, value.z);
}

void ShaderProgram::Set(Handle h, const glm::vec4& value) {
    if (Uniform* u = Writable(h, Pack(value)))
        glUniform4f(u->location, value.x, value.y, value.z, value.w);
}

void ShaderProgram::Set(Handle h, const glm::mat4& value) {
    // glm stores matrices by column as GL does, hence no transpose.
    if (Uniform* u = Writable(h, value))
        glUniformMatrix4fv(u->location, 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace sw
