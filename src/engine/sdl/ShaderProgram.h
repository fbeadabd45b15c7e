#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace sw {

// A linked GL program built from one body per stage, written for the subset GLSL 3.30
// core and GLSL ES 3.00 share; the version line (and ES precision defaults) are prefixed
// for the current context. Vertex inputs use layout(location = N).
//
// Uniforms are reached through handles resolved once by name; setting a value the program
// already holds is skipped, so per-frame material writes cost a compare.
class ShaderProgram {
public:
    using Handle = int;  // -1: a uniform the program does not have (writes are ignored)

    // Null on failure; `error` then names the program and stage and holds the GLSL info
    // log (also logged as an error).
    static std::unique_ptr<ShaderProgram> Create(std::string_view name, std::string_view vertexBody,
                                                 std::string_view fragmentBody, std::string& error);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // "#version 330 core" or "#version 300 es" plus precision defaults, for the current
    // context.
    static std::string VersionHeader();

    const std::string& name() const { return name_; }
    uint32_t id() const { return program_; }
    void Use() const;

    Handle Find(std::string_view uniform);
    void Set(Handle h, int value);
    void Set(Handle h, float value);
    void Set(Handle h, const glm::vec2& value);
    void Set(Handle h, const glm::vec3& value);
    void Set(Handle h, const glm::vec4& value);
    void Set(Handle h, const glm::mat4& value);

private:
    struct Uniform {
        std::string name;
        int location = -1;
        bool known = false;  // whether `value` holds what the program has
        glm::mat4 value{0.0f};
    };
    ShaderProgram() = default;
    Uniform* Writable(Handle h, const glm::mat4& packed);

    std::string name_;
    uint32_t program_ = 0;
    std::vector<Uniform> uniforms_;
};

}  // namespace sw
