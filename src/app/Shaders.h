#pragma once

#include <string>

#include <epoxy/gl.h>

namespace citadel {

// The renderer's GLSL programs. The sources keep to what GLSL ES 3.00 also accepts, so that only the version line
// differs on a phone.
class Shaders {
public:
    static const char* const kWorldVertex;
    static const char* const kWorldFragment;
    static const char* const kInterfaceVertex;
    static const char* const kInterfaceFragment;
    static const char* const kFullScreenVertex;
    static const char* const kBlurFragment;

    // The linked program, or 0 with `error` saying which stage failed and why.
    static GLuint Link(const char* vertexSource, const char* fragmentSource, std::string& error);

private:
    static GLuint Compile(GLenum stage, const char* source, std::string& error);
};

}  // namespace citadel
