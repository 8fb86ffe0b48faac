#pragma once
// A model living on the graphics card: its vertices, its triangles and the
// layout the shaders read them with (position, normal, picture coordinate,
// colour with paint weight at locations 0 to 3).
//
// A model is drawn many times in one call: each copy reads its own placement,
// tint and normal turn from a shared instance buffer (MeshInstance, locations 4
// to 11), so a board of two hundred passengers costs a handful of draws rather
// than two hundred.

#include <cstddef>

#include <glm/glm.hpp>

#include "render/GlObject.h"
#include "render/MeshBuilder.h"

namespace quillrow {

// One copy of a model as the scene shader reads it.
struct MeshInstance {
	glm::mat4 model{1};
	glm::vec4 tint{1};
	// The columns of the normals' turn (the inverse transpose of the model's 3 x 3
	// part), padded to four floats each.
	glm::vec4 normal0{1, 0, 0, 0};
	glm::vec4 normal1{0, 1, 0, 0};
	glm::vec4 normal2{0, 0, 1, 0};
};

class GpuMesh {
public:
	GpuMesh() = default;
	explicit GpuMesh(const MeshData& data);

	// Draws `count` copies whose instances start at byte `offset` of `instances`
	// (an array buffer of MeshInstance). One draw call.
	void DrawInstanced(GLuint instances, std::size_t offset, GLsizei count) const;
	bool Empty() const { return _indexCount == 0; }
	int Triangles() const { return _indexCount / 3; }

private:
	GlVertexArray _vao;
	GlBuffer _vertices;
	GlBuffer _indices;
	GLsizei _indexCount = 0;
};

}  // namespace quillrow
