#pragma once
// An OpenGL object name that deletes itself: buffers, vertex arrays, textures,
// framebuffers and renderbuffers.
//
// GL names are plain integers that must be given back exactly once, with the
// context still current. Holding them in this move-only owner ties each name to
// the lifetime of the C++ object that uses it, so nothing leaks when a cache is
// cleared and nothing is deleted twice. Each kind supplies how to make and
// delete its names (the Traits).

#include <utility>

#include <epoxy/gl.h>

namespace quillrow {

template <class Traits>
class GlObject {
public:
	GlObject() = default;
	static GlObject Make() { return GlObject(Traits::Create()); }
	GlObject(const GlObject&) = delete;
	GlObject& operator=(const GlObject&) = delete;
	GlObject(GlObject&& other) noexcept : _name(std::exchange(other._name, 0)) {}
	GlObject& operator=(GlObject&& other) noexcept {
		if (this != &other) {
			Reset();
			_name = std::exchange(other._name, 0);
		}
		return *this;
	}
	~GlObject() { Reset(); }

	GLuint Get() const { return _name; }
	explicit operator bool() const { return _name != 0; }
	void Reset() {
		if (_name != 0)
			Traits::Destroy(_name);
		_name = 0;
	}

private:
	explicit GlObject(GLuint name) : _name(name) {}
	GLuint _name = 0;
};

struct GlBufferTraits {
	static GLuint Create() {
		GLuint n = 0;
		glGenBuffers(1, &n);
		return n;
	}
	static void Destroy(GLuint n) { glDeleteBuffers(1, &n); }
};

struct GlVertexArrayTraits {
	static GLuint Create() {
		GLuint n = 0;
		glGenVertexArrays(1, &n);
		return n;
	}
	static void Destroy(GLuint n) { glDeleteVertexArrays(1, &n); }
};

struct GlTextureTraits {
	static GLuint Create() {
		GLuint n = 0;
		glGenTextures(1, &n);
		return n;
	}
	static void Destroy(GLuint n) { glDeleteTextures(1, &n); }
};

struct GlFramebufferTraits {
	static GLuint Create() {
		GLuint n = 0;
		glGenFramebuffers(1, &n);
		return n;
	}
	static void Destroy(GLuint n) { glDeleteFramebuffers(1, &n); }
};

struct GlRenderbufferTraits {
	static GLuint Create() {
		GLuint n = 0;
		glGenRenderbuffers(1, &n);
		return n;
	}
	static void Destroy(GLuint n) { glDeleteRenderbuffers(1, &n); }
};

using GlBuffer = GlObject<GlBufferTraits>;
using GlFramebuffer = GlObject<GlFramebufferTraits>;
using GlRenderbuffer = GlObject<GlRenderbufferTraits>;
using GlVertexArray = GlObject<GlVertexArrayTraits>;
using GlTexture = GlObject<GlTextureTraits>;

}  // namespace quillrow
