/*
 * Uploads a model to GL buffers once and draws any number of copies from them. The constructor
 * records the vertex layout and index buffer in a vertex array; DrawInstanced binds that again and
 * points the per-copy attributes into the caller's instance buffer. A model without indices
 * creates no GL objects and draws nothing.
 */
#include "render/GpuMesh.h"

namespace quillrow {

GpuMesh::GpuMesh(const MeshData& data) {
	if (data.indices.empty())
		return;
	_vao = GlVertexArray::Make();
	_vertices = GlBuffer::Make();
	_indices = GlBuffer::Make();
	glBindVertexArray(_vao.Get());
	glBindBuffer(GL_ARRAY_BUFFER, _vertices.Get());
	glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
		data.vertices.data(), GL_STATIC_DRAW);
	// The bound vertex array remembers this binding, so drawing need not bind the indices again.
	glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices.Get());
	glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
		data.indices.data(), GL_STATIC_DRAW);
	const GLsizei stride = sizeof(MeshVertex);
	auto attribute = [&](GLuint location, GLint size, std::size_t offset) {
		glEnableVertexAttribArray(location);
		glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
	};
	attribute(0, 3, offsetof(MeshVertex, position));
	attribute(1, 3, offsetof(MeshVertex, normal));
	attribute(2, 2, offsetof(MeshVertex, uv));
	attribute(3, 4, offsetof(MeshVertex, color));
	// The per-copy attributes advance once per instance; where they point is set
	// at each draw.
	for (GLuint location = 4; location < 12; ++location) {
		glEnableVertexAttribArray(location);
		glVertexAttribDivisor(location, 1);
	}
	// Unbound so that a later index buffer binding elsewhere does not change this model's vertex
	// array.
	glBindVertexArray(0);
	_indexCount = static_cast<GLsizei>(data.indices.size());
}

void GpuMesh::DrawInstanced(GLuint instances, std::size_t offset, GLsizei count) const {
	if (_indexCount == 0 || count <= 0)
		return;
	glBindVertexArray(_vao.Get());
	// Must come before the pointers below, as each one captures the array buffer bound at that
	// moment.
	glBindBuffer(GL_ARRAY_BUFFER, instances);
	const GLsizei stride = sizeof(MeshInstance);
	auto attribute = [&](GLuint location, std::size_t field) {
		glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset + field));
	};
	// A matrix takes four locations, one a column: column 2 goes to location 6 and starts 32 bytes
	// into model.
	for (GLuint column = 0; column < 4; ++column)
		attribute(4 + column, offsetof(MeshInstance, model) + column * sizeof(glm::vec4));
	attribute(8, offsetof(MeshInstance, tint));
	attribute(9, offsetof(MeshInstance, normal0));
	attribute(10, offsetof(MeshInstance, normal1));
	attribute(11, offsetof(MeshInstance, normal2));
	glDrawElementsInstanced(GL_TRIANGLES, _indexCount, GL_UNSIGNED_INT, nullptr, count);
}

}  // namespace quillrow
