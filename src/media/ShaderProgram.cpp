/*
 * Compiles two shader stages and links them into one GL program, handing the driver's log back as
 * text on failure. build() puts the same header before both bodies, runs each through compile(),
 * and replaces program_ only once the link has succeeded, so a failed rebuild leaves the earlier
 * program usable. A GL context has to be current for build() and for the destructor of a built
 * program.
 */
#include "media/ShaderProgram.h"

#include <vector>

namespace app::media {

namespace {

GLuint compile(GLenum kind, const std::string& source, std::string& error) {
  const GLuint shader = gl().CreateShader(kind);
  const char* text = source.c_str();
  gl().ShaderSource(shader, 1, &text, nullptr);
  gl().CompileShader(shader);
  GLint ok = 0;
  gl().GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  GLint length = 0;
  gl().GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed char, so log.data() is a terminated string even when the reported length
  // is 0.
  std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1));
  gl().GetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
  gl().DeleteShader(shader);
  return 0;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (program_) gl().DeleteProgram(program_);
}

bool ShaderProgram::build(const std::string& header, std::string_view vertex_body,
                          std::string_view fragment_body, std::string& error) {
  const GLuint vs = compile(GL_VERTEX_SHADER, header + std::string(vertex_body), error);
  if (!vs) return false;
  const GLuint fs = compile(GL_FRAGMENT_SHADER, header + std::string(fragment_body), error);
  if (!fs) {
    gl().DeleteShader(vs);
    return false;
  }
  const GLuint program = gl().CreateProgram();
  gl().AttachShader(program, vs);
  gl().AttachShader(program, fs);
  gl().LinkProgram(program);
  // Attached shaders are only marked for deletion here; GL frees them when the program itself is
  // deleted.
  gl().DeleteShader(vs);
  gl().DeleteShader(fs);
  GLint ok = 0;
  gl().GetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    gl().GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1));
    gl().GetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = std::string("link: ") + log.data();
    gl().DeleteProgram(program);
    return false;
  }
  if (program_) gl().DeleteProgram(program_);
  program_ = program;
  return true;
}

}  // namespace app::media
