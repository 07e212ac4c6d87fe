/*
 * Encodes a sequence of equally sized pictures into a video file through FFmpeg libraries that are
 * loaded at run time. open builds the muxer, encoder and output file and writes the header. Each
 * picture is converted to the encoder's pixels by prepare, then numbered, sent and drained by
 * addFrame, and finish flushes the encoder and closes the file. The FFmpeg objects live in one
 * State, whose destructor releases them however far the work got.
 */
#include "export/VideoEncoder.h"

#include <cstring>
#include <mutex>
#include <string>

#include <QFile>
#include <QFileInfo>

#include "export/FfmpegLibraries.h"

namespace kelmo {

// Judged by the last suffix alone, so a temporary name like "clip.mp4.part" gives nullopt.
std::optional<VideoFormat> VideoFormatOf(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("mp4")) return VideoFormat::Mp4;
  if (suffix == QLatin1String("webm")) return VideoFormat::WebM;
  if (suffix == QLatin1String("gif")) return VideoFormat::Gif;
  return std::nullopt;
}

namespace {

// Only reached once loadFfmpeg() succeeded: every FFmpeg object below was
// made through it.
const FfmpegFunctions& Ff() { return *loadFfmpeg(); }

}  // namespace

// Owns everything made for one output file. Members may still be null when open fails halfway, and
// the destructor copes with that.
struct VideoEncoder::State {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVPacket* packet = nullptr;
  bool headerWritten = false;
  // Time stamp of the next frame, counted in frames because the encoder's time base is 1/fps.
  std::int64_t nextPts = 0;

  ~State() {
    Ff().av_packet_free(&packet);
    Ff().avcodec_free_context(&codec);
    if (format != nullptr) {
      // avformat_free_context does not close the output, so it is closed first. After a successful
      // finish pb is already null and this is skipped.
      if (format->pb != nullptr) Ff().avio_closep(&format->pb);
      Ff().avformat_free_context(format);
    }
  }
};

namespace {

constexpr int kScalerFlags = SWS_BILINEAR | SWS_ACCURATE_RND;

QString AvReason(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  Ff().av_strerror(code, text, sizeof text);
  return QString::fromLocal8Bit(text);
}

// Returns false so that callers can set the reason and leave in one statement; error may be null.
bool Fail(QString* error, const QString& reason) {
  if (error != nullptr) *error = reason;
  return false;
}

// Moves every packet the encoder has ready into the file.
bool Drain(VideoEncoder::State& s, QString* error) {
  for (;;) {
    const int got = Ff().avcodec_receive_packet(s.codec, s.packet);
    // EAGAIN means the encoder wants more input, and EOF that a flush has delivered its last
    // packet. Both are the normal end of this loop.
    if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
    if (got < 0) return Fail(error, QStringLiteral("the encoder failed (%1)").arg(AvReason(got)));
    // The muxer may replace the stream's time base when it writes the header, so stamps are
    // converted. At 25 fps, frame 10 becomes 5120 in a stream of 1/12800 second units.
    Ff().av_packet_rescale_ts(s.packet, s.codec->time_base, s.stream->time_base);
    s.packet->stream_index = s.stream->index;
    // The muxer takes over the packet's data and leaves the packet blank, so the same one serves
    // the next round without an unref.
    const int wrote = Ff().av_interleaved_write_frame(s.format, s.packet);
    if (wrote < 0) return Fail(error, AvReason(wrote));
  }
}

// The encoder is null when the loaded FFmpeg was built without it, which callers must test.
struct Codec {
  const char* container;
  const AVCodec* encoder;
  AVPixelFormat pixels;
};

// Needs no FFmpeg, so the container can be named even when the libraries did not load.
const char* ContainerOf(VideoFormat format) {
  switch (format) {
    case VideoFormat::Mp4:
      return "mp4";
    case VideoFormat::WebM:
      return "webm";
    case VideoFormat::Gif:
      break;
  }
  return "gif";
}

// Looks the encoder up through Ff(), so loadFfmpeg() must have succeeded before this is called.
Codec CodecFor(VideoFormat format) {
  switch (format) {
    case VideoFormat::Mp4:
      return {"mp4", Ff().avcodec_find_encoder_by_name("libx264"), AV_PIX_FMT_YUV420P};
    case VideoFormat::WebM:
      return {"webm", Ff().avcodec_find_encoder_by_name("libvpx-vp9"), AV_PIX_FMT_YUV420P};
    case VideoFormat::Gif:
      break;
  }
  return {"gif", Ff().avcodec_find_encoder(AV_CODEC_ID_GIF), AV_PIX_FMT_PAL8};
}

// The renderer draws with full or no intensity per channel, so the eight
// colours of the top bit of each channel show every picture exactly.
void SetEightColourPalette(AVFrame* frame) {
  // In the PAL8 format data[0] holds one index per pixel, and data[1] holds 256 colours of 32
  // bits.
  auto* palette = reinterpret_cast<std::uint32_t*>(frame->data[1]);
  for (int i = 0; i < 256; ++i) {
    // Bit 2 is red, bit 1 green and bit 0 blue, the same layout as in ToEightColours: index 6 is
    // yellow, 0xffffff00. Indices from 8 up are never produced and are set to opaque black.
    const std::uint32_t r = (i & 4) ? 0xff : 0, g = (i & 2) ? 0xff : 0, b = (i & 1) ? 0xff : 0;
    palette[i] = i < 8 ? (0xffu << 24) | (r << 16) | (g << 8) | b : 0xff000000u;
  }
}

void ToEightColours(const QImage& image, AVFrame* frame) {
  for (int y = 0; y < image.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    // Rows are located by linesize, which can be larger than the width because of alignment.
    std::uint8_t* out = frame->data[0] + static_cast<std::ptrdiff_t>(y) * frame->linesize[0];
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = in[x];
      // A channel counts as on from 128 upwards: pure red gives 4, and white gives 7.
      out[x] = static_cast<std::uint8_t>(((qRed(c) >> 7) << 2) | ((qGreen(c) >> 7) << 1) | (qBlue(c) >> 7));
    }
  }
}

}  // namespace

// Also names the container when the libraries cannot be loaded at all. That test has to come
// first, as CodecFor uses them.
const char* missingVideoEncoder(VideoFormat format) {
  if (loadFfmpeg() == nullptr) return ContainerOf(format);
  const Codec codec = CodecFor(format);
  return codec.encoder == nullptr ? codec.container : nullptr;
}

VideoEncoder::VideoEncoder(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Defined here because the header only declares State, and unique_ptr needs the full type to
// delete it.
VideoEncoder::~VideoEncoder() = default;

std::unique_ptr<VideoEncoder> VideoEncoder::open(const QString& path, VideoFormat format, int width,
                                                 int height, int fps, QString* error) {
  // Returns null for every failure. Whatever was created by then is released as s goes out of
  // scope.
  auto fail = [&](const QString& reason) {
    Fail(error, reason);
    return std::unique_ptr<VideoEncoder>();
  };
  if (width < 2 || height < 2 || fps < 1) return fail(QStringLiteral("the size or frame rate is too small"));
  std::string reason;
  if (loadFfmpeg(&reason) == nullptr)
    return fail(
        QStringLiteral("FFmpeg's libraries cannot be loaded (%1)").arg(QString::fromLocal8Bit(reason)));
  const Codec codec = CodecFor(format);
  // 4:2:0 video stores one colour sample for each 2 by 2 block, so odd sizes do not fit. GIF keeps
  // one index per pixel and takes odd sizes.
  if (codec.pixels == AV_PIX_FMT_YUV420P && (width % 2 != 0 || height % 2 != 0))
    return fail(QStringLiteral("MP4 and WebM videos need an even width and height"));
  if (codec.encoder == nullptr)
    return fail(QStringLiteral("this FFmpeg has no %1 encoder").arg(QString::fromLatin1(codec.container)));

  // The libraries' own chatter would break the one-line messages; every
  // failure comes back here as a code and is reported by the caller.
  static std::once_flag quiet;
  std::call_once(quiet, [] { Ff().av_log_set_level(AV_LOG_QUIET); });

  auto s = std::make_unique<State>();
  int rc = Ff().avformat_alloc_output_context2(&s->format, nullptr, codec.container, nullptr);
  if (rc < 0 || s->format == nullptr) return fail(AvReason(rc));
  s->codec = Ff().avcodec_alloc_context3(codec.encoder);
  s->stream = Ff().avformat_new_stream(s->format, nullptr);
  s->packet = Ff().av_packet_alloc();
  if (s->codec == nullptr || s->stream == nullptr || s->packet == nullptr)
    return fail(QStringLiteral("out of memory"));

  AVCodecContext* c = s->codec;
  c->width = width;
  c->height = height;
  // One tick is one frame, which lets addFrame simply count upwards.
  c->time_base = AVRational{1, fps};
  c->framerate = AVRational{fps, 1};
  c->pix_fmt = codec.pixels;
  // Puts key frames at most two seconds apart, 60 frames at 30 fps, so that seeking stays quick.
  c->gop_size = 2 * fps;
  c->thread_count = 0;  // as many as the encoder finds useful
  // Containers such as MP4 keep the codec's headers in the file header instead of in the stream.
  // The encoder must know this before it is opened.
  if (s->format->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  // Thin one-pixel lines need a high quality setting to stay visible.
  if (format == VideoFormat::Mp4) {
    Ff().av_opt_set(c->priv_data, "preset", "veryfast", 0);
    Ff().av_opt_set(c->priv_data, "crf", "18", 0);
  } else if (format == VideoFormat::WebM) {
    Ff().av_opt_set(c->priv_data, "deadline", "realtime", 0);
    Ff().av_opt_set(c->priv_data, "cpu-used", "8", 0);
    Ff().av_opt_set(c->priv_data, "row-mt", "1", 0);
    Ff().av_opt_set(c->priv_data, "crf", "24", 0);
    // With libvpx-vp9 a bit rate of zero makes crf a constant quality setting and not just a limit
    // under a target rate.
    c->bit_rate = 0;
  }
  rc = Ff().avcodec_open2(c, codec.encoder, nullptr);
  if (rc < 0) return fail(QStringLiteral("the encoder cannot start (%1)").arg(AvReason(rc)));
  // Has to follow avcodec_open2, which fills in the codec headers that are copied here for the
  // muxer.
  rc = Ff().avcodec_parameters_from_context(s->stream->codecpar, c);
  if (rc < 0) return fail(AvReason(rc));
  // Only a request to the muxer, which may choose another unit; Drain therefore reads the stream's
  // value each time.
  s->stream->time_base = c->time_base;
  s->stream->avg_frame_rate = c->framerate;

  if (codec.pixels == AV_PIX_FMT_YUV420P) {
    // Checked once here, so that a frame's conversion fails only for memory.
    SwsContext* probe = Ff().sws_getContext(width, height, AV_PIX_FMT_RGB32, width, height,
                                            AV_PIX_FMT_YUV420P, kScalerFlags, nullptr, nullptr, nullptr);
    if (probe == nullptr) return fail(QStringLiteral("no colour conversion to YUV"));
    Ff().sws_freeContext(probe);
  }

  const QByteArray file = QFile::encodeName(path);
  // The file is opened only after the encoder has started and the conversion was tested, so those
  // failures leave the path untouched.
  rc = Ff().avio_open(&s->format->pb, file.constData(), AVIO_FLAG_WRITE);
  if (rc < 0) return fail(AvReason(rc));
  rc = Ff().avformat_write_header(s->format, nullptr);
  if (rc < 0) return fail(AvReason(rc));
  s->headerWritten = true;
  return std::unique_ptr<VideoEncoder>(new VideoEncoder(std::move(s)));
}

// Owns one AVFrame, so an early return from prepare frees a half-built frame too.
struct VideoFrame::Data {
  AVFrame* frame = nullptr;
  ~Data() { Ff().av_frame_free(&frame); }
};

VideoFrame::VideoFrame() = default;
VideoFrame::VideoFrame(std::unique_ptr<Data> data) : data_(std::move(data)) {}
VideoFrame::VideoFrame(VideoFrame&&) noexcept = default;
VideoFrame& VideoFrame::operator=(VideoFrame&&) noexcept = default;
VideoFrame::~VideoFrame() = default;

// Reads only the size and pixel format fixed by open and changes nothing in State, which is what
// allows parallel calls.
VideoFrame VideoEncoder::prepare(const QImage& image) const {
  const State& s = *state_;
  if (image.width() != s.codec->width || image.height() != s.codec->height || image.depth() != 32) return {};
  auto data = std::make_unique<VideoFrame::Data>();
  data->frame = Ff().av_frame_alloc();
  if (data->frame == nullptr) return {};
  AVFrame* frame = data->frame;
  // Format and size must be set before av_frame_get_buffer, which works out the planes from them.
  frame->format = s.codec->pix_fmt;
  frame->width = s.codec->width;
  frame->height = s.codec->height;
  if (Ff().av_frame_get_buffer(frame, 0) < 0) return {};
  if (s.codec->pix_fmt == AV_PIX_FMT_YUV420P) {
    // A conversion of its own for each thread: one is not to be shared.
    thread_local struct Scaler {
      SwsContext* context = nullptr;
      ~Scaler() { Ff().sws_freeContext(context); }
    } scaler;
    // Returns the same context while the sizes are unchanged, otherwise frees it and makes a new
    // one. The result must replace the stored pointer, as the old one may be gone.
    scaler.context =
        Ff().sws_getCachedContext(scaler.context, frame->width, frame->height, AV_PIX_FMT_RGB32, frame->width,
                                  frame->height, AV_PIX_FMT_YUV420P, kScalerFlags, nullptr, nullptr, nullptr);
    if (scaler.context == nullptr) return {};
    const std::uint8_t* planes[1] = {image.constBits()};
    const int strides[1] = {static_cast<int>(image.bytesPerLine())};
    Ff().sws_scale(scaler.context, planes, strides, 0, image.height(), frame->data, frame->linesize);
  } else {
    ToEightColours(image, frame);
    SetEightColourPalette(frame);
  }
  return VideoFrame(std::move(data));
}

bool VideoEncoder::addFrame(const QImage& image, QString* error) {
  const State& s = *state_;
  // prepare would reject the same pictures, but its empty frame does not say why. Testing here
  // keeps a wrong size apart from lack of memory.
  if (image.width() != s.codec->width || image.height() != s.codec->height || image.depth() != 32)
    return Fail(error, QStringLiteral("a frame has the wrong size"));
  return addFrame(prepare(image), error);
}

bool VideoEncoder::addFrame(VideoFrame prepared, QString* error) {
  State& s = *state_;
  if (prepared.data() == nullptr) return Fail(error, QStringLiteral("out of memory"));
  AVFrame* frame = prepared.data()->frame;
  frame->pts = s.nextPts++;
  // The encoder keeps its own reference to the data, so prepared may be freed on return. Draining
  // after every frame leaves it ready for the next one.
  const int rc = Ff().avcodec_send_frame(s.codec, frame);
  if (rc < 0) return Fail(error, QStringLiteral("the encoder failed (%1)").arg(AvReason(rc)));
  return Drain(s, error);
}

// Call once, after the last frame: success closes the output and leaves pb null.
bool VideoEncoder::finish(QString* error) {
  State& s = *state_;
  // A null frame tells the encoder that no more input comes, so it releases the frames it held
  // back. EOF only says the flush had already begun.
  const int rc = Ff().avcodec_send_frame(s.codec, nullptr);
  if (rc < 0 && rc != AVERROR_EOF) return Fail(error, AvReason(rc));
  if (!Drain(s, error)) return false;
  const int trailer = Ff().av_write_trailer(s.format);
  if (trailer < 0) return Fail(error, AvReason(trailer));
  Ff().avio_flush(s.format->pb);
  // Output is buffered and avio_flush returns nothing, so a late failure such as a full disk is
  // read from pb->error.
  if (s.format->pb->error < 0) return Fail(error, AvReason(s.format->pb->error));
  // Closing can report an error of its own. It also clears pb, so State's destructor does not
  // close it again.
  const int closed = Ff().avio_closep(&s.format->pb);
  if (closed < 0) return Fail(error, AvReason(closed));
  return true;
}

}  // namespace kelmo
