#pragma once
// Finding the closed parts of a mesh's faces once, when the faces arrive,
// so that each picture can leave out the faces that can never be nearest.
#include "core/ModelFaces.h"

namespace kelmo {

// Fills faces.sides and faces.closedBounds. A part is the faces joined
// through shared edges; it is closed when every edge of it belongs to
// exactly two of its faces, run through in opposite directions, and it
// encloses a volume. Its outside is found from the sign of that volume, so
// meshes wound inside out are closed too. The first 126 closed parts have
// bounds of their own, the rest share one.
void findClosedParts(ModelFaces& faces);

}  // namespace kelmo
