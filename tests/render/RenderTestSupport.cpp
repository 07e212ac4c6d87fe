/*
 * Makes models, options and requests for the renderer tests, and computes the pictures they should
 * give. Expected draws a handful of given lines, while ReferencePicture works from a whole
 * request: it looks up the mode, places a frame for each picture, projects the list's points and
 * joins them. Both end in ReferenceLine, which sets its pixels through Plot.
 */
#include "RenderTestSupport.h"

#include <string>

#include "render/Projection.h"

namespace kelmo::test {

TModelPoint Marker() { return TModelPoint{kPenUp, kPenUp, kPenUp}; }

// Inverts the flat projection: At(3, 4) is the point (0, 37, 22), which lands on 40 - 37 = 3 and
// 26 - 22 = 4.
TModelPoint At(int px, int py) {
  // sx = cx - y, sy = cy - z with the centre at (40, 26).
  return TModelPoint{0, 40.0 - px, 26.0 - py};
}

TObjectDataList ModelOf(std::initializer_list<TModelPoint> points) {
  TObjectDataList list;
  for (const TModelPoint& p : points) list.Add(p);
  return list;
}

DisplayOptions Flat() {
  DisplayOptions o;
  o.dimIndex = 0;
  // ReferencePicture takes 1 as the parallel projection and any other value as the vanishing
  // point.
  o.perspIndex = 1;
  return o;
}

DisplayOptions Prism(bool reversed) {
  DisplayOptions o;
  o.dimIndex = 1;
  o.brilleIndex = 0;
  o.perspIndex = 1;
  o.reversePr = reversed;
  return o;
}

DisplayOptions Anaglyph(int brilleIndex, bool reversed) {
  DisplayOptions o;
  o.dimIndex = 1;
  o.brilleIndex = brilleIndex;
  o.perspIndex = 1;
  // Only the flag of the chosen colour pair is set, so reversed has no effect with brilleIndex -1.
  o.reverseRG = brilleIndex == 1 && reversed;
  o.reverseRB = brilleIndex == 2 && reversed;
  return o;
}

std::vector<ModeCase> EveryDisplayMode() {
  return {{"flat", Flat()},
          {"prism", Prism()},
          {"prism reversed", Prism(true)},
          {"red-green", Anaglyph(1)},
          {"red-green reversed", Anaglyph(1, true)},
          {"red-blue", Anaglyph(2)},
          {"red-blue reversed", Anaglyph(2, true)},
          {"no glasses chosen", Anaglyph(-1)}};
}

std::vector<ModeCase> EveryStereoFormat() {
  // ModeCase keeps a bare pointer to its name, so the strings must outlive the call. The list is
  // complete before any pointer is taken, since growing it could move the strings.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const DisplayModeRow& row : kDisplayModes)
      if (isStereoFormat(row)) {
        out.emplace_back(row.name);
        out.push_back(std::string(row.name) + " reversed");
      }
    return out;
  }();
  std::vector<ModeCase> modes;
  std::size_t at = 0;
  for (const DisplayModeRow& row : kDisplayModes) {
    if (!isStereoFormat(row)) continue;
    // The same order as the names, plain and then reversed, because names[at++] pairs them by
    // position alone.
    for (const bool reversed : {false, true}) {
      DisplayOptions o = Anaglyph(1);
      o.stereoFormat = row.id;
      o.reverseEyes = reversed;
      modes.push_back({names[at++].c_str(), o});
    }
  }
  return modes;
}

RenderRequest Request(const TObjectDataList& model, const DisplayOptions& options, double zoom) {
  RenderRequest r;
  // Stores the address, not a copy: the model must live as long as the request is used.
  r.model = &model;
  r.options = options;
  r.pose.Zoom = zoom;
  r.screenWidth = 640;
  r.screenHeight = 480;
  return r;
}

QImage Surface(QRgb fill) {
  QImage image(kSurfaceWidth, kSurfaceHeight, QImage::Format_RGB32);
  image.fill(fill);
  return image;
}

void Draw(QImage& image, const Segment& s) {
  ReferenceLine(image, s.x0, s.y0, s.x1, s.y1, s.colour, s.merge);
}

QImage Expected(QRgb background, std::initializer_list<Segment> segments) {
  QImage image = Surface(background);
  for (const Segment& s : segments) Draw(image, s);
  return image;
}

// The comparison includes alpha, which an RGB32 image reports as 0xff, so the colour must be
// opaque to match.
std::set<std::pair<int, int>> PixelsOf(const QImage& image, QRgb colour) {
  std::set<std::pair<int, int>> out;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == colour) out.insert({x, y});
  return out;
}

namespace {

void Plot(QImage& image, std::int64_t x, std::int64_t y, QRgb pen, bool merge) {
  // Checked in 64 bits before the narrowing to int, so far-off coordinates can't wrap round into
  // the image.
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return;
  auto* row = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
  // ORing red 0xffff0000 with green 0xff00ff00 gives yellow 0xffffff00 where the two pictures
  // cross.
  row[x] = merge ? (row[x] | pen) : pen;
}

// One row of the display modes' table.
struct ReferenceMode {
  int pictures = 1;  // N
  int stacked = 1;   // q
  QRgb background = kWhite;
  QRgb pen1 = kBlack, pen2 = kBlack;
  bool merge = false;  // picture 2 ORed onto picture 1
};

ReferenceMode ReferenceModeOf(const DisplayOptions& o) {
  // Flat display comes first, whatever brilleIndex holds. The stereoFormat field is not consulted
  // here.
  if (o.dimIndex == 0) return {1, 1, kWhite, kBlack, kBlack, false};
  switch (o.brilleIndex) {
    case 0:
      return {2, 2, kWhite, kBlack, kBlack, false};
    case 1:
      return o.reverseRG ? ReferenceMode{2, 1, kBlack, kGreen, kRed, true}
                         : ReferenceMode{2, 1, kBlack, kRed, kGreen, true};
    case 2:
      return o.reverseRB ? ReferenceMode{2, 1, kBlack, kBlue, kRed, true}
                         : ReferenceMode{2, 1, kBlack, kRed, kBlue, true};
    default:  // no glasses chosen: overlaid on black, pens of the background's colour
      return {2, 1, kBlack, kBlack, kBlack, true};
  }
}

// The picture frame: P, the height of the largest area of the display's
// shape that fits the full width and 1/q of the height; S = Zoom x P / 26000;
// centred across, and for q = 2 picture 1 in the lower half (upper when
// prisms are reversed).
PictureFrameValues ReferenceFrame(int w, int h, int sw, int sh, int q, int picture, bool reversed,
                                  double zoom) {
  const double W = w, H = h;
  // H / W < SH * q / SW, on whole numbers.
  const bool tall = static_cast<long long>(h) * sw < static_cast<long long>(sh) * q * w;
  // A 240 x 240 surface on a 640 x 480 display is limited by its width: P = 240 * 480 / 640 = 180.
  const double P = tall ? H / q : W * sh / sw;
  PictureFrameValues frame;
  frame.S = zoom * P / 26000.0;
  frame.cx = W * 0.5;
  if (q == 1) {
    frame.cy = H * 0.5;
  } else {
    // For H = 52, picture 1 is centred at 39 and picture 2 at 13; reversed, they change places.
    frame.cy = reversed ? H * (0.5 * picture - 0.25) : H * (1.25 - 0.5 * picture);
  }
  return frame;
}

}  // namespace

void ReferenceLine(QImage& image, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                   QRgb pen, bool merge) {
  const std::int64_t dx = x1 > x0 ? x1 - x0 : x0 - x1;
  const std::int64_t dy = y1 > y0 ? y1 - y0 : y0 - y1;
  const std::int64_t stepX = x1 >= x0 ? 1 : -1;
  const std::int64_t stepY = y1 >= y0 ? 1 : -1;
  const bool xMajor = dx >= dy;
  const std::int64_t major = xMajor ? dx : dy;
  const std::int64_t minor = xMajor ? dy : dx;
  std::int64_t x = x0;
  std::int64_t y = y0;
  std::int64_t error = 0;
  // Stops before the end pixel, so a line of no length draws nothing.
  for (std::int64_t i = 0; i < major; ++i) {
    Plot(image, x, y, pen, merge);
    if (xMajor) {
      x += stepX;
    } else {
      y += stepY;
    }
    error += 2 * minor;
    // The error counts in units of 1 / (2 * major) pixel, so major is half a pixel. From (0, 0) to
    // (4, 2) the pixels are (0, 0), (1, 1), (2, 1) and (3, 2). An exact half steps at once, so
    // swapping the ends can change the pixels.
    if (error >= major) {
      error -= 2 * major;
      if (xMajor) {
        y += stepY;
      } else {
        x += stepX;
      }
    }
  }
}

QImage ReferencePicture(const RenderRequest& request, int width, int height) {
  const ReferenceMode mode = ReferenceModeOf(request.options);
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(mode.background);
  const TObjectDataList& list = *request.model;
  const std::size_t count = list.Count();
  const ProjectionMode projection =
      request.options.perspIndex == 1 ? ProjectionMode::Parallel : ProjectionMode::VanishingPoint;
  // Without a leading marker the first line starts at (0, 0), and that of picture 2 where picture
  // 1 ended.
  std::int64_t penX = 0;
  std::int64_t penY = 0;  // not reset between the pictures
  for (int i = 1; i <= mode.pictures; ++i) {
    const Pose& pose = request.pose;
    // The two pictures are turned 1.5 degrees to either side of the pose's yaw.
    const double yaw = mode.pictures == 2 ? pose.Yaw + (i - 1.5) * 3 : pose.Yaw;
    const ViewMatrixEntries matrix = ViewMatrix(yaw, pose.Pitch, pose.Roll);
    const PictureFrameValues frame = ReferenceFrame(width, height, request.screenWidth, request.screenHeight,
                                                    mode.stacked, i, request.options.reversePr, pose.Zoom);
    const QRgb pen = i == 1 ? mode.pen1 : mode.pen2;
    const bool merge = i == 2 && mode.merge;
    std::size_t k = 0;
    // A list of fewer than two entries leaves just the background.
    while (count >= 2) {
      std::size_t entry = k++;
      bool move = false;
      const TModelPoint& taken = list[entry];
      if (taken.X == 99999 && taken.Y == 99999 && taken.Z == 99999) {
        // The entry after a marker is taken as a point without a look at its value, even if it is
        // another marker. The index stays in range because k is at most count - 2 at the top of
        // the loop.
        entry = k++;
        move = true;
      }
      const ProjectedPoint p = ProjectPoint(matrix, pose.X, pose.Y, pose.Z, projection, frame, list[entry]);
      if (!move) ReferenceLine(image, penX, penY, p.px, p.py, pen, merge);
      penX = p.px;
      penY = p.py;
      // The last entry is reached only straight after a marker, and then moves the pen without
      // drawing.
      if (k >= count - 1) break;
    }
  }
  return image;
}

}  // namespace kelmo::test
