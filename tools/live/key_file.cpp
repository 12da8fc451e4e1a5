/*
 * Finds, reads or makes the key kept in a file. load_or_make_key first makes the missing folders,
 * then either replaces the key or opens the file, creating it when there is none; a file that
 * exists is checked for kind, owner, mode and content before its key is used. New keys come from
 * the system's random source through make_key and are written with a newline, which read_key
 * strips. Failures are thrown as host::Error, and a new file whose writing failed is removed
 * before the error goes on.
 */
#include "tools/live/key_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "host/host_error.h"

namespace live {
namespace {

namespace fs = std::filesystem;

// 256 bits.
constexpr std::size_t kKeyBytes = 32;
// 128 bits written in base64: the least a key file may hold.
constexpr std::size_t kShortestKey = 22;
constexpr std::size_t kLongestKey = 256;
constexpr mode_t kOwnerOnlyFile = 0600;
constexpr mode_t kOwnerOnlyFolder = 0700;
constexpr const char kUrlSafe[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string system_error(const std::string& what, int error) {
    return what + ": " + std::strerror(error);
}

// A file descriptor closed when it goes.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

// Takes six bits at a time from the top of those held. 32 bytes are 256 bits: 42 whole letters and
// 4 bits left, which are padded with zeros to a 43rd; no '=' is added. Old bits shifted out of the
// top of `bits` have been written already.
std::string base64url(const std::array<std::uint8_t, kKeyBytes>& bytes) {
    std::string text;
    std::uint32_t bits = 0;
    int held = 0;
    for (const std::uint8_t byte : bytes) {
        bits = (bits << 8) | byte;
        held += 8;
        while (held >= 6) {
            held -= 6;
            text += kUrlSafe[(bits >> held) & 0x3f];
        }
    }
    if (held > 0) text += kUrlSafe[(bits << (6 - held)) & 0x3f];
    return text;
}

// Each missing folder on the way to `folder`, made owner-only.
void make_folders(const fs::path& folder) {
    // Folders that exist keep the mode they have; EEXIST is the usual answer for the first parts
    // of the path.
    fs::path made;
    for (const fs::path& part : folder) {
        made /= part;
        if (::mkdir(made.c_str(), kOwnerOnlyFolder) != 0 && errno != EEXIST) {
            throw host::Error(system_error("cannot make the key's folder " + made.string(), errno));
        }
    }
}

void write_whole(int fd, const std::string& text, const fs::path& file) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        // A signal may interrupt a write, and a write may take only part: the loop goes on from
        // what is done.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) throw host::Error(system_error("cannot write " + file.string(), errno));
        done += static_cast<std::size_t>(written);
    }
    // The text must be on the disk before replace_key renames the file, so that a crash does not
    // leave the final name on an empty file.
    if (::fsync(fd) != 0) throw host::Error(system_error("cannot write " + file.string(), errno));
}

// The key of an open key file, after checking whose it is and who may read it.
std::string read_key(int fd, const fs::path& file) {
    const std::string name = "the key file " + file.string();
    struct stat facts {};
    // The facts are those of the open descriptor, not of the path, so the file checked is the file
    // read.
    if (::fstat(fd, &facts) != 0) throw host::Error(system_error("cannot read " + name, errno));
    if (!S_ISREG(facts.st_mode)) throw host::Error(name + " is not a regular file");
    if (facts.st_uid != ::geteuid()) {
        throw host::Error(name + " belongs to another user; give your own (--key-file)");
    }
    if ((facts.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(facts.st_mode & 07777));
        throw host::Error(name + " may be read or changed by others (mode " + mode +
                          "): make it owner-only (chmod 600) or remove it for a new key");
    }
    // Room for the longest key and a line end of two characters. A text of 300 key characters is
    // cut to 258, still too long for looks_like_key, and so refused.
    std::array<char, kLongestKey + 2> buffer{};
    std::size_t held = 0;
    while (held < buffer.size()) {
        const ssize_t got = ::read(fd, buffer.data() + held, buffer.size() - held);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw host::Error(system_error("cannot read " + name, errno));
        if (got == 0) break;
        held += static_cast<std::size_t>(got);
    }
    std::string key(buffer.data(), held);
    while (!key.empty() && (key.back() == '\n' || key.back() == '\r')) key.pop_back();
    if (!looks_like_key(key)) {
        throw host::Error(name + " holds no key: remove it, or run with --new-key");
    }
    return key;
}

// A new key written whole beside `file` and renamed over it.
std::string replace_key(const fs::path& file) {
    const std::string key = make_key();
    std::string temporary = file.string() + ".new-XXXXXX";
    // The temporary file lies in the same folder because a rename works only within one file
    // system; whoever opens the file finds the old key or the new one, not a part.
    Descriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0) throw host::Error(system_error("cannot write " + file.string(), errno));
    try {
        if (::fchmod(fd.get(), kOwnerOnlyFile) != 0) {
            throw host::Error(system_error("cannot write " + file.string(), errno));
        }
        write_whole(fd.get(), key + "\n", file);
        if (::rename(temporary.c_str(), file.c_str()) != 0) {
            throw host::Error(system_error("cannot replace " + file.string(), errno));
        }
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    return key;
}

}  // namespace

fs::path default_key_file() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative path is ignored, here and for HOME, since it would depend on the folder the
    // program starts in.
    if (config != nullptr && config[0] == '/') return fs::path(config) / "gaugeview" / "key";
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        const passwd* user = ::getpwuid(::geteuid());
        home = user != nullptr ? user->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] != '/') {
        throw host::Error("no folder for the key: set HOME or XDG_CONFIG_HOME, or give --key-file");
    }
    return fs::path(home) / ".config" / "gaugeview" / "key";
}

std::string make_key() {
    std::array<std::uint8_t, kKeyBytes> bytes{};
    std::size_t held = 0;
    while (held < bytes.size()) {
        const ssize_t got = ::getrandom(bytes.data() + held, bytes.size() - held, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw host::Error(system_error("cannot make a key", errno));
        held += static_cast<std::size_t>(got);
    }
    return base64url(bytes);
}

bool looks_like_key(const std::string& text) {
    if (text.size() < kShortestKey || text.size() > kLongestKey) return false;
    // The same alphabet make_key writes in, so a space, a line break inside the text or a '=' is
    // refused.
    return text.find_first_not_of(kUrlSafe) == std::string::npos;
}

std::string load_or_make_key(const fs::path& file, bool replace) {
    if (file.has_parent_path()) make_folders(file.parent_path());
    if (replace) return replace_key(file);
    for (int attempt = 0; attempt < 2; ++attempt) {
        // O_NOFOLLOW turns a symbolic link into ELOOP, handled below; O_NONBLOCK keeps the open
        // from waiting on a pipe, which read_key then refuses.
        Descriptor existing(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
        if (existing.get() >= 0) return read_key(existing.get(), file);
        if (errno == ELOOP) {
            throw host::Error("the key file " + file.string() +
                              " is a symbolic link; give the file itself (--key-file)");
        }
        if (errno != ENOENT) {
            throw host::Error(system_error("cannot read the key file " + file.string(), errno));
        }
        // O_EXCL makes the creation fail if another process was faster; the second attempt then
        // reads that file.
        Descriptor made(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                               kOwnerOnlyFile));
        if (made.get() < 0 && errno == EEXIST) continue;  // made meanwhile: read it
        if (made.get() < 0) {
            throw host::Error(system_error("cannot make the key file " + file.string(), errno));
        }
        const std::string key = make_key();
        try {
            // The umask may have taken bits from the mode given to open; this sets it exactly.
            if (::fchmod(made.get(), kOwnerOnlyFile) != 0) {
                throw host::Error(system_error("cannot write " + file.string(), errno));
            }
            write_whole(made.get(), key + "\n", file);
        } catch (...) {
            ::unlink(file.c_str());
            throw;
        }
        return key;
    }
    throw host::Error("cannot make the key file " + file.string() + ": it keeps changing");
}

}  // namespace live
