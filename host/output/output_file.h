// The files a tool writes for its user (pictures, recordings, films):
// written whole or not at all, only ever to a regular file.
//
// Opening an output checks where its path leads before anything is
// written: a symbolic link is followed to its target, and what is there
// must be a regular file the user may write, or nothing yet in an existing
// folder. A device, a FIFO, a socket or a folder is refused and left as it
// is. What is written goes to a temporary file of a name of its own beside
// the target (several runs writing to one path never share one), which
// commit() renames over the target once complete. The temporary is removed
// when the output goes without being committed (every failure).
//
// When SIGINT, SIGTERM, SIGHUP or SIGPIPE stops the program, every
// temporary is removed first, once, however many of those signals arrive
// and in whichever threads; the program then stops by the signal. The
// temporaries' names are noted in a table of fixed room before the files
// are made, so none is made that the signal would miss. An output opened
// to keep what it holds on a signal (a live recording) is renamed into
// place instead; its stream writes each line through as it ends, so the
// file kept holds whole lines.
//
// The path "-" is standard output: what is written is kept in a temporary
// file of no name and copied out at commit, so a failure before then
// writes nothing there either. A standard output that is closed (or open
// only for reading) is refused when the output is opened.
//
// An output that is to grow large says so first (require_room()): it is
// refused, before anything is written, when its folder has less room.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace host {

inline constexpr const char* kStandardOutputPath = "-";

// What becomes of an output's temporary when a signal stops the program.
enum class OnSignal {
    remove,  // gone: the target stays as it was
    keep,    // put in place with what it holds (a live recording)
};

class OutputFile {
  public:
    // Throws host::Error "<path>: cannot be written: <why>" (no such
    // directory, permission denied, is a directory, is a FIFO, ...).
    explicit OutputFile(const std::string& path, OnSignal on_signal = OnSignal::remove);
    // Removes the temporary unless the output was committed.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // The path as given, for messages.
    const std::string& path() const { return path_; }
    bool is_standard_output() const { return standard_output_; }
    // Where the bytes go until commit.
    std::FILE* stream() const { return stream_; }
    // True when both outputs lead to the same file.
    bool same_target(const OutputFile& other) const;

    // Throws host::Error, before anything is written, when `bytes` more
    // would not fit in the free space where the output is written (for
    // standard output: where it is held until commit, and the file standard
    // output is, when it is one):
    //     "x.wav: cannot be written: it takes about 4.29 GB and its folder has 1.05 GB free"
    void require_room(std::uint64_t bytes) const;

    // Completes the file and puts it in place; throws host::Error naming
    // why it could not, with the temporary removed and the target as it was.
    void commit();

    // The two halves of commit(), for outputs committed together: finish()
    // flushes and closes the temporary (throwing, with the target untouched,
    // when it cannot), place() puts it where it goes.
    void finish();
    void place();

  private:
    void remove_temporary();

    std::string path_;
    bool standard_output_ = false;
    std::string target_;     // the path with its symbolic links followed
    std::string temporary_;  // beside the target; empty for standard output
    std::FILE* stream_ = nullptr;
    int registration_ = -1;  // slot of the temporary among those a signal sees
    dev_t folder_device_ = 0;
    ino_t folder_inode_ = 0;
    bool target_exists_ = false;
    dev_t target_device_ = 0;
    ino_t target_inode_ = 0;
    bool finished_ = false;
    bool placed_ = false;
};

// Why a file could not be written, in a few words: "no such directory",
// "permission denied", "no space left on the device", ...
std::string file_error_text(int error);

// Whether standard output may be written: open, and not for reading only
// (a closed one may be held by the null device, open for reading).
bool standard_output_open();

// A size in bytes as a person reads it, in powers of 1000: "512 bytes",
// "176 KB", "4.29 GB".
std::string byte_size_text(std::uint64_t bytes);

// Commits several outputs so that either all are put in place or none is:
// every one is completed first; then standard output, which cannot be taken
// back, is written, and only once it is are the files renamed into place.
void commit_together(std::span<OutputFile* const> outputs);

}  // namespace host
