/*
 * Turns a JSON description into a Mesh, checking it on the way. Member names are checked first,
 * then the vertex lists are read, then the triangles are checked against the vertex count. The
 * first failure drops the half-built mesh and returns null with a reason.
 */
#include "engine/render/MeshDescription.h"

#include <exception>

#include "engine/render/Mesh.h"
#include "engine/scene/JsonValues.h"

namespace engine {
namespace {

template <class T>
std::string ReadList(const nlohmann::json& doc, const char* member, std::vector<T>& out) {
  // An empty string means success, and an absent member counts as success with nothing read.
  const auto it = doc.find(member);
  if (it == doc.end()) return {};
  if (!it->is_array()) return std::string(member) + ": expected an array";
  try {
    // A bad item leaves the earlier ones in `out`; Build discards the mesh in that case.
    for (const nlohmann::json& item : *it) out.push_back(item.get<T>());
  } catch (const std::exception& e) {
    return std::string(member) + ": " + e.what();
  }
  return {};
}

}  // namespace

std::shared_ptr<Mesh> MeshDescription::Build(const nlohmann::json& doc, std::string& error) {
  if (!doc.is_object()) {
    error = "a mesh is an object, got " + json_values::Shown(doc);
    return nullptr;
  }
  for (const auto& [key, value] : doc.items()) {
    if (key != "vertices" && key != "triangles" && key != "uv" && key != "colors") {
      error = "unknown member \"" + key + "\" of a mesh";
      return nullptr;
    }
  }
  auto mesh = std::make_shared<Mesh>();
  // All three lists are read before the loop looks at a result; with several bad, the earliest in
  // this order is reported.
  for (std::string e : {ReadList(doc, "vertices", mesh->vertices),
                        ReadList(doc, "uv", mesh->uv), ReadList(doc, "colors", mesh->colors)}) {
    if (!e.empty()) {
      error = std::move(e);
      return nullptr;
    }
  }
  const auto triangles = doc.find("triangles");
  if (triangles != doc.end()) {
    if (!triangles->is_array() || triangles->size() % 3 != 0) {
      error = "triangles: expected an array of three vertex indices per triangle";
      return nullptr;
    }
    for (const nlohmann::json& index : *triangles) {
      // With 3 vertices, indices 0 to 2 pass, while 3, -1 and 1.0 are refused.
      if (!index.is_number_integer() || index.get<std::int64_t>() < 0 ||
          index.get<std::int64_t>() >= static_cast<std::int64_t>(mesh->vertices.size())) {
        error = "triangles: " + json_values::Shown(index) + " is no vertex index";
        return nullptr;
      }
      mesh->triangles.push_back(index.get<int>());
    }
  }
  const std::size_t n = mesh->vertices.size();
  // An empty list passes like an absent one.
  if ((!mesh->uv.empty() && mesh->uv.size() != n) ||
      (!mesh->colors.empty() && mesh->colors.size() != n)) {
    error = "uv and colors give one entry per vertex (" + std::to_string(n) + ")";
    return nullptr;
  }
  return mesh;
}

}  // namespace engine
