#pragma once
// FFmpeg's libraries, opened the first time a video is written. Linked into
// the viewer they would bring some hundred further libraries to every start,
// and resolving their symbols took a third of the time to the first picture.
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace kelmo {

#define KELMO_FFMPEG_FUNCTIONS(X)    \
  X(av_frame_alloc)                  \
  X(av_frame_free)                   \
  X(av_frame_get_buffer)             \
  X(av_interleaved_write_frame)      \
  X(av_log_set_level)                \
  X(av_opt_set)                      \
  X(av_packet_alloc)                 \
  X(av_packet_free)                  \
  X(av_packet_rescale_ts)            \
  X(av_strerror)                     \
  X(av_write_trailer)                \
  X(avcodec_alloc_context3)          \
  X(avcodec_find_encoder)            \
  X(avcodec_find_encoder_by_name)    \
  X(avcodec_free_context)            \
  X(avcodec_open2)                   \
  X(avcodec_parameters_from_context) \
  X(avcodec_receive_packet)          \
  X(avcodec_send_frame)              \
  X(avformat_alloc_output_context2)  \
  X(avformat_free_context)           \
  X(avformat_new_stream)             \
  X(avformat_write_header)           \
  X(avio_closep)                     \
  X(avio_flush)                      \
  X(avio_open)                       \
  X(sws_freeContext)                 \
  X(sws_getCachedContext)            \
  X(sws_getContext)                  \
  X(sws_scale)

// The functions the video files use, from the libraries whose ABI version
// the program was built against.
struct FfmpegFunctions {
// NOLINTNEXTLINE(bugprone-macro-parentheses): a declaration, not an expression
#define KELMO_FFMPEG_MEMBER(name) decltype(&::name) name = nullptr;
  KELMO_FFMPEG_FUNCTIONS(KELMO_FFMPEG_MEMBER)
#undef KELMO_FFMPEG_MEMBER
};

// Opens the libraries once (thread-safe); null when one of them or one of
// the functions is missing, with the loader's reason in *reason.
const FfmpegFunctions* loadFfmpeg(std::string* reason = nullptr);

}  // namespace kelmo
