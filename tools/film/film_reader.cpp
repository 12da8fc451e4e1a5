/*
 * Reads a film from its container: finds the best video and sound streams, opens a decoder for
 * each and feeds them packets in file order. Every picture is counted, but just the wanted ones
 * are converted to canvases; of the sound, the first channel is kept as floats. The decoders are
 * drained at the end, since they may still hold frames when the packets run out. A separate
 * measure compares two pictures by their colours.
 */
#include "tools/film/film_reader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/samplefmt.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <limits>
#include <memory>

#include "host/host_error.h"
#include "tools/film/av_handles.h"

namespace film {
namespace {

// An opened input is closed, not merely freed: this closes its file too.
struct InputCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
using Decoder = CodecHandle;

Decoder open_decoder(const AVStream& stream, const std::string& path) {
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    Decoder decoder(avcodec_alloc_context3(codec));
    // The codec is tested after the context is made, as FFmpeg allows a context without one. The
    // handle frees the context when this throws.
    if (codec == nullptr || decoder == nullptr ||
        avcodec_parameters_to_context(decoder.get(), stream.codecpar) < 0 ||
        avcodec_open2(decoder.get(), codec, nullptr) < 0) {
        throw host::Error(path + ": cannot decode stream " + std::to_string(stream.index));
    }
    return decoder;
}

// swscale writes whole blocks of pixels: its output goes into a frame of its
// own allocation, whose rows are padded for it, before it is copied out.
host::Canvas canvas_of(const AVFrame& frame) {
    host::Canvas canvas(frame.width, frame.height);
    FrameHandle rgba(av_frame_alloc());
    if (rgba == nullptr) throw host::Error("out of memory for a picture of the film");
    rgba->format = AV_PIX_FMT_RGBA;
    rgba->width = frame.width;
    rgba->height = frame.height;
    // The size stays the same; the conversion changes the pixel format.
    SwsContext* to_rgba = sws_getContext(
        frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), frame.width,
        frame.height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (to_rgba == nullptr || av_frame_get_buffer(rgba.get(), 0) < 0) {
        sws_freeContext(to_rgba);
        throw host::Error("out of memory for a picture of the film");
    }
    sws_scale(to_rgba, frame.data, frame.linesize, 0, frame.height, rgba->data, rgba->linesize);
    sws_freeContext(to_rgba);
    // Rows are found by linesize, which may be more than 4 * width because of the padding.
    for (int y = 0; y < frame.height; ++y) {
        const std::uint8_t* row =
            rgba->data[0] + static_cast<std::ptrdiff_t>(y) * rgba->linesize[0];
        for (int x = 0; x < frame.width; ++x) {
            canvas.at(x, y) = host::make_pixel(row[4 * x], row[4 * x + 1], row[4 * x + 2]);
        }
    }
    return canvas;
}

// Appends the frame's first channel, whatever the sample layout; samples in a format not named
// here are passed over.
void keep_left(const AVFrame& frame, std::vector<float>& left) {
    const auto format = static_cast<AVSampleFormat>(frame.format);
    for (int i = 0; i < frame.nb_samples; ++i) {
        switch (format) {
            case AV_SAMPLE_FMT_FLTP:
                // Planar: data[0] holds the first channel alone, so the index is the sample's
                // number.
                left.push_back(reinterpret_cast<const float*>(frame.data[0])[i]);
                break;
            case AV_SAMPLE_FMT_FLT:
                // Interleaved: in stereo, sample 3 of the first channel is value 6.
                left.push_back(
                    reinterpret_cast<const float*>(frame.data[0])[i * frame.ch_layout.nb_channels]);
                break;
            case AV_SAMPLE_FMT_S16:
                // Scaled to -1 up to just under 1: -32768 gives -1, 16384 gives 0.5.
                left.push_back(reinterpret_cast<const std::int16_t*>(
                                   frame.data[0])[i * frame.ch_layout.nb_channels] /
                               32768.0f);
                break;
            default:
                return;
        }
    }
}

}  // namespace

ReadFilm read_film(const std::string& path, const std::set<std::int64_t>& frames_wanted) {
    // The libraries' notes are not the user's business; errors come as exceptions.
    av_log_set_level(AV_LOG_ERROR);
    AVFormatContext* opened = nullptr;
    if (avformat_open_input(&opened, path.c_str(), nullptr, nullptr) < 0) {
        throw host::Error(path + ": cannot be read as a film");
    }
    // The handle takes over after a successful open, as a failed one frees the context itself.
    std::unique_ptr<AVFormatContext, InputCloser> input(opened);
    if (avformat_find_stream_info(input.get(), nullptr) < 0) {
        throw host::Error(path + ": holds no streams");
    }
    const int video_index =
        av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const int sound_index =
        av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    // Pictures are required; a film without sound is read with sample_rate 0 and left empty.
    if (video_index < 0) throw host::Error(path + ": has no pictures");

    ReadFilm film;
    const AVStream& video_stream = *input->streams[video_index];
    film.width = video_stream.codecpar->width;
    film.height = video_stream.codecpar->height;
    film.frames_per_second = av_q2d(video_stream.avg_frame_rate);
    // The duration is in microseconds, so 2500000 is 2.5 s; an unknown one is not positive and
    // gives 0.
    film.seconds = input->duration > 0 ? input->duration / static_cast<double>(AV_TIME_BASE) : 0.0;
    Decoder video = open_decoder(video_stream, path);
    Decoder sound;
    if (sound_index >= 0) {
        sound = open_decoder(*input->streams[sound_index], path);
        film.sample_rate = sound->sample_rate;
    }

    PacketHandle packet(av_packet_alloc());
    FrameHandle frame(av_frame_alloc());
    if (packet == nullptr || frame == nullptr) throw host::Error(path + ": out of memory");
    // Takes every frame the decoder has ready, and stops when it wants more input or is drained.
    // One packet may give no frame or several. The same AVFrame is used again each time, which is
    // why what is kept is copied out of it.
    const auto take = [&](AVCodecContext* decoder, bool pictures) {
        while (avcodec_receive_frame(decoder, frame.get()) >= 0) {
            if (pictures) {
                // Tested before the count goes up, so the first picture is number 0.
                if (frames_wanted.count(film.frame_count)) {
                    film.pictures.emplace(film.frame_count, canvas_of(*frame));
                }
                ++film.frame_count;
            } else {
                keep_left(*frame, film.left);
            }
        }
    };
    while (av_read_frame(input.get(), packet.get()) >= 0) {
        if (packet->stream_index == video_index) {
            avcodec_send_packet(video.get(), packet.get());
            take(video.get(), true);
        } else if (sound && packet->stream_index == sound_index) {
            avcodec_send_packet(sound.get(), packet.get());
            take(sound.get(), false);
        }
        // Lets go of the packet's data before the next read fills it, also for streams that are
        // not decoded.
        av_packet_unref(packet.get());
    }
    // A null packet tells the decoder that the input is over, so that it gives up the frames it
    // held back.
    avcodec_send_packet(video.get(), nullptr);
    take(video.get(), true);
    if (sound) {
        avcodec_send_packet(sound.get(), nullptr);
        take(sound.get(), false);
    }
    return film;
}

// The area both pictures cover is compared, and alpha is left out. If every channel differs by 1,
// the mean square is 1 and the result is 10 * log10(65025), about 48.1 dB.
double psnr(const host::Canvas& a, const host::Canvas& b) {
    double squared = 0.0;
    std::size_t count = 0;
    for (int y = 0; y < a.height && y < b.height; ++y) {
        for (int x = 0; x < a.width && x < b.width; ++x) {
            const host::Pixel p = a.at(x, y);
            const host::Pixel q = b.at(x, y);
            for (const auto channel : {host::red_of, host::green_of, host::blue_of}) {
                const double d = double(channel(p)) - double(channel(q));
                squared += d * d;
                ++count;
            }
        }
    }
    // With no shared area there is nothing to average; equal pictures would divide by zero below.
    if (count == 0) return 0.0;
    if (squared == 0.0) return std::numeric_limits<double>::infinity();
    return 10.0 * std::log10(255.0 * 255.0 / (squared / count));
}

}  // namespace film
