/*
 * Compiles two shader bodies, links them and owns the resulting GL program. The name is stored in
 * _program only after a successful link, so a failure at any stage leaves it 0 with the reason in
 * _error. Uniform locations are cached by name and move together with the program they belong to.
 * Building, deleting and looking up need the context to be current.
 */
#include "render/GlProgram.h"

#include <utility>
#include <vector>

namespace quillrow {
namespace {

// GLSL wants the version line first, so the bodies must not bring their own. ES fragment shaders
// have no default precision for floats, hence the extra lines there.
std::string Header(GlDialect dialect) {
	if (dialect == GlDialect::Es3)
		return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
	return "#version 330 core\n";
}

GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
	const GLuint shader = glCreateShader(stage);
	const char* text = source.c_str();
	glShaderSource(shader, 1, &text, nullptr);
	glCompileShader(shader);
	GLint ok = 0;
	glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
	if (ok)
		return shader;
	GLint length = 0;
	glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
	// Holds at least one zero byte, so data() reads as an empty string when the driver has no log.
	std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
	glGetShaderInfoLog(shader, length, nullptr, log.data());
	error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
	glDeleteShader(shader);
	return 0;
}

}  // namespace

GlProgram::GlProgram(GlDialect dialect, std::string_view vertexBody, std::string_view fragmentBody) {
	const std::string header = Header(dialect);
	const GLuint vs = Compile(GL_VERTEX_SHADER, header + std::string(vertexBody), _error);
	if (!vs)
		return;
	const GLuint fs = Compile(GL_FRAGMENT_SHADER, header + std::string(fragmentBody), _error);
	if (!fs) {
		// Nothing owns the vertex shader yet, so this early exit has to free it.
		glDeleteShader(vs);
		return;
	}
	const GLuint program = glCreateProgram();
	glAttachShader(program, vs);
	glAttachShader(program, fs);
	glLinkProgram(program);
	// Attached shaders are only marked here and go away with the program, so deleting the program
	// is enough from now on, also after a failed link.
	glDeleteShader(vs);
	glDeleteShader(fs);
	GLint ok = 0;
	glGetProgramiv(program, GL_LINK_STATUS, &ok);
	if (!ok) {
		GLint length = 0;
		glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
		std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
		glGetProgramInfoLog(program, length, nullptr, log.data());
		_error = std::string("link: ") + log.data();
		glDeleteProgram(program);
		return;
	}
	_program = program;
}

GlProgram::GlProgram(GlProgram&& other) noexcept
	: _program(std::exchange(other._program, 0)), _error(std::move(other._error)), _uniforms(std::move(other._uniforms)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
	if (this != &other) {
		if (_program)
			glDeleteProgram(_program);
		_program = std::exchange(other._program, 0);
		_error = std::move(other._error);
		_uniforms = std::move(other._uniforms);
	}
	return *this;
}

GlProgram::~GlProgram() {
	if (_program)
		glDeleteProgram(_program);
}

GLint GlProgram::Uniform(const char* name) {
	const auto found = _uniforms.find(name);
	if (found != _uniforms.end())
		return found->second;
	const GLint location = _program ? glGetUniformLocation(_program, name) : -1;
	// A missing name is cached as -1 too, so GL is asked only once for each name.
	_uniforms.emplace(name, location);
	return location;
}

}  // namespace quillrow
