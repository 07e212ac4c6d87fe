#pragma once
// The mesh formats the viewer reads: the common ones by a row of their own
// (what the file dialog offers first, and the types the desktop entry
// lists), and every other format the mesh library reads by the library's own
// list, asked at run time, so a newer library brings its formats along.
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

// Every format the mesh library reads that has no row above, named by the
// library's description of its reader, in the library's order.
std::span<const MeshFormat> libraryMeshFormats();

// What a file's name says it is, by its extension in any case.
enum class ModelKind {
  Own,      // our model format: .dat, or no extension at all
  Mesh,     // one of the mesh formats
  Unknown,  // an extension neither reads
};
ModelKind modelKindOf(std::string_view path);

// True when the file name ends in one of the mesh extensions, in any case.
bool isMeshFileName(std::string_view path);

// "Model files (*.dat *.obj ...)|*.dat;*.obj;...|Kelmo model (*.dat)|*.dat|
// Wavefront OBJ (*.obj)|*.obj|..." in the host's pipe-separated filter style,
// our own format first, then the rows, then the library's other formats. The two captions of our own come in
// from the caller in its language; the formats' names are the same in every language.
std::string modelFileFilter(std::string_view allModels, std::string_view ownFormat);

}  // namespace kelmo
