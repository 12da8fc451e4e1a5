/*
 * Opens a file, checks through its descriptor that it is regular and within its kind's size, then
 * hands out its bytes under a running count. The helpers at the top turn each failure into an
 * InputError worded for the path. Construction either leaves an open, checked descriptor or
 * throws, so read() can rely on it.
 */
#include "host/input/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "host/output/output_file.h"

namespace host {
namespace {

// O_CLOEXEC keeps the descriptor out of programs started with exec, and O_NOCTTY stops a terminal
// named by the path from becoming the controlling one.
constexpr int kOpenFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

InputError not_a_file(const std::string& path, mode_t mode) {
    const char* kind = S_ISFIFO(mode)                   ? "a FIFO"
                       : S_ISDIR(mode)                  ? "a folder"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                       : S_ISSOCK(mode)                 ? "a socket"
                                                        : nullptr;
    return InputError(InputProblem::not_a_file, kind != nullptr
                                                    ? path + ": " + kind + ", not a file"
                                                    : path + ": not a regular file");
}

InputError unreadable(const std::string& path, int error) {
    return InputError(InputProblem::unreadable,
                      path + ": cannot be read: " + file_error_text(error));
}

// Why the path could not be opened: what is there when something is
// (a socket, or a device on a file system that forbids them, cannot be
// opened at all), else the system's reason.
InputError not_opened(const std::string& path, int error) {
    if (error == ENOENT || error == ENOTDIR) {
        return InputError(InputProblem::missing, path + ": file not found");
    }
    // Only the wording depends on this second look at the path; when stat fails too, the error
    // reported is still the one open gave, passed in by value.
    struct stat info = {};
    if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        return not_a_file(path, info.st_mode);
    }
    return unreadable(path, error);
}

InputError too_large(const std::string& path, const InputKind& kind) {
    return InputError(InputProblem::too_large, path + ": larger than " + size_text(kind.max_bytes) +
                                                   " (the most a " + kind.name + " may be)");
}

}  // namespace

std::string size_text(std::size_t bytes) {
    if (bytes != 0 && bytes % kMebibyte == 0) return std::to_string(bytes / kMebibyte) + " MiB";
    if (bytes != 0 && bytes % kKibibyte == 0) return std::to_string(bytes / kKibibyte) + " KiB";
    return std::to_string(bytes) + " bytes";
}

InputFile::InputFile(const std::string& path, const InputKind& kind) : path_(path), kind_(kind) {
    if (path.empty()) throw InputError(InputProblem::missing, "an empty path names no file");
    descriptor_ = open(path.c_str(), kOpenFlags);
    if (descriptor_ < 0) throw not_opened(path, errno);
    struct stat info = {};
    const bool looked = fstat(descriptor_, &info) == 0;
    // Saved at once because close() below may change errno.
    const int error = errno;
    if (!looked || !S_ISREG(info.st_mode) ||
        static_cast<std::uint64_t>(info.st_size) > kind.max_bytes) {
        // A constructor that throws never has its destructor run, so the descriptor must be closed
        // here.
        close(descriptor_);
        descriptor_ = -1;
        if (!looked) throw unreadable(path, error);
        if (!S_ISREG(info.st_mode)) throw not_a_file(path, info.st_mode);
        throw too_large(path, kind);
    }
    size_when_opened_ = static_cast<std::uint64_t>(info.st_size);
}

InputFile::~InputFile() {
    if (descriptor_ >= 0) close(descriptor_);
}

std::size_t InputFile::read(char* into, std::size_t room) {
    // One byte past the limit tells a file that grew past it.
    const std::size_t allowed = kind_.max_bytes + 1 - taken_;
    // With a limit of 65536 and 65530 bytes taken, at most 7 are asked for: 6 are still allowed
    // and the seventh proves the file too large. A caller must pass room above 0, since a result
    // of 0 means the end.
    const std::size_t wanted = std::min(room, allowed);
    ssize_t got = 0;
    do {
        got = ::read(descriptor_, into, wanted);
    } while (got < 0 && errno == EINTR);
    if (got < 0) throw unreadable(path_, errno);
    taken_ += static_cast<std::size_t>(got);
    if (taken_ > kind_.max_bytes) throw too_large(path_, kind_);
    return static_cast<std::size_t>(got);
}

}  // namespace host
