#pragma once
// A model living on the graphics card: its vertices, its triangles and the
// layout the shaders read them with (position, normal, picture coordinate,
// colour with paint weight at locations 0 to 3).

#include "render/GlObject.h"
#include "render/MeshBuilder.h"

namespace quillrow {

class GpuMesh {
public:
	GpuMesh() = default;
	explicit GpuMesh(const MeshData& data);

	void Draw() const;
	bool Empty() const { return _indexCount == 0; }

private:
	GlVertexArray _vao;
	GlBuffer _vertices;
	GlBuffer _indices;
	GLsizei _indexCount = 0;
};

}  // namespace quillrow
