#pragma once
// The animation table's columns: the row number, then the seven values of a
// key frame in the order the file and the pose rules use them.
#include <array>

namespace kelmo {

inline constexpr int kAnimationColumns = 8;
inline constexpr std::array<const char*, kAnimationColumns> kAnimationColumnTitles = {
    "No.", "x", "y", "z", "Roll", "Pitch", "Yaw", "Zoom"};

}  // namespace kelmo
