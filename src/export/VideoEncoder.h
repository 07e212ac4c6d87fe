#pragma once
// Video files through FFmpeg's libraries: H.264 in MP4, VP9 in WebM, or an
// animated GIF, one frame per picture at a fixed frame rate.
#include <memory>
#include <optional>

#include <QImage>
#include <QString>

namespace kelmo {

enum class VideoFormat { Mp4, WebM, Gif };

// By the file name's extension (.mp4, .webm, .gif, any letter case).
std::optional<VideoFormat> VideoFormatOf(const QString& path);

// The container ("mp4") when this FFmpeg has no encoder for `format`, else null.
const char* missingVideoEncoder(VideoFormat format);

// A picture in the encoder's own pixels, made on any thread.
class VideoFrame {
 public:
  struct Data;
  VideoFrame();
  explicit VideoFrame(std::unique_ptr<Data> data);
  VideoFrame(VideoFrame&&) noexcept;
  VideoFrame& operator=(VideoFrame&&) noexcept;
  ~VideoFrame();
  Data* data() const { return data_.get(); }

 private:
  std::unique_ptr<Data> data_;
};

class VideoEncoder {
 public:
  // Opens `path` for writing (the container follows `format`, not the name,
  // so the path may be a temporary one). MP4 and WebM need an even width
  // and height. On failure returns null and sets *error to the reason.
  static std::unique_ptr<VideoEncoder> open(const QString& path, VideoFormat format, int width, int height,
                                            int fps, QString* error);
  ~VideoEncoder();
  VideoEncoder(const VideoEncoder&) = delete;
  VideoEncoder& operator=(const VideoEncoder&) = delete;

  // `frame` must have the encoder's size; any 32-bit RGB format.
  bool addFrame(const QImage& frame, QString* error);
  // The colour conversion of addFrame on its own: safe to call from several
  // threads while another adds frames, so pictures drawn ahead are converted
  // ahead too. An empty frame tells a picture of the wrong size (or no memory).
  VideoFrame prepare(const QImage& frame) const;
  bool addFrame(VideoFrame frame, QString* error);
  // Flushes the encoder and writes the file's end; the file is complete
  // only after this returned true.
  bool finish(QString* error);

  struct State;

 private:
  explicit VideoEncoder(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace kelmo
