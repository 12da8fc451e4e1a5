// A WebM film read back with the same FFmpeg libraries that wrote it: its
// length, its pictures (those asked for, as canvases) and its sound.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/bitmaps/canvas.h"

namespace film {

struct ReadFilm {
    int width = 0;
    int height = 0;
    double frames_per_second = 0.0;
    double seconds = 0.0;  // the container's duration
    std::int64_t frame_count = 0;
    std::map<std::int64_t, host::Canvas> pictures;  // the frames asked for, by number
    int sample_rate = 0;
    std::vector<float> left;  // the sound's first channel, -1 to 1
};

// Throws host::Error naming the file.
ReadFilm read_film(const std::string& path, const std::set<std::int64_t>& frames_wanted);

// Peak signal-to-noise ratio of two pictures' colours over the first's size
// (decibels; infinity when they are the same).
double psnr(const host::Canvas& a, const host::Canvas& b);

}  // namespace film
