// A film written as WebM: VP9 pictures and Opus sound, encoded with the
// FFmpeg libraries into a file the caller has open (for a user's output, the
// temporary file of a host::OutputFile). Pictures come as the host's
// canvases, sound as the mixer's interleaved 16-bit stereo at the film's
// sample rate.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include "host/bitmaps/canvas.h"

namespace film {

struct FilmFormat {
    int width = 0;  // of the pictures given; an odd side is padded by one pixel
    int height = 0;
    int frames_per_second = 30;
    int sample_rate = 48000;  // Opus's own rate
};

inline constexpr int kSoundChannels = 2;

// About how many bytes a film of `seconds` at this format takes: the sound
// track's rate, and the pictures' bytes a pixel a second as the example
// scenarios on the example panels take them (a panel in motion more, one at
// rest less).
std::uint64_t estimated_bytes(const FilmFormat& format, double seconds);

class WebmWriter {
  public:
    // Opens the encoders onto `file`, a file open for writing from its start
    // that can seek (WebM's index is written at the end); `name` names it in
    // messages. Throws host::Error.
    WebmWriter(std::FILE* file, const std::string& name, const FilmFormat& format);
    ~WebmWriter();
    WebmWriter(const WebmWriter&) = delete;
    WebmWriter& operator=(const WebmWriter&) = delete;

    // The next picture, at the film's size; throws host::Error.
    void add_frame(const host::Canvas& picture);
    // The sound that follows what came before, interleaved left and right.
    void add_sound(std::span<const std::int16_t> stereo);
    // Encodes what is held back and closes the file; throws host::Error.
    void finish();

    std::int64_t frames_written() const;

  private:
    struct Codecs;
    std::unique_ptr<Codecs> codecs_;
};

}  // namespace film
