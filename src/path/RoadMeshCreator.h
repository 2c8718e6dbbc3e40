#pragma once
// Builds the generated road: a flat band along the whole road path, with its top in the
// road material and its underside and sides in the underside material. It rebuilds only
// when asked, never on its own when the path changes.
#include <memory>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Ref.h"
#include "path/RoadPath.h"

namespace path {

class RoadMeshCreator : public engine::Component {
public:
    static constexpr const char* kHolderName = "Road Mesh Holder";

    /// The path to build along; set by whoever owns the level's road before building.
    engine::Ref<RoadPath> roadPath;
    /// Half the road's width: the band reaches this far to either side of the path.
    float roadWidth = 0.4f;
    /// Depth of the band below the path.
    float thickness = 0.15f;
    /// How many times the road texture repeats from start to end.
    float textureTiling = 1.f;
    std::shared_ptr<engine::Material> roadMaterial;
    std::shared_ptr<engine::Material> undersideMaterial;

    /// Ensures the holder exists at the origin and fills its mesh along the whole path.
    /// Submesh 0 is the top (road material), submesh 1 the bottom and sides.
    void CreateRoadMesh();
    /// Empties the mesh so no generated road is visible.
    void ClearRoadMesh();

    engine::GameObject* meshHolder() const { return holder_.Get(); }
    const std::shared_ptr<engine::Mesh>& mesh() const { return mesh_; }

private:
    void EnsureHolder();

    engine::Ref<engine::GameObject> holder_;
    std::shared_ptr<engine::Mesh> mesh_ = std::make_shared<engine::Mesh>();
};

}  // namespace path
