#include "model/mesh/MeshFormats.h"

#include <algorithm>
#include <cctype>

namespace kelmo {

namespace {

const std::vector<MeshFormat>& table() {
  static const std::vector<MeshFormat> formats = {
      {"Wavefront OBJ", {"obj"}, {"model/obj"}},
      {"STL", {"stl"}, {"model/stl"}},
      {"Stanford PLY", {"ply"}, {"model/x-ply"}},
      {"Object File Format", {"off"}, {"model/x-off"}},
      {"glTF 2.0", {"gltf", "glb"}, {"model/gltf+json", "model/gltf-binary"}},
      {"3D Studio", {"3ds"}, {"image/x-3ds"}},
      {"Collada", {"dae"}, {"model/vnd.collada+xml"}},
  };
  return formats;
}

std::string lowerExtension(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  std::string ext(name.substr(dot + 1));
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

std::string patterns(const std::vector<std::string_view>& extensions, std::string_view separator) {
  std::string out;
  for (std::string_view e : extensions) {
    if (!out.empty()) out += separator;
    out += "*.";
    out += e;
  }
  return out;
}

}  // namespace

std::span<const MeshFormat> meshFormats() { return table(); }

bool isMeshFileName(std::string_view path) {
  const std::string ext = lowerExtension(path);
  if (ext.empty()) return false;
  return std::any_of(table().begin(), table().end(), [&](const MeshFormat& f) {
    return std::find(f.extensions.begin(), f.extensions.end(), ext) != f.extensions.end();
  });
}

std::string modelFileFilter(std::string_view allModels, std::string_view ownFormat) {
  std::vector<std::string_view> all{"dat"};
  for (const MeshFormat& f : table()) all.insert(all.end(), f.extensions.begin(), f.extensions.end());
  // Appended piece by piece: GCC 12's -Wrestrict misreads chains of
  // operator+ on temporaries here in optimised builds.
  std::string filter;
  const auto entry = [&filter](std::string_view caption, const std::string& shown,
                               const std::string& matched) {
    if (!filter.empty()) filter += '|';
    filter.append(caption).append(" (").append(shown).append(")|").append(matched);
  };
  entry(allModels, patterns(all, " "), patterns(all, ";"));
  entry(ownFormat, "*.dat", "*.dat");
  for (const MeshFormat& f : table())
    entry(f.caption, patterns(f.extensions, " "), patterns(f.extensions, ";"));
  return filter;
}

}  // namespace kelmo
