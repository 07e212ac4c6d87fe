#include "model/mesh/MeshFormats.h"

#include <algorithm>
#include <cctype>
#include <set>

#include <dlfcn.h>

#include <assimp/importerdesc.h>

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

// "Autodesk FBX Importer" -> "Autodesk FBX", "Blender 3D Importer (http://...)" -> "Blender 3D".
std::string captionOf(std::string name) {
  if (const std::size_t paren = name.find(" (http"); paren != std::string::npos) name.erase(paren);
  for (std::string_view tail : {" Importer", " Reader"}) {
    if (const std::size_t at = name.find(tail); at != std::string::npos) name.erase(at, tail.size());
  }
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

// Types for the library's formats: those the desktop's shared list knows,
// and a few of our own MIME package (packaging/kelmo-mime.xml) for common
// formats it lacks.
std::string_view mimeTypeOf(std::string_view extension) {
  static const std::pair<std::string_view, std::string_view> types[] = {
      {"3mf", "model/3mf"},     {"blend", "application/x-blender"},
      {"dxf", "image/vnd.dxf"}, {"lwo", "image/x-lwo"},
      {"lws", "image/x-lws"},   {"fbx", "model/x-fbx"},
      {"x", "model/x-directx"}, {"ac", "model/x-ac3d"},
      {"ase", "model/x-ase"},
  };
  for (const auto& [e, type] : types) {
    if (e == extension) return type;
  }
  return {};
}

struct LibraryFormats {
  std::vector<std::string> names;  // owns the text the rows point into
  std::vector<MeshFormat> rows;
};

const LibraryFormats& library() {
  static const LibraryFormats formats = [] {
    LibraryFormats out;
    std::set<std::string, std::less<>> known;
    for (const MeshFormat& f : table()) known.insert(f.extensions.begin(), f.extensions.end());
    known.insert("dat");  // ours, whatever reader might also claim it
    // The viewer does not link the mesh library (its reading runs in the
    // reader process, and binding it would slow every start); the list is
    // asked for through its C interface, opened only here. Without the
    // library the list holds the rows of table() alone.
    using Count = std::size_t (*)();
    using Describe = const aiImporterDesc* (*)(std::size_t);
    void* mesh = dlopen(KELMO_ASSIMP_SONAME, RTLD_NOW | RTLD_LOCAL);
    const auto count =
        mesh != nullptr ? reinterpret_cast<Count>(dlsym(mesh, "aiGetImportFormatCount")) : nullptr;
    const auto describe =
        mesh != nullptr ? reinterpret_cast<Describe>(dlsym(mesh, "aiGetImportFormatDescription")) : nullptr;
    const std::size_t readers = count != nullptr && describe != nullptr ? count() : 0;
    std::vector<std::pair<std::string, std::vector<std::string>>> found;
    for (std::size_t i = 0; i < readers; ++i) {
      const aiImporterDesc* desc = describe(i);
      if (desc == nullptr || desc->mFileExtensions == nullptr) continue;
      std::vector<std::string> extensions;
      std::string words = desc->mFileExtensions;
      std::transform(words.begin(), words.end(), words.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      std::size_t at = 0;
      while (at < words.size()) {
        const std::size_t end = std::min(words.find(' ', at), words.size());
        std::string e = words.substr(at, end - at);
        // "mesh.xml" is found by its last part, as every name is.
        if (const std::size_t dot = e.find_last_of('.'); dot != std::string::npos) e.erase(0, dot + 1);
        if (!e.empty() && known.insert(e).second) extensions.push_back(e);
        at = end + 1;
      }
      if (!extensions.empty())
        found.emplace_back(captionOf(desc->mName != nullptr ? desc->mName : ""), extensions);
    }
    // The text first, then views of it: the vectors no longer move.
    for (auto& [caption, extensions] : found) {
      out.names.push_back(caption);
      for (std::string& e : extensions) out.names.push_back(e);
    }
    std::size_t k = 0;
    for (const auto& [caption, extensions] : found) {
      MeshFormat row{out.names[k++], {}, {}};
      for (std::size_t e = 0; e < extensions.size(); ++e) {
        row.extensions.emplace_back(out.names[k++]);
        if (const std::string_view type = mimeTypeOf(row.extensions.back()); !type.empty())
          row.mimeTypes.push_back(type);
      }
      out.rows.push_back(std::move(row));
    }
    return out;
  }();
  return formats;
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

std::span<const MeshFormat> libraryMeshFormats() { return library().rows; }

ModelKind modelKindOf(std::string_view path) {
  const std::string ext = lowerExtension(path);
  if (ext.empty() || ext == "dat") return ModelKind::Own;
  const auto has = [&](const MeshFormat& f) {
    return std::find(f.extensions.begin(), f.extensions.end(), ext) != f.extensions.end();
  };
  if (std::any_of(table().begin(), table().end(), has)) return ModelKind::Mesh;
  if (std::any_of(library().rows.begin(), library().rows.end(), has)) return ModelKind::Mesh;
  return ModelKind::Unknown;
}

bool isMeshFileName(std::string_view path) { return modelKindOf(path) == ModelKind::Mesh; }

std::string modelFileFilter(std::string_view allModels, std::string_view ownFormat) {
  std::vector<std::string_view> all{"dat"};
  for (const MeshFormat& f : table()) all.insert(all.end(), f.extensions.begin(), f.extensions.end());
  for (const MeshFormat& f : library().rows) all.insert(all.end(), f.extensions.begin(), f.extensions.end());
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
  for (const MeshFormat& f : library().rows)
    entry(f.caption, patterns(f.extensions, " "), patterns(f.extensions, ";"));
  return filter;
}

}  // namespace kelmo
