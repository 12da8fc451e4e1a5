// The key a browser brings to a server that listens beyond this machine:
// made once from the system's random source (256 bits, written as 43
// URL-safe characters) and kept in a file only its owner may read, so
// screens let in stay in after a restart.
//
// The file is created owner-only (0600, O_EXCL, O_NOFOLLOW) in a folder
// made owner-only when it is made; a new key replaces it whole (written
// beside it, then renamed over it). A key file that is not a regular file,
// belongs to someone else, or that others may read or write is refused,
// naming why; so is one that does not hold a key. The key itself appears in
// no message.
#pragma once

#include <filesystem>
#include <string>

namespace live {

// $XDG_CONFIG_HOME/gaugeview/key, else ~/.config/gaugeview/key. Throws
// host::Error when neither folder is known.
std::filesystem::path default_key_file();

// The key kept in `file`, made (with its folder) when there is none, or
// replaced by a new one when `replace` is set. Throws host::Error.
std::string load_or_make_key(const std::filesystem::path& file, bool replace);

// A new key from the system's random source.
std::string make_key();

// Whether `text` reads as a key: URL-safe characters, at least 128 bits' worth.
bool looks_like_key(const std::string& text);

}  // namespace live
