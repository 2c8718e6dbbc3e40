#pragma once
// Procedural meshes of the level content, built once as engine data.
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>

#include "engine/Mesh.h"

namespace app::content {

/// Appends an axis-aligned box (centre, size) with flat normals and a vertex colour.
void AddBox(engine::Mesh& m, const glm::vec3& center, const glm::vec3& size, const glm::vec4& color);
/// Appends a four-sided pyramid standing on its base (centre of base, base size, height).
void AddPyramid(engine::Mesh& m, const glm::vec3& base, const glm::vec2& size, float height, const glm::vec4& color);
/// Appends a cylinder along the x axis (centre, radius, length).
void AddCylinderX(engine::Mesh& m, const glm::vec3& center, float radius, float length, const glm::vec4& color,
                  int sides = 16);

/// Every named mesh of the level content (road pieces, mountains, walls, gates, pickups).
const std::map<std::string, std::shared_ptr<engine::Mesh>>& LevelMeshes();
/// One mesh by name, or null.
std::shared_ptr<engine::Mesh> LevelMesh(const std::string& name);

}  // namespace app::content
