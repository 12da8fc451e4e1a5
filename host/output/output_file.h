// The files a tool writes for its user (pictures, recordings): written
// whole or not at all, only ever to a regular file.
//
// Opening an output checks where its path leads before anything is
// written: a symbolic link is followed to its target, and what is there
// must be a regular file the user may write, or nothing yet in an existing
// folder. A device, a FIFO, a socket or a folder is refused and left as it
// is. What is written goes to a temporary file of a name of its own beside
// the target (several runs writing to one path never share one), which
// commit() renames over the target once complete. The temporary is removed
// when the output goes without being committed (every failure) and when
// the program is stopped by SIGINT, SIGTERM, SIGHUP or SIGPIPE.
//
// The path "-" is standard output: what is written is kept in a temporary
// file of no name and copied out at commit, so a failure before then
// writes nothing there either.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <span>
#include <string>

namespace host {

inline constexpr const char* kStandardOutputPath = "-";

class OutputFile {
  public:
    // Throws host::Error "<path>: cannot be written: <why>" (no such
    // directory, permission denied, is a directory, is a FIFO, ...).
    explicit OutputFile(const std::string& path);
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
    int registration_ = -1;  // slot of the temporary among those removed on a signal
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

// Commits several outputs so that either all are put in place or none is:
// every one is completed first, and only then are they renamed into place.
void commit_together(std::span<OutputFile* const> outputs);

}  // namespace host
