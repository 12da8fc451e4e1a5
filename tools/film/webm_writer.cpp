/*
 * Encodes pictures as VP9 and sound as Opus and writes both into a WebM container on a file the
 * caller opened. The constructor sets up the encoders, the streams and the output and writes the
 * header; after it, each picture or whole Opus frame goes to its encoder, whose ready packets are
 * drained into the container at once. Sound short of an Opus frame is held for the next call. The
 * finish call must come last: it empties the encoders and writes the trailer. Timestamps are
 * counts of pictures and samples.
 */
#include "tools/film/webm_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdio>
#include <vector>

#include "host/host_error.h"
#include "tools/film/av_handles.h"

namespace film {
namespace {

// Fast enough to encode faster than the film plays, on one core.
constexpr const char* kVideoDeadline = "realtime";
constexpr int kVideoSpeed = 8;
constexpr int kVideoQuality = 32;  // constant quality, 0 best to 63
constexpr std::int64_t kSoundBitRate = 96000;
constexpr double kBitsPerByte = 8.0;
// The pictures' bytes a pixel a second of film at kVideoQuality: the twin
// panel flying the example scenarios takes 0.06 to 0.1.
constexpr double kPictureBytesPerPixelSecond = 0.1;

std::string av_message(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return text;
}

// Odd sides go up by one (101 to 102), as YUV420P shares each colour sample among 2 x 2 pixels.
int even(int side) {
    return side + (side & 1);
}

// Frees the container alone: its output context belongs to another handle, and the file to the
// caller.
struct FormatCloser {
    void operator()(AVFormatContext* context) const { avformat_free_context(context); }
};

// libavformat writes through these onto the caller's file.
// (FFmpeg 5 hands the bytes over as not const.)
int write_bytes(void* file, std::uint8_t* bytes, int count) {
    const std::size_t written =
        std::fwrite(bytes, 1, static_cast<std::size_t>(count), static_cast<std::FILE*>(file));
    // A short write becomes an error code, which libavformat keeps in the output context.
    return written == static_cast<std::size_t>(count) ? count : AVERROR(EIO);
}

std::int64_t seek_file(void* file, std::int64_t offset, int whence) {
    auto* stream = static_cast<std::FILE*>(file);
    // A question about the size, not a move: the end is looked up and the old position put back.
    if (whence == AVSEEK_SIZE) {
        const off_t here = ftello(stream);
        if (fseeko(stream, 0, SEEK_END) != 0) return AVERROR(EIO);
        const off_t size = ftello(stream);
        fseeko(stream, here, SEEK_SET);
        return size;
    }
    // AVSEEK_FORCE is a hint of FFmpeg's own, which fseeko would not know, so it is masked off.
    if (fseeko(stream, offset, whence & ~AVSEEK_FORCE) != 0) return AVERROR(EIO);
    return ftello(stream);
}

struct IoCloser {
    void operator()(AVIOContext* io) const {
        // The buffer is freed through the context, since libavformat may have replaced the one it
        // was given, and before the context that points to it.
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
};

constexpr int kIoBufferBytes = 64 * 1024;

}  // namespace

// All that the writer holds. Members are destroyed in reverse order, so the encoders go before the
// container and the container before its output.
struct WebmWriter::Codecs {
    std::string path;
    FilmFormat format;
    std::unique_ptr<AVIOContext, IoCloser> io;  // outlives the container, which writes through it
    std::unique_ptr<AVFormatContext, FormatCloser> container;
    CodecHandle video;
    CodecHandle sound;
    // Both streams belong to the container and are freed with it.
    AVStream* video_stream = nullptr;
    AVStream* sound_stream = nullptr;
    FrameHandle picture;
    FrameHandle samples;
    PacketHandle packet;
    ScaleHandle to_yuv;
    FrameHandle rgba;                // the picture padded to even sides
    std::vector<std::int16_t> held;  // sound short of a whole Opus frame
    std::int64_t next_picture = 0;   // in frames
    std::int64_t next_sample = 0;    // in samples
    bool finished = false;

    // A negative code adds FFmpeg's own message; 0 marks a failure that has none.
    [[noreturn]] void fail(const std::string& what, int code) const {
        throw host::Error(path + ": " + what + (code < 0 ? ": " + av_message(code) : ""));
    }

    void check(int code, const char* what) const {
        if (code < 0) fail(what, code);
    }

    // What an allocation returned, checked before anything is done with it:
    // nothing returned is the film's failure.
    template <typename T>
    T* made(T* allocated, const char* what) const {
        if (allocated == nullptr) fail(std::string("out of memory for ") + what, 0);
        return allocated;
    }

    // Writes every packet the encoder has ready.
    void drain(AVCodecContext* codec, AVStream* stream) {
        while (true) {
            const int code = avcodec_receive_packet(codec, packet.get());
            // Neither is a failure: the encoder wants more input, or has been emptied after its
            // last frame.
            if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return;
            check(code, "cannot encode");
            // The encoder counts in its own time base and the container in the stream's: at 30
            // pictures a second, picture 45 becomes 1500 in milliseconds.
            av_packet_rescale_ts(packet.get(), codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // The container may hold packets back to put pictures and sound in time order. It
            // takes over the packet's data and leaves the packet blank for the next turn.
            check(av_interleaved_write_frame(container.get(), packet.get()), "cannot write");
        }
    }

    // Reads exactly one Opus frame, nb_samples for each channel, so the caller must have that many
    // ready.
    void encode_samples(const std::int16_t* stereo) {
        // The encoder may still refer to the last frame's data; this gives the frame a buffer of
        // its own before it is written over.
        check(av_frame_make_writable(samples.get()), "cannot encode the sound");
        std::copy_n(stereo, samples->nb_samples * kSoundChannels,
                    reinterpret_cast<std::int16_t*>(samples->data[0]));
        // Time in samples, matching the time base: frames of 960 samples start at 0, 960, 1920.
        samples->pts = next_sample;
        next_sample += samples->nb_samples;
        check(avcodec_send_frame(sound.get(), samples.get()), "cannot encode the sound");
        drain(sound.get(), sound_stream);
    }
};

WebmWriter::WebmWriter(std::FILE* file, const std::string& path, const FilmFormat& format)
    : codecs_(std::make_unique<Codecs>()) {
    // The libraries' notes are not the user's business; errors come as exceptions.
    av_log_set_level(AV_LOG_ERROR);
    Codecs& c = *codecs_;
    c.path = path;
    c.format = format;
    if (format.width <= 0 || format.height <= 0 || format.frames_per_second <= 0) {
        c.fail("the film has no pictures to show", 0);
    }
    AVFormatContext* container = nullptr;
    // The path names the film here and in errors; the bytes go through the output context made
    // below.
    c.check(avformat_alloc_output_context2(&container, nullptr, "webm", path.c_str()),
            "cannot make a WebM file");
    c.container.reset(container);
    // No time of writing, no random identifiers: the same pictures and sound
    // make the same file.
    c.container->flags |= AVFMT_FLAG_BITEXACT;

    const AVCodec* vp9 = avcodec_find_encoder_by_name("libvpx-vp9");
    const AVCodec* opus = avcodec_find_encoder_by_name("libopus");
    if (vp9 == nullptr || opus == nullptr) c.fail("FFmpeg has no VP9 or Opus encoder here", 0);

    c.video.reset(c.made(avcodec_alloc_context3(vp9), "the VP9 encoder"));
    AVCodecContext& video = *c.video;
    video.width = even(format.width);
    video.height = even(format.height);
    video.pix_fmt = AV_PIX_FMT_YUV420P;
    video.time_base = AVRational{1, format.frames_per_second};
    video.framerate = AVRational{format.frames_per_second, 1};
    // A key frame at least every two seconds, so that a player can seek: 60 pictures at 30 a
    // second.
    video.gop_size = format.frames_per_second * 2;
    // With a bit rate of 0, the crf option below means constant quality rather than a ceiling on
    // it.
    video.bit_rate = 0;
    video.flags |= AV_CODEC_FLAG_BITEXACT;
    av_opt_set(video.priv_data, "deadline", kVideoDeadline, 0);
    av_opt_set_int(video.priv_data, "cpu-used", kVideoSpeed, 0);
    av_opt_set_int(video.priv_data, "crf", kVideoQuality, 0);
    av_opt_set_int(video.priv_data, "row-mt", 1, 0);
    // The encoder does not hold pictures back to look ahead.
    av_opt_set_int(video.priv_data, "lag-in-frames", 0, 0);
    // Such a container wants the codec's headers in its own header, not in the packets, and the
    // encoder must know this before it is opened.
    if (c.container->oformat->flags & AVFMT_GLOBALHEADER) {
        video.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    c.check(avcodec_open2(&video, vp9, nullptr), "cannot open the VP9 encoder");

    c.sound.reset(c.made(avcodec_alloc_context3(opus), "the Opus encoder"));
    AVCodecContext& sound = *c.sound;
    sound.sample_fmt = AV_SAMPLE_FMT_S16;
    sound.sample_rate = format.sample_rate;
    av_channel_layout_default(&sound.ch_layout, kSoundChannels);
    sound.bit_rate = kSoundBitRate;
    sound.flags |= AV_CODEC_FLAG_BITEXACT;
    sound.time_base = AVRational{1, format.sample_rate};
    if (c.container->oformat->flags & AVFMT_GLOBALHEADER) {
        sound.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    c.check(avcodec_open2(&sound, opus, nullptr), "cannot open the Opus encoder");

    c.video_stream = avformat_new_stream(c.container.get(), nullptr);
    c.sound_stream = avformat_new_stream(c.container.get(), nullptr);
    if (c.video_stream == nullptr || c.sound_stream == nullptr) c.fail("cannot add streams", 0);
    // Copied after the encoders are opened, since opening fills in the headers the container
    // needs.
    c.check(avcodec_parameters_from_context(c.video_stream->codecpar, &video), "cannot add VP9");
    c.check(avcodec_parameters_from_context(c.sound_stream->codecpar, &sound), "cannot add Opus");
    // A wish, not a promise: writing the header may choose another time base, so drain reads the
    // stream's own each time.
    c.video_stream->time_base = video.time_base;
    c.sound_stream->time_base = sound.time_base;

    // From av_malloc, because libavformat may free or replace this buffer.
    auto* buffer = static_cast<std::uint8_t*>(c.made(av_malloc(kIoBufferBytes), "writing"));
    c.io.reset(
        avio_alloc_context(buffer, kIoBufferBytes, 1, file, nullptr, write_bytes, seek_file));
    if (!c.io) {
        // No context was made to own the buffer, so it is freed by hand.
        av_free(buffer);
        c.fail("out of memory for writing", 0);
    }
    c.container->pb = c.io.get();
    // Needs the streams and the output in place; it writes to the file already.
    c.check(avformat_write_header(c.container.get(), nullptr), "cannot be written");

    c.picture.reset(c.made(av_frame_alloc(), "a picture"));
    c.picture->format = video.pix_fmt;
    c.picture->width = video.width;
    c.picture->height = video.height;
    c.check(av_frame_get_buffer(c.picture.get(), 0), "cannot hold a picture");
    c.samples.reset(c.made(av_frame_alloc(), "the sound"));
    c.samples->format = sound.sample_fmt;
    // The encoder settles its frame size when opened, so this cannot be set earlier.
    c.samples->nb_samples = sound.frame_size;
    c.check(av_channel_layout_copy(&c.samples->ch_layout, &sound.ch_layout), "cannot hold sound");
    c.check(av_frame_get_buffer(c.samples.get(), 0), "cannot hold sound");
    c.packet.reset(c.made(av_packet_alloc(), "a packet"));
    c.to_yuv.reset(
        c.made(sws_getContext(video.width, video.height, AV_PIX_FMT_RGBA, video.width, video.height,
                              AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr),
               "the picture conversion"));
    // swscale reads whole blocks of pixels: its input is a frame of its own
    // allocation, whose rows are padded for it.
    c.rgba.reset(c.made(av_frame_alloc(), "a picture"));
    c.rgba->format = AV_PIX_FMT_RGBA;
    c.rgba->width = video.width;
    c.rgba->height = video.height;
    c.check(av_frame_get_buffer(c.rgba.get(), 0), "cannot hold a picture");
}

// Writes nothing: a film that was not finished gets no trailer.
WebmWriter::~WebmWriter() = default;

void WebmWriter::add_frame(const host::Canvas& picture) {
    Codecs& c = *codecs_;
    // Compared with the size asked for, before padding to even sides.
    if (picture.width != c.format.width || picture.height != c.format.height) {
        c.fail("a picture of " + std::to_string(picture.width) + " x " +
                   std::to_string(picture.height) + " pixels in a film of " +
                   std::to_string(c.format.width) + " x " + std::to_string(c.format.height),
               0);
    }
    // Straight RGBA over black, the last row and column repeated to even sides.
    const int width = c.video->width;
    const int height = c.video->height;
    c.check(av_frame_make_writable(c.rgba.get()), "cannot encode a picture");
    for (int y = 0; y < height; ++y) {
        // For a picture 101 rows high in a film of 102, row 101 is taken from row 100.
        const int from_y = std::min(y, picture.height - 1);
        std::uint8_t* row = c.rgba->data[0] + static_cast<std::ptrdiff_t>(y) * c.rgba->linesize[0];
        for (int x = 0; x < width; ++x) {
            const host::Pixel p = picture.at(std::min(x, picture.width - 1), from_y);
            std::uint8_t* out = row + 4 * x;
            out[0] = static_cast<std::uint8_t>(host::red_of(p));
            out[1] = static_cast<std::uint8_t>(host::green_of(p));
            out[2] = static_cast<std::uint8_t>(host::blue_of(p));
            out[3] = 255;
        }
    }
    // As with the sound, the encoder may still be using the last picture's data.
    c.check(av_frame_make_writable(c.picture.get()), "cannot encode a picture");
    sws_scale(c.to_yuv.get(), c.rgba->data, c.rgba->linesize, 0, height, c.picture->data,
              c.picture->linesize);
    c.picture->pts = c.next_picture++;
    c.check(avcodec_send_frame(c.video.get(), c.picture.get()), "cannot encode a picture");
    c.drain(c.video.get(), c.video_stream);
}

// Takes interleaved samples in any amount. With Opus frames of 960 samples (1920 values), a call
// of 3200 values encodes one frame and holds 1280; the next makes 4480, encodes two and holds 640.
void WebmWriter::add_sound(std::span<const std::int16_t> stereo) {
    Codecs& c = *codecs_;
    c.held.insert(c.held.end(), stereo.begin(), stereo.end());
    const std::size_t whole = static_cast<std::size_t>(c.samples->nb_samples) * kSoundChannels;
    std::size_t at = 0;
    for (; at + whole <= c.held.size(); at += whole) c.encode_samples(&c.held[at]);
    // Removed once, after the loop, so the frames encoded above are read from values that do not
    // move.
    c.held.erase(c.held.begin(), c.held.begin() + static_cast<std::ptrdiff_t>(at));
}

void WebmWriter::finish() {
    Codecs& c = *codecs_;
    if (c.finished) return;
    // Set before the work, so a call after a failed finish does nothing either.
    c.finished = true;
    if (!c.held.empty()) {
        // The last sound padded with silence to a whole Opus frame.
        c.held.resize(static_cast<std::size_t>(c.samples->nb_samples) * kSoundChannels, 0);
        c.encode_samples(c.held.data());
        c.held.clear();
    }
    // A null frame tells the encoder that no more will come; the drain after it then runs to the
    // end of the stream.
    c.check(avcodec_send_frame(c.video.get(), nullptr), "cannot finish the pictures");
    c.drain(c.video.get(), c.video_stream);
    c.check(avcodec_send_frame(c.sound.get(), nullptr), "cannot finish the sound");
    c.drain(c.sound.get(), c.sound_stream);
    // Comes after both drains, as no packet may follow the trailer.
    c.check(av_write_trailer(c.container.get()), "cannot be written");
    // Pushes the last buffered bytes through write_bytes, so that an error there shows in the
    // check below. The FILE is not flushed or closed here: that is left to its owner.
    avio_flush(c.io.get());
    if (c.io->error < 0) c.fail("cannot be written", c.io->error);
}

// The next picture's timestamp is also the count, as pictures are numbered from 0.
std::int64_t WebmWriter::frames_written() const {
    return codecs_->next_picture;
}

// At 640 x 480, the pictures take 307200 * 0.1 = 30720 bytes a second and the sound 96000 / 8 =
// 12000, so 10 s come to 427200 bytes.
std::uint64_t estimated_bytes(const FilmFormat& format, double seconds) {
    const double pixels = static_cast<double>(even(format.width)) * even(format.height);
    const double per_second = kSoundBitRate / kBitsPerByte + pixels * kPictureBytesPerPixelSecond;
    const double bytes = per_second * seconds;
    // Held within what the count can say, for a length far beyond any film.
    constexpr double kMost = 1.8e19;
    // Converting a double too big for 64 bits is undefined; kMost lies just under 2^64, about
    // 1.845e19.
    return bytes >= kMost ? static_cast<std::uint64_t>(kMost) : static_cast<std::uint64_t>(bytes);
}

}  // namespace film
