// WAVE images among a module's resources: found by name (RT_RCDATA, names
// compared without regard to case) and read in place. A lookup yields the
// "fmt " chunk's body (the wave format), the "data" chunk's body (the
// samples) and the samples' length; nothing is copied, and each output may
// be left out with a null pointer.
#pragma once

#include "sound/sound_platform.h"

// True when the module has a resource of that name. Its outputs hold what the
// walk of the image found, or stay cleared when it could not be loaded or read.
bool find_wave_resource(HMODULE module, LPCSTR name, const WAVEFORMATEX** format,
                        const BYTE** samples, DWORD* size);

// Walks the chunks of a RIFF/WAVE image that is `image_size` bytes long.
// True when every wanted output was found. No byte outside the image is read:
// a chunk whose header or body would reach past it ends the walk.
bool parse_wave_image(const void* image, DWORD image_size, const WAVEFORMATEX** format,
                      const BYTE** samples, DWORD* size);

// The same walk for an image whose length is only known from its own RIFF
// header: the caller vouches that the image holds as many bytes as it says.
bool parse_wave_image(const void* image, const WAVEFORMATEX** format, const BYTE** samples,
                      DWORD* size);

// The length of the "fmt " body that a lookup or a walk handed out as
// `format`, read from the chunk's header just before the body: the walk
// hands out only bodies whose header and bytes lie inside the image.
DWORD wave_format_length(const WAVEFORMATEX* format);
