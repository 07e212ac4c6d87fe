#pragma once

namespace kelmo {

// The rows of the display mode table (core/DisplayModes.h).
enum class DisplayModeId {
  Flat,
  Prism,
  RedGreen,
  RedBlue,
  NoGlasses,  // stereo with no glasses type chosen: overlaid in black on black
  RedCyan,
  GreenMagenta,
  YellowBlue,
  SideBySide,
  SideBySideHalf,
  TopBottom,
  TopBottomHalf,
  Rows,
  Columns,
  Checkerboard,
};

}  // namespace kelmo
