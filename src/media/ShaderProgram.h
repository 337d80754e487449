#pragma once
// A linked vertex and fragment shader pair. Shader bodies are written once in
// the GLSL subset shared by "300 es" and "330 core"; the context's header
// (version and precision) is put in front at run time.
#include <string>
#include <string_view>

#include "media/Gl.h"

namespace app::media {

/// The header of every shader on an OpenGL ES 3.0 context, WebGL 2 included.
inline constexpr const char* kEsShaderHeader =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n";
/// The header on a desktop 3.3 core context.
inline constexpr const char* kCoreShaderHeader = "#version 330 core\n";

class ShaderProgram {
 public:
  ShaderProgram() = default;
  // One owner per GL program.
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  /// Compiles and links; false with `error` holding the driver's message.
  bool build(const std::string& header, std::string_view vertex_body, std::string_view fragment_body,
             std::string& error);
  /// Makes it the program draws use.
  void use() const { gl().UseProgram(program_); }
  /// Location of a uniform (-1 when the driver optimised it away, which GL ignores on set).
  GLint uniform(const char* name) const { return gl().GetUniformLocation(program_, name); }
  /// The GL name; 0 before a successful build.
  GLuint id() const { return program_; }

 private:
  GLuint program_ = 0;
};

}  // namespace app::media
