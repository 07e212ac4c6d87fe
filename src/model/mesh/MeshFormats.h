#pragma once
// The mesh formats the viewer reads, one row per format family: what the
// file dialog offers, which names are read as meshes rather than as our own
// model format, and the types the desktop entry lists.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo {

struct MeshFormat {
  std::string_view caption;                  // "Wavefront OBJ"
  std::vector<std::string_view> extensions;  // lower case, without the dot
  std::vector<std::string_view> mimeTypes;   // as the desktop knows them
};

std::span<const MeshFormat> meshFormats();

// True when the file name ends in one of the extensions, in any case.
bool isMeshFileName(std::string_view path);

// "Model files (*.dat *.obj ...)|*.dat;*.obj;...|Kelmo model (*.dat)|*.dat|
// Wavefront OBJ (*.obj)|*.obj|..." in the host's pipe-separated filter style,
// our own format first. The two captions of our own come in from the caller
// in its language; the formats' names are the same in every language.
std::string modelFileFilter(std::string_view allModels, std::string_view ownFormat);

}  // namespace kelmo
