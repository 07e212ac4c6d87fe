#pragma once
// Every way of showing the model, one row each: the flat picture, the pairs
// chosen by the glasses type, and the stereo formats chosen on their own.
// The renderer, the vector and PostScript writers, the settings, the menus
// and the command line all read this table; a new format is one more row.
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "core/DisplayModeId.h"
#include "core/DisplayOptions.h"

namespace kelmo {

// Where the two eye pictures go. Pictures 1 and 2 are the left and the right
// eye; a reversed mode swaps their places (or pens).
enum class EyeLayout {
  Single,          // one picture on the whole surface
  Stacked,         // both centred in their half of the height, scaled for it; lines not clipped
  Overlaid,        // both on the whole surface, picture 2 ORed onto picture 1
  SideBySide,      // each a picture of its half's size, clipped to the half
  SideBySideHalf,  // each the whole surface's picture at half the horizontal scale, in its half
  TopBottom,       // as SideBySide, the halves one above the other
  TopBottomHalf,   // as SideBySideHalf, at half the vertical scale
  Rows,            // picture 1 on even rows, picture 2 on odd rows, both of the whole surface
  Columns,         // the same by columns
  Checkerboard,    // picture 1 where x + y is even
};

// The menu item whose check mark reverses a mode.
enum class ReverseBy { Nothing, Prisms, RedGreen, RedBlue, Eyes };

struct ModeCaptions {
  const char* english = nullptr;
  const char* german = nullptr;
  const char* spanish = nullptr;
};

struct DisplayModeRow {
  DisplayModeId id;
  std::string_view name;     // on the command line and in the settings file
  ModeCaptions formatItem;   // the item of the stereo format menu; none for the glasses-type modes
  std::uint32_t background;  // 0xRRGGBB
  std::uint32_t pen1, pen2;  // pictures 1 and 2 before any reversal
  EyeLayout layout;
  ReverseBy reverse;
  int glassesIndex;  // the glasses type that selects the mode, or kNotByGlasses
};

inline constexpr int kNotByGlasses = std::numeric_limits<int>::min();

inline constexpr std::uint32_t kWhiteRgb = 0xffffff, kBlackRgb = 0x000000;

// clang-format off
inline constexpr auto kDisplayModes = std::to_array<DisplayModeRow>({
    {DisplayModeId::Flat, "flat", {}, kWhiteRgb, kBlackRgb, kBlackRgb, EyeLayout::Single, ReverseBy::Nothing, kNotByGlasses},
    {DisplayModeId::Prism, "prism", {}, kWhiteRgb, kBlackRgb, kBlackRgb, EyeLayout::Stacked, ReverseBy::Prisms, 0},
    {DisplayModeId::RedGreen, "red-green", {}, kBlackRgb, 0xff0000, 0x00ff00, EyeLayout::Overlaid, ReverseBy::RedGreen, 1},
    {DisplayModeId::RedBlue, "red-blue", {}, kBlackRgb, 0xff0000, 0x0000ff, EyeLayout::Overlaid, ReverseBy::RedBlue, 2},
    {DisplayModeId::NoGlasses, "", {}, kBlackRgb, kBlackRgb, kBlackRgb, EyeLayout::Overlaid, ReverseBy::Nothing, -1},
    {DisplayModeId::RedCyan, "red-cyan", {"&Red-Cyan", "&Rot-Cyan", "&Rojo-cian"},
     kBlackRgb, 0xff0000, 0x00ffff, EyeLayout::Overlaid, ReverseBy::Eyes, kNotByGlasses},
    {DisplayModeId::GreenMagenta, "green-magenta", {"&Green-Magenta", "&Grün-Magenta", "&Verde-magenta"},
     kBlackRgb, 0x00ff00, 0xff00ff, EyeLayout::Overlaid, ReverseBy::Eyes, kNotByGlasses},
    {DisplayModeId::YellowBlue, "yellow-blue", {"&Yellow-Blue", "Ge&lb-Blau", "&Amarillo-azul"},
     kBlackRgb, 0xffff00, 0x0000ff, EyeLayout::Overlaid, ReverseBy::Eyes, kNotByGlasses},
    {DisplayModeId::SideBySide, "side-by-side", {"&Side by Side", "&Nebeneinander", "&Lado a lado"},
     kWhiteRgb, kBlackRgb, kBlackRgb, EyeLayout::SideBySide, ReverseBy::Eyes, kNotByGlasses},
    {DisplayModeId::SideBySideHalf, "side-by-side-half",
     {"Side by Side, &Half Width", "Nebeneinander, &halbe Breite", "Lado a lado, &media anchura"},
     kWhiteRgb, kBlackRgb, kBlackRgb, EyeLayout::SideBySideHalf, ReverseBy::Eyes, kNotByGlasses},
    {DisplayModeId::TopBottom, "top-bottom", {"&Top-Bottom", "Übereinan&der", "Arriba-a&bajo"},
     kWhiteRgb, kBlackRgb, kBlackRgb, EyeLayout::TopBottom, ReverseBy::Eyes, kNotByGlasses},
    {DisplayModeId::TopBottomHalf, "top-bottom-half",
     {"Top-Bottom, Ha&lf Height", "Übereinander, halbe H&öhe", "Arriba-abajo, media alt&ura"},
     kWhiteRgb, kBlackRgb, kBlackRgb, EyeLayout::TopBottomHalf, ReverseBy::Eyes, kNotByGlasses},
    {DisplayModeId::Rows, "rows", {"R&ows", "&Zeilen", "&Filas"},
     kWhiteRgb, kBlackRgb, kBlackRgb, EyeLayout::Rows, ReverseBy::Eyes, kNotByGlasses},
    {DisplayModeId::Columns, "columns", {"&Columns", "&Spalten", "&Columnas"},
     kWhiteRgb, kBlackRgb, kBlackRgb, EyeLayout::Columns, ReverseBy::Eyes, kNotByGlasses},
    {DisplayModeId::Checkerboard, "checkerboard", {"Chec&kerboard", "Scha&chbrett", "&Damero"},
     kWhiteRgb, kBlackRgb, kBlackRgb, EyeLayout::Checkerboard, ReverseBy::Eyes, kNotByGlasses},
});
// clang-format on

constexpr const DisplayModeRow& displayModeRow(DisplayModeId id) {
  for (const DisplayModeRow& row : kDisplayModes)
    if (row.id == id) return row;
  return kDisplayModes[0];
}

// The row with this command-line name; none for an unknown or empty name.
constexpr std::optional<DisplayModeId> displayModeNamed(std::string_view name) {
  if (name.empty()) return std::nullopt;
  for (const DisplayModeRow& row : kDisplayModes)
    if (row.name == name) return row.id;
  return std::nullopt;
}

// The names --mode takes, in table order (the mode of no glasses has none).
inline std::vector<std::string_view> displayModeNames() {
  std::vector<std::string_view> names;
  for (const DisplayModeRow& row : kDisplayModes)
    if (!row.name.empty()) names.push_back(row.name);
  return names;
}

// A stereo format of its own (an item of the format menu), not one the
// glasses type selects.
constexpr bool isStereoFormat(const DisplayModeRow& row) { return row.formatItem.english != nullptr; }

constexpr int pictureCount(EyeLayout layout) { return layout == EyeLayout::Single ? 1 : 2; }

// Whether a vector file can hold the mode: an interleaved picture has no
// lines of its own.
constexpr bool drawsAsVectors(EyeLayout layout) {
  return layout != EyeLayout::Rows && layout != EyeLayout::Columns && layout != EyeLayout::Checkerboard;
}

// The mode the options show: flat, a chosen stereo format, or the glasses type's.
constexpr const DisplayModeRow& displayModeOf(const DisplayOptions& options) {
  if (options.dimIndex == 0) return displayModeRow(DisplayModeId::Flat);
  if (options.stereoFormat) return displayModeRow(*options.stereoFormat);
  for (const DisplayModeRow& row : kDisplayModes)
    if (row.glassesIndex != kNotByGlasses && row.glassesIndex == options.brilleIndex) return row;
  return displayModeRow(DisplayModeId::NoGlasses);  // an index no control holds
}

constexpr bool isReversed(const DisplayModeRow& row, const DisplayOptions& options) {
  switch (row.reverse) {
    case ReverseBy::Prisms:
      return options.reversePr;
    case ReverseBy::RedGreen:
      return options.reverseRG;
    case ReverseBy::RedBlue:
      return options.reverseRB;
    case ReverseBy::Eyes:
      return options.reverseEyes;
    case ReverseBy::Nothing:
      break;
  }
  return false;
}

}  // namespace kelmo
