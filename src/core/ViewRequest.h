#pragma once
// Everything one picture depends on except the model: the window builds one
// per picture from its controls (PictureController::viewRequest), and any other
// producer of pictures (saving, exporting, a command-line render) fills one
// itself and hands it to renderView() in render/ViewRender.h:
//
//   ViewRequest view;
//   view.pose = incrementPose(angles, increments, frame);  // animation/PoseSequence.h
//   view.options.dimIndex = 0;                              // flat picture
//   view.picture = {640, 480};
//   view.screen = {1024, 768};
//   QImage image(view.picture.width, view.picture.height, QImage::Format_RGB32);
//   QString error;
//   renderView(image, view, model, &error);
#include "core/DisplayOptions.h"
#include "core/PictureSize.h"
#include "core/Pose.h"

namespace kelmo {

struct ViewRequest {
  Pose pose;  // position, angles and zoom factor
  DisplayOptions options;
  bool postScript = false;  // also write the lines as a PostScript page
  PictureSize picture;      // the drawing surface
  PictureSize screen;       // the display: the picture's scale follows its size, not the surface's

  bool operator==(const ViewRequest&) const = default;
};

}  // namespace kelmo
