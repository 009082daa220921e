#pragma once
// FlatMeshCreator: builds a flat rectangular grid of equal quads in the plane of two axis
// vectors, centred on the local origin, with texture coordinates that repeat a texture every
// `_textureSize` units, one shared normal (`_yAxis` × `_xAxis`, not normalised) and white
// vertex colours. The grid covers at least `_meshSize`: the quad counts are rounded up, the
// first column and row sit on the -x and +y edges and the last ones may reach past +x and -y.
// Vertices run row by row from the top row, each row along +x; the texture is anchored at the
// bottom-left vertex.
//
// Quad sizes must be positive: a quad count that is not a whole number from 0 up (a zero,
// negative or not-a-number size), or a grid too large to index, gives an empty mesh, (0, 0)
// counts and a logged error.

#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector2i.h"
#include "platform/math/Vector3.h"
#include "platform/render/Mesh.h"

namespace VeskaEngine {

class FlatMeshCreator {
public:
    struct MeshParameters {
        /// Width (along the x axis) and height (along the y axis) to cover, in units.
        platform::Vector2 _meshSize{1.0f, 1.0f};
        /// Width and height of one quad.
        platform::Vector2 _quadSize{1.0f, 1.0f};
        /// Units covered by one repeat of the texture in each direction.
        platform::Vector2 _textureSize{1.0f, 1.0f};
        /// Direction of the columns (width).
        platform::Vector3 _xAxis{1.0f, 0.0f, 0.0f};
        /// Direction of the rows (height); rows run from +y down to -y.
        platform::Vector3 _yAxis{0.0f, 1.0f, 0.0f};
    };

    FlatMeshCreator() = default;

    /// A new mesh owned by the engine (the caller destroys it when done); `resOut` receives
    /// (quads across, quads down).
    static platform::Ref<platform::Mesh> CreateMesh(const MeshParameters& meshParams,
                                                    platform::Vector2i& resOut);
};

}  // namespace VeskaEngine
