#pragma once
// A linked pair of shaders with its uniform locations.
//
// The same shader bodies run on desktop OpenGL 3.3 and on OpenGL ES 3; only the
// first line differs, so the program is made from the bodies and the dialect the
// context turned out to speak.

#include <string>
#include <string_view>
#include <unordered_map>

#include <epoxy/gl.h>

namespace quillrow {

enum class GlDialect { Desktop33, Es3 };

class GlProgram {
public:
	GlProgram() = default;
	// Compiles and links; on failure Ok() is false and Error() says which stage broke and why.
	GlProgram(GlDialect dialect, std::string_view vertexBody, std::string_view fragmentBody);
	GlProgram(const GlProgram&) = delete;
	GlProgram& operator=(const GlProgram&) = delete;
	GlProgram(GlProgram&& other) noexcept;
	GlProgram& operator=(GlProgram&& other) noexcept;
	~GlProgram();

	bool Ok() const { return _program != 0; }
	const std::string& Error() const { return _error; }
	void Use() const { glUseProgram(_program); }
	// The location of a uniform, looked up once; -1 (ignored by GL) when absent.
	GLint Uniform(const char* name);

private:
	GLuint _program = 0;
	std::string _error;
	std::unordered_map<std::string, GLint> _uniforms;
};

}  // namespace quillrow
