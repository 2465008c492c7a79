#include "app/Shaders.h"

#include <algorithm>
#include <vector>

namespace citadel {
namespace {

constexpr const char* kVersion = "#version 330 core\n";

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
              : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
    isProgram ? glGetProgramInfoLog(object, length, nullptr, log.data())
              : glGetShaderInfoLog(object, length, nullptr, log.data());
    return std::string(log.data());
}

}  // namespace

// Each instance brings its model matrix and colour; the normal follows the model's scale the way a normal must.
const char* const Shaders::kWorldVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vNormal = transpose(inverse(mat3(aModel))) * aNormal;
    vColor = aColor;
    gl_Position = uViewProjection * aModel * vec4(aPosition, 1.0);
}
)";

// One light from above and aside, with enough ambient that faces turned away stay readable.
const char* const Shaders::kWorldFragment = R"(
precision mediump float;
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uLightDirection;
out vec4 fragColor;
void main() {
    float light = max(dot(normalize(vNormal), uLightDirection), 0.0);
    fragColor = vec4(vColor.rgb * (0.45 + 0.55 * light), vColor.a);
}
)";

// A unit square stretched over each rectangle given in screen pixels.
const char* const Shaders::kInterfaceVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aRect;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec4 vColor;
void main() {
    vec2 pixel = mix(aRect.xy, aRect.zw, aCorner);
    vColor = aColor;
    gl_Position = vec4(pixel / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const Shaders::kInterfaceFragment = R"(
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

GLuint Shaders::Link(const char* vertexSource, const char* fragmentSource, std::string& error) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, error);
    const GLuint fragment = vertex ? Compile(GL_FRAGMENT_SHADER, fragmentSource, error) : 0;
    if (!fragment) {
        glDeleteShader(vertex);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked) return program;
    error = "shader program does not link: " + InfoLog(program, true);
    glDeleteProgram(program);
    return 0;
}

GLuint Shaders::Compile(GLenum stage, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    const char* parts[] = {kVersion, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled) return shader;
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
            " shader does not compile: " + InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
}

}  // namespace citadel
