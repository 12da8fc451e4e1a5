#include "host/output/output_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

#include "host/host_error.h"

namespace host {
namespace {

// As many symbolic links as the system itself follows in one path.
constexpr int kMaxLinkSteps = 40;
// The temporary's name: the target's, then this and kTemporaryLetters
// letters of its own.
constexpr const char* kTemporarySuffix = ".part-";
constexpr int kTemporaryLetters = 6;
constexpr std::string_view kNameLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// Names tried before giving up when every one is taken.
constexpr int kNameAttempts = 100;
// A temporary is made for its owner alone until it is complete.
constexpr mode_t kTemporaryMode = 0600;
// Standard output is written in blocks of this many bytes.
constexpr std::size_t kCopyBlock = 1 << 16;
// A new file may be read and written by all whom the umask lets.
constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kPermissionBits = 07777;
// The environment variable a test gives the free space in.
constexpr const char* kTestFreeSpaceVariable = "GAUGE_TEST_FREE_BYTES";

// The signals that stop the program after its temporaries are removed.
constexpr int kCleanedSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// The temporaries a signal that stops the program removes (or keeps). The
// handler only reads them, so their room is fixed; a slot is marked in use
// once its names are complete, and before its file is made.
constexpr int kMaxTemporaries = 16;
struct TemporarySlot {
    std::atomic<bool> used;
    bool keep;              // renamed onto the target rather than removed
    char path[PATH_MAX];    // the temporary
    char target[PATH_MAX];  // where a kept one goes
};
TemporarySlot temporaries[kMaxTemporaries];
std::mutex temporaries_mutex;  // between threads taking and freeing slots
// Set by the first stopping signal: from then on no slot is taken, and the
// handler alone touches the temporaries.
std::atomic<bool> stopping{false};
// Set once the first stopping signal has dealt with every temporary.
std::atomic<bool> cleaned{false};

extern "C" void clean_up_and_stop(int signal_number) {
    // Only async-signal-safe calls: unlink, rename, sigaction, raise.
    if (!stopping.exchange(true)) {
        for (const TemporarySlot& slot : temporaries) {
            if (!slot.used.load()) continue;
            if (slot.keep) {
                rename(slot.path, slot.target);
            } else {
                unlink(slot.path);
            }
        }
        cleaned.store(true);
    } else {
        // Another thread took the first signal and is at work: the program
        // stops once it is done.
        while (!cleaned.load()) {
        }
    }
    struct sigaction default_action = {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    sigaction(signal_number, &default_action, nullptr);
    // Held back until the handler returns, then stops the program as the
    // signal would have.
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
            // The handler stays installed, and holds back every cleaned
            // signal in its thread while it runs.
            struct sigaction handler = {};
            handler.sa_handler = clean_up_and_stop;
            handler.sa_flags = 0;
            sigemptyset(&handler.sa_mask);
            for (const int held : kCleanedSignals) sigaddset(&handler.sa_mask, held);
            sigaction(signal_number, &handler, nullptr);
        }
    });
}

// Holds the cleaned signals back in this thread for as long as it lives.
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

// A slot for the temporary's name, or -1 when none can be had: every slot
// is taken, the names are too long, or a signal is stopping the program.
int note_temporary(const std::string& path, const std::string& target, bool keep) {
    const std::lock_guard<std::mutex> lock(temporaries_mutex);
    if (path.size() >= PATH_MAX || target.size() >= PATH_MAX || stopping.load()) return -1;
    for (int i = 0; i < kMaxTemporaries; ++i) {
        TemporarySlot& slot = temporaries[i];
        if (slot.used.load()) continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        std::memcpy(slot.target, target.c_str(), target.size() + 1);
        slot.keep = keep;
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

// kTemporaryLetters letters for a temporary's name, from the system's
// random source.
std::string random_letters() {
    std::array<unsigned char, kTemporaryLetters> bytes{};
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t count = getrandom(bytes.data() + got, bytes.size() - got, 0);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        got += static_cast<std::size_t>(count);
    }
    static std::atomic<unsigned> counter{0};
    const unsigned mixed = counter.fetch_add(1) * 2654435761u ^ static_cast<unsigned>(getpid());
    std::string letters;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned value = bytes[i] ^ (mixed >> (4 * i));
        letters += kNameLetters[value % kNameLetters.size()];
    }
    return letters;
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

bool standard_output_open() {
    const int flags = fcntl(STDOUT_FILENO, F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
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

// The free space figure a test gives instead of the file system's
// (the environment's GAUGE_TEST_FREE_BYTES), or nothing.
std::optional<std::uint64_t> free_space_for_tests() {
    const char* given = std::getenv(kTestFreeSpaceVariable);
    if (given == nullptr) return std::nullopt;
    std::uint64_t bytes = 0;
    const char* end = given + std::strlen(given);
    const auto [at, error] = std::from_chars(given, end, bytes);
    if (error != std::errc() || at != end || at == given) return std::nullopt;
    return bytes;
}

// Makes the temporary beside the target under a name of its own, noted
// among those a stopping signal deals with before the file exists; its
// descriptor, open for writing.
int make_temporary(const std::string& target, const std::string& shown, bool keep,
                   std::string& temporary, int& registration) {
    const SignalsHeld held;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        temporary = target + kTemporarySuffix + random_letters();
        registration = note_temporary(temporary, target, keep);
        // A signal is stopping the program: this thread waits for it.
        while (registration < 0 && stopping.load()) pause();
        if (registration < 0) throw cannot_write(shown, "too many outputs open at once");
        const int descriptor =
            open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kTemporaryMode);
        if (descriptor >= 0) {
            // A signal another thread took as the file was made may have
            // missed it: it goes now, as the handler would have removed it,
            // and this thread waits for the signal to stop the program.
            if (stopping.load()) {
                close(descriptor);
                if (!keep) unlink(temporary.c_str());
                for (;;) pause();
            }
            return descriptor;
        }
        const int error = errno;
        forget_temporary(registration);
        registration = -1;
        if (error != EEXIST) throw cannot_write(shown, reason(error));
    }
    throw cannot_write(shown, "no free name for a temporary file beside it");
}

}  // namespace

OutputFile::OutputFile(const std::string& path, OnSignal on_signal) : path_(path) {
    if (path == kStandardOutputPath) {
        standard_output_ = true;
        if (!standard_output_open()) throw cannot_write("standard output", "it is closed");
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
    const bool keep = on_signal == OnSignal::keep;
    const int descriptor = make_temporary(target_, shown, keep, temporary_, registration_);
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
    // What a signal keeps is what reached the file: whole lines.
    if (keep) std::setvbuf(stream_, nullptr, _IOLBF, BUFSIZ);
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
        int error = 0;
        while (error == 0 && (read = std::fread(block.data(), 1, block.size(), stream_)) > 0) {
            if (std::fwrite(block.data(), 1, read, stdout) != read) error = errno;
        }
        if (error == 0 && std::ferror(stream_)) error = errno != 0 ? errno : EIO;
        if (error == 0 && std::fflush(stdout) != 0) error = errno;
        if (error == 0 && std::ferror(stdout)) error = EIO;
        std::fclose(stream_);
        stream_ = nullptr;
        placed_ = true;
        if (error != 0) throw cannot_write("standard output", reason(error));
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

void OutputFile::require_room(std::uint64_t bytes) const {
    const auto check = [&](int descriptor, const std::string& shown, const char* where) {
        std::uint64_t free = 0;
        if (const auto given = free_space_for_tests()) {
            free = *given;
        } else {
            struct statvfs space = {};
            if (fstatvfs(descriptor, &space) != 0) return;
            free = static_cast<std::uint64_t>(space.f_bavail) * space.f_frsize;
        }
        if (bytes <= free) return;
        throw cannot_write(shown, "it takes about " + byte_size_text(bytes) + " and " + where +
                                      " has " + byte_size_text(free) + " free");
    };
    if (stream_ == nullptr) return;
    if (!standard_output_) {
        check(fileno(stream_), path_, "its folder");
        return;
    }
    check(fileno(stream_), "standard output", "the folder of temporary files");
    struct stat info = {};
    if (fstat(STDOUT_FILENO, &info) == 0 && S_ISREG(info.st_mode)) {
        check(STDOUT_FILENO, "standard output", "the file system of the file it is");
    }
}

std::string byte_size_text(std::uint64_t bytes) {
    constexpr std::uint64_t kStep = 1000;
    constexpr const char* kUnits[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    if (bytes < kStep) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    double value = static_cast<double>(bytes);
    std::size_t unit = 0;
    for (value /= kStep; value >= kStep && unit + 1 < std::size(kUnits); value /= kStep) ++unit;
    // Three figures: "4.29 GB", "17.6 MB", "325 KB".
    char text[32];
    std::snprintf(text, sizeof(text),
                  value < 10    ? "%.2f %s"
                  : value < 100 ? "%.1f %s"
                                : "%.0f %s",
                  value, kUnits[unit]);
    return text;
}

void commit_together(std::span<OutputFile* const> outputs) {
    for (OutputFile* output : outputs) output->finish();
    // Standard output cannot be taken back: it goes first, and a failure
    // there leaves every file as it was.
    for (OutputFile* output : outputs) {
        if (output->is_standard_output()) output->place();
    }
    const SignalsHeld held;
    for (OutputFile* output : outputs) output->place();
}

}  // namespace host
