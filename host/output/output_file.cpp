#include "host/output/output_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <vector>

#include "host/host_error.h"

namespace host {
namespace {

// As many symbolic links as the system itself follows in one path.
constexpr int kMaxLinkSteps = 40;
// The temporary's name: the target's, then this (mkstemp fills the X's).
constexpr const char* kTemporarySuffix = ".part-XXXXXX";
// Standard output is written in blocks of this many bytes.
constexpr std::size_t kCopyBlock = 1 << 16;
// A new file may be read and written by all whom the umask lets.
constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kPermissionBits = 07777;

// The signals that stop the program after its temporaries are removed.
constexpr int kCleanedSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// The temporaries to remove when a signal stops the program. The handler
// only reads them, so their room is fixed, and a slot is marked in use
// only once its name is complete.
constexpr int kMaxTemporaries = 16;
struct TemporarySlot {
    std::atomic<bool> used;
    char path[PATH_MAX];
};
TemporarySlot temporaries[kMaxTemporaries];
std::mutex temporaries_mutex;  // between threads taking and freeing slots

extern "C" void remove_temporaries_and_stop(int signal_number) {
    for (TemporarySlot& slot : temporaries) {
        if (slot.used.load()) unlink(slot.path);
    }
    // The handler was reset on entry: the signal, delivered again once the
    // handler returns, stops the program as it would have.
    raise(signal_number);
}

void install_signal_handlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (const int signal_number : kCleanedSignals) {
            struct sigaction current = {};
            sigaction(signal_number, nullptr, &current);
            // A signal the program was told to ignore stays ignored.
            if (current.sa_handler != SIG_DFL) continue;
            struct sigaction handler = {};
            handler.sa_handler = remove_temporaries_and_stop;
            handler.sa_flags = SA_RESETHAND;
            sigemptyset(&handler.sa_mask);
            sigaction(signal_number, &handler, nullptr);
        }
    });
}

// Holds the cleaned signals back for as long as it lives, so no temporary
// is made without being noted.
class SignalsHeld {
  public:
    SignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal_number : kCleanedSignals) sigaddset(&held, signal_number);
        pthread_sigmask(SIG_BLOCK, &held, &previous_);
    }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

  private:
    sigset_t previous_;
};

// A slot for the temporary's name, or -1 when every slot is taken.
int note_temporary(const std::string& path) {
    const std::lock_guard<std::mutex> lock(temporaries_mutex);
    if (path.size() >= PATH_MAX) return -1;
    for (int i = 0; i < kMaxTemporaries; ++i) {
        TemporarySlot& slot = temporaries[i];
        if (slot.used.load()) continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.used.store(true);
        return i;
    }
    return -1;
}

void forget_temporary(int slot) {
    if (slot < 0) return;
    const std::lock_guard<std::mutex> lock(temporaries_mutex);
    temporaries[slot].used.store(false);
}

}  // namespace

std::string file_error_text(int error) {
    switch (error) {
        case ENOENT:
            return "no such directory";
        case EACCES:
        case EPERM:
            return "permission denied";
        case EISDIR:
            return "is a directory";
        case ENOTDIR:
            return "a part of the path is not a directory";
        case ELOOP:
            return "too many levels of symbolic links";
        case ENOSPC:
            return "no space left on the device";
        case EROFS:
            return "the file system is read-only";
        default: {
            std::string text = std::strerror(error);
            if (!text.empty()) text[0] = static_cast<char>(std::tolower(text[0]));
            return text;
        }
    }
}

namespace {

std::string reason(int error) {
    return file_error_text(error);
}

std::string kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return "is a directory";
    if (S_ISCHR(mode)) return "is a character device, not a regular file";
    if (S_ISBLK(mode)) return "is a block device, not a regular file";
    if (S_ISFIFO(mode)) return "is a FIFO, not a regular file";
    if (S_ISSOCK(mode)) return "is a socket, not a regular file";
    return "is not a regular file";
}

Error cannot_write(const std::string& shown, const std::string& why) {
    return Error(shown + ": cannot be written: " + why);
}

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string base_of(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path with every symbolic link along its last part followed; the
// path itself when nothing is there yet.
std::string follow_links(const std::string& path) {
    std::string current = path;
    for (int step = 0; step < kMaxLinkSteps; ++step) {
        struct stat info = {};
        if (lstat(current.c_str(), &info) != 0) {
            if (errno == ENOENT) return current;
            throw cannot_write(path, reason(errno));
        }
        if (!S_ISLNK(info.st_mode)) return current;
        std::vector<char> link(PATH_MAX);
        const ssize_t length = readlink(current.c_str(), link.data(), link.size());
        if (length < 0) throw cannot_write(path, reason(errno));
        std::string next(link.data(), static_cast<std::size_t>(length));
        if (next.empty()) throw cannot_write(path, "is an empty symbolic link");
        const std::string folder = folder_of(current);
        current = next.front() == '/' || folder == "." ? next : folder + "/" + next;
    }
    throw cannot_write(path, reason(ELOOP));
}

mode_t new_file_mode() {
    const mode_t mask = umask(0);
    umask(mask);
    return kNewFileMode & ~mask;
}

}  // namespace

OutputFile::OutputFile(const std::string& path) : path_(path) {
    if (path == kStandardOutputPath) {
        standard_output_ = true;
        stream_ = std::tmpfile();
        if (stream_ == nullptr) throw cannot_write("standard output", reason(errno));
        return;
    }
    if (path.empty()) throw Error("an output is named by an empty path");
    target_ = follow_links(path);
    const std::string shown = target_ == path ? path : path + " (a link to " + target_ + ")";
    if (target_.back() == '/') throw cannot_write(shown, "names a directory, not a file");

    mode_t mode = new_file_mode();
    struct stat info = {};
    if (stat(target_.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) throw cannot_write(shown, kind_of(info.st_mode));
        if (access(target_.c_str(), W_OK) != 0) throw cannot_write(shown, reason(errno));
        target_exists_ = true;
        target_device_ = info.st_dev;
        target_inode_ = info.st_ino;
        mode = info.st_mode & kPermissionBits;
    } else if (errno != ENOENT) {
        throw cannot_write(shown, reason(errno));
    }
    const uid_t owner = target_exists_ ? info.st_uid : static_cast<uid_t>(-1);
    const gid_t group = target_exists_ ? info.st_gid : static_cast<gid_t>(-1);

    const std::string folder = folder_of(target_);
    if (stat(folder.c_str(), &info) != 0) {
        throw cannot_write(shown, errno == ENOENT ? "no such directory " + folder : reason(errno));
    }
    if (!S_ISDIR(info.st_mode)) throw cannot_write(shown, folder + " is not a directory");
    folder_device_ = info.st_dev;
    folder_inode_ = info.st_ino;

    install_signal_handlers();
    std::string temporary = target_ + kTemporarySuffix;
    int descriptor = -1;
    {
        const SignalsHeld held;
        descriptor = mkstemp(temporary.data());
        if (descriptor < 0) throw cannot_write(shown, reason(errno));
        registration_ = note_temporary(temporary);
        if (registration_ < 0) {
            close(descriptor);
            unlink(temporary.c_str());
            throw cannot_write(shown, "too many outputs open at once");
        }
    }
    temporary_ = temporary;
    // The file put in place keeps the target's permissions (and, where
    // the user may give it, its owner) or gets a new file's.
    if (fchmod(descriptor, mode) != 0 ||
        (target_exists_ && fchown(descriptor, owner, group) != 0 && errno != EPERM)) {
        const int error = errno;
        close(descriptor);
        remove_temporary();
        throw cannot_write(shown, reason(error));
    }
    stream_ = fdopen(descriptor, "wb");
    if (stream_ == nullptr) {
        const int error = errno;
        close(descriptor);
        remove_temporary();
        throw cannot_write(shown, reason(error));
    }
}

OutputFile::~OutputFile() {
    if (!placed_) remove_temporary();
}

bool OutputFile::same_target(const OutputFile& other) const {
    if (standard_output_ || other.standard_output_) {
        return standard_output_ == other.standard_output_;
    }
    if (target_exists_ && other.target_exists_) {
        return target_device_ == other.target_device_ && target_inode_ == other.target_inode_;
    }
    return folder_device_ == other.folder_device_ && folder_inode_ == other.folder_inode_ &&
           base_of(target_) == base_of(other.target_);
}

void OutputFile::finish() {
    if (finished_) return;
    const std::string shown = standard_output_ ? "standard output" : path_;
    if (standard_output_) {
        if (std::fflush(stream_) != 0 || std::ferror(stream_)) {
            throw cannot_write(shown, reason(errno));
        }
        finished_ = true;
        return;
    }
    const bool flushed = std::fflush(stream_) == 0 && !std::ferror(stream_);
    const int flush_error = errno;
    const bool closed = std::fclose(stream_) == 0;
    const int close_error = errno;
    stream_ = nullptr;
    if (!flushed || !closed) {
        remove_temporary();
        throw cannot_write(shown, reason(!flushed ? flush_error : close_error));
    }
    finished_ = true;
}

void OutputFile::place() {
    finish();
    if (placed_) return;
    if (standard_output_) {
        std::rewind(stream_);
        std::vector<char> block(kCopyBlock);
        std::size_t read = 0;
        while ((read = std::fread(block.data(), 1, block.size(), stream_)) > 0) {
            if (std::fwrite(block.data(), 1, read, stdout) != read) break;
        }
        const bool copied =
            !std::ferror(stream_) && !std::ferror(stdout) && std::fflush(stdout) == 0;
        const int error = errno;
        std::fclose(stream_);
        stream_ = nullptr;
        placed_ = true;
        if (!copied) throw cannot_write("standard output", reason(error));
        return;
    }
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        const int error = errno;
        remove_temporary();
        throw cannot_write(path_, reason(error));
    }
    forget_temporary(registration_);
    registration_ = -1;
    temporary_.clear();
    placed_ = true;
}

void OutputFile::commit() {
    place();
}

void OutputFile::remove_temporary() {
    if (stream_ != nullptr) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (!temporary_.empty()) {
        unlink(temporary_.c_str());
        temporary_.clear();
    }
    forget_temporary(registration_);
    registration_ = -1;
}

void commit_together(std::span<OutputFile* const> outputs) {
    for (OutputFile* output : outputs) output->finish();
    for (OutputFile* output : outputs) output->place();
}

}  // namespace host
