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

// Each instance brings its model matrix (without the last row, always 0, 0, 0, 1) and colour; the normal follows the
// model's scale the way a normal must. The shape's own position goes along for the shadow's fade from its centre.
const char* const Shaders::kWorldVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4x3 aModel;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec2 aBands;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vWorld;
out vec3 vLocal;
out vec4 vColor;
out vec2 vBands;
void main() {
    vec4 world = vec4(aModel * vec4(aPosition, 1.0), 1.0);
    vNormal = transpose(inverse(mat3(aModel))) * aNormal;
    vWorld = world.xyz;
    vLocal = aPosition;
    vColor = aColor;
    vBands = aBands;
    gl_Position = uViewProjection * world;
}
)";

// Lit per pixel by a warm sun, a hemisphere (faces turned up take the cool sky, faces turned down the warm bounce of
// the ground) and a rim that lights the edges seen at a grazing angle, so that models stand out from the ground
// behind them; the rim fades on faces turned up, which keeps the ground itself as it is. A shadow is not lit: its
// colour darkens what is under it, fading from the centre of its disc to nothing at the rim.
const char* const Shaders::kWorldFragment = R"(
precision mediump float;
in vec3 vNormal;
in vec3 vWorld;
in vec3 vLocal;
in vec4 vColor;
in vec2 vBands;
uniform vec3 uLightDirection;
uniform vec3 uEye;
uniform bool uShadow;
out vec4 fragColor;
// A textured line's bands: the coordinate runs along the box's local z from where the box starts; the light
// bands brighten the line and the dark ones dim it, about its own colour.
vec4 Banded(vec4 color) {
    if (vBands.y <= 0.0) return color;
    float u = vBands.x + (vLocal.z + 0.5) * vBands.y;
    float band = 0.5 + 0.5 * cos(6.2831853 * u);
    return vec4(color.rgb * (0.55 + 0.9 * band), color.a);
}
void main() {
    if (uShadow) {
        float fade = 1.0 - smoothstep(0.15, 0.5, length(vLocal.xz));
        fragColor = vec4(vColor.rgb, vColor.a * fade);
        return;
    }
    vec3 normal = normalize(vNormal);
    vec3 toEye = normalize(uEye - vWorld);
    float sun = max(dot(normal, uLightDirection), 0.0);
    vec3 hemisphere = mix(vec3(0.33, 0.31, 0.29), vec3(0.46, 0.48, 0.52), normal.y * 0.5 + 0.5);
    vec3 light = hemisphere + vec3(0.6, 0.58, 0.55) * sun;
    float rim = pow(1.0 - max(dot(normal, toEye), 0.0), 3.0) * (1.0 - smoothstep(0.5, 0.9, normal.y));
    vec4 color = Banded(vColor);
    fragColor = vec4(color.rgb * light + 0.45 * rim * (color.rgb * 0.5 + 0.5), color.a);
}
)";

// A unit square stretched over each rectangle given in screen pixels, its coordinates (atlas or icon) along.
const char* const Shaders::kInterfaceVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aRect;
layout(location = 2) in vec4 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in float aKind;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
flat out int vKind;
void main() {
    vec2 pixel = mix(aRect.xy, aRect.zw, aCorner);
    vUv = mix(aUv.xy, aUv.zw, aCorner);
    vColor = aColor;
    vKind = int(aKind + 0.5);
    gl_Position = vec4(pixel / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Kind 0 is a plain rectangle, 1 a glyph whose distance field is cut at 0.5, 2 and up the icon shapes, each a
// distance function on the icon's square from -1 to 1 with a darker rim so that icons read on any background.
// The derivatives are taken before any branch: they are only defined where all neighbouring pixels run them.
const char* const Shaders::kInterfaceFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
flat in int vKind;
uniform sampler2D uFont;
out vec4 fragColor;
float IconDistance(int shape, vec2 p) {
    vec2 q = abs(p);
    if (shape == 0) return length(p) - 0.85;
    if (shape == 1) return (q.x + q.y - 0.95) * 0.7071;
    if (shape == 2) {
        vec2 box = q - vec2(0.6);
        return length(max(box, 0.0)) + min(max(box.x, box.y), 0.0) - 0.22;
    }
    if (shape == 3) return max(-p.y - 0.65, q.x * 0.894 + p.y * 0.447 - 0.38);
    if (shape == 4) return abs(length(p) - 0.62) - 0.25;
    return max(q.x * 0.866 + q.y * 0.5, q.y) - 0.8;
}
void main() {
    float field = texture(uFont, vUv).r;
    float fieldWidth = max(fwidth(field), 0.0001) * 0.7;
    float icon = IconDistance(vKind - 2, vUv);
    float iconWidth = max(fwidth(icon), 0.0001);
    if (vKind == 0) {
        fragColor = vColor;
    } else if (vKind == 1) {
        // Four samples across the pixel: small text minifies the field, and one sample can miss a thin stem.
        vec2 dx = dFdx(vUv) * 0.25;
        vec2 dy = dFdy(vUv) * 0.25;
        float coverage = 0.0;
        for (int i = 0; i < 4; ++i) {
            vec2 corner = vec2(i % 2 == 0 ? -1.0 : 1.0, i < 2 ? -1.0 : 1.0);
            coverage += smoothstep(0.5 - fieldWidth, 0.5 + fieldWidth, texture(uFont, vUv + corner.x * dx + corner.y * dy).r);
        }
        fragColor = vec4(vColor.rgb, vColor.a * coverage * 0.25);
    } else {
        float inside = 1.0 - smoothstep(-iconWidth, iconWidth, icon);
        float rim = smoothstep(-0.17 - iconWidth, -0.17 + iconWidth, icon);
        fragColor = vec4(mix(vColor.rgb, vColor.rgb * 0.55, rim), vColor.a * inside);
    }
}
)";

// One triangle that covers the screen, made from the vertex number alone, so that a pass needs no buffers.
const char* const Shaders::kFullScreenVertex = R"(
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One direction of a separable Gaussian: taps `uStep` apart, weighted by the bell of width `uSigma` taps.
const char* const Shaders::kBlurFragment = R"(
precision mediump float;
in vec2 vUv;
uniform sampler2D uImage;
uniform vec2 uStep;
uniform float uSigma;
uniform int uRadius;
out vec4 fragColor;
void main() {
    vec4 sum = vec4(0.0);
    float total = 0.0;
    for (int i = -uRadius; i <= uRadius; ++i) {
        float weight = exp(-0.5 * float(i * i) / (uSigma * uSigma));
        sum += weight * texture(uImage, vUv + float(i) * uStep);
        total += weight;
    }
    fragColor = sum / total;
}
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
