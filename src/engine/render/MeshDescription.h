#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class Mesh;

// A mesh as a template field describes it:
//   {"vertices": [[x, y, z], ...], "triangles": [0, 1, 2, ...],
//    "uv": [[u, v], ...], "colors": [[r, g, b, a], ...]}
// "uv" and "colors" may be left out, else they give one entry per vertex; "triangles" holds
// three vertex indices per triangle.
class MeshDescription {
 public:
  // The mesh; null with the reason in `error` for anything not of that form.
  static std::shared_ptr<Mesh> Build(const nlohmann::json& doc, std::string& error);
};

}  // namespace engine
