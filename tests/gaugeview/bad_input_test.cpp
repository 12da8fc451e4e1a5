// gaugeview given bad input, as a user would give it: one table of
// commands, each with the exit status it must end with, what it must say
// on standard error (one line for a refusal, "gaugeview: ..."), and the
// folder it worked in afterwards: nothing left behind, nothing it was
// pointed at changed (a FIFO, a socket, a folder, a link all stay as they
// were), and only the files a run that succeeds writes, whole.
//
// Each row runs in a folder of its own, made for it with everything the
// rows point at: a FIFO, a socket, a device (where the system lets the
// tests make one; the rows that use it are skipped elsewhere), folders,
// links (to a file, to the FIFO, to nothing, in a loop), a folder and a
// file the user may not write, a module cut short, a Windows module, panel
// files (one the user may not read, one too large). Nothing outside that
// folder is touched.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Both target.png and locked.png hold this text. It matches none of the signatures below, so a row
// that writes through link.png passes its kind check when target.png was really replaced.
constexpr const char* kUntouched = "a file the run must leave as it is\n";
constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The letters are listed one by one so that sizeof gives 4. A string literal would add a
// terminating zero, and the comparison would then ask for a fifth byte.
constexpr char kWaveSignature[] = {'R', 'I', 'F', 'F'};
constexpr std::uint8_t kWebmSignature[] = {0x1A, 0x45, 0xDF, 0xA3};
// The unprivileged user a row that needs one runs as, when the tests run as root.
constexpr uid_t kNobody = 65534;
// Set before the user id in run_gaugeview, because a process that has given up root can no longer
// change its group.
constexpr gid_t kNoGroup = 65534;
// The device the rows' folder holds: a character device that reads as
// endless zeros (the system's "full"), named as the rows name it.
constexpr unsigned kDeviceMajor = 1;
// On Linux, character device 1, 7 is /dev/full. Writes to it fail with ENOSPC, which the rows
// using Output::full expect to see reported as "no space left on the device".
constexpr unsigned kDeviceMinor = 7;
// This is both the file's name in the row's folder and the word the rows pass as an argument. The
// table test compares arguments with it to find the rows that need the device. It must stay above
// kBadInputs, which copies it while the file's globals are being initialised in order.
const std::string kDevice = "zeros";
// A panel file larger than a panel file may be (1 MiB).
constexpr std::uintmax_t kHugePanelBytes = 2 << 20;

// A file that is missing or cannot be opened gives an empty string, not an error. The callers lean
// on this: an output that was never written fails its signature check.
std::string read_file(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The stream is a temporary, so it is flushed and closed at the end of the statement. The bytes
// are in place before a caller changes the file's permissions or starts a run.
void write_file(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The length is compared first, so memcmp never reads past the end of a short text. An empty or
// shorter text is simply no match.
bool starts_with_bytes(const std::string& text, const void* bytes, std::size_t count) {
    return text.size() >= count && std::memcmp(text.data(), bytes, count) == 0;
}

// What the folder holds: each entry's kind and, for a file, its bytes;
// for a link, where it leads.
void take_snapshot(const fs::path& folder, const fs::path& top,
                   std::map<std::string, std::string>& entries) {
    // Walks the folder and calls itself for subfolders, adding to one shared map. Entries are
    // classed by what they are themselves, not by what they lead to, and links are never entered.
    for (const auto& entry : fs::directory_iterator(folder)) {
        // Names are taken relative to the top folder, so a nested file gets a key such as
        // "panels/huge.cfg". The path is worked out as text alone, which leaves links unresolved.
        const std::string name = entry.path().lexically_relative(top).string();
        // symlink_status looks at the link itself. Plain status would follow it, which fails on
        // loop_a and loop_b and would class link_to_fifo.png as a FIFO.
        const fs::file_status status = fs::symlink_status(entry.path());
        if (fs::is_symlink(status)) {
            entries[name] = "link to " + fs::read_symlink(entry.path()).string();
        } else if (fs::is_regular_file(status)) {
            // The mode is part of the entry, so a run that rewrote a file with the same bytes but
            // other permissions would still show as a change. It is printed in decimal: mode 0644
            // becomes "file 420: ...".
            const auto permissions = static_cast<unsigned>(status.permissions());
            // When the tests do not run as root, panels/locked.cfg cannot be opened and reads as
            // empty. It does so in both snapshots, so the comparison still holds.
            entries[name] = "file " + std::to_string(permissions) + ": " + read_file(entry.path());
        } else if (fs::is_directory(status)) {
            entries[name] = "folder";
            take_snapshot(entry.path(), top, entries);
        } else if (fs::is_fifo(status)) {
            // Only the kind is noted. Opening a FIFO to read it would block until something opened
            // the other end for writing.
            entries[name] = "fifo";
        } else if (fs::is_socket(status)) {
            entries[name] = "socket";
        } else {
            // The device ends up here and is not read, since its zeros never end.
            entries[name] = "other";
        }
    }
}

// The map is sorted by name, so two snapshots compare equal whatever order the directory lists its
// entries in.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    take_snapshot(folder, folder, entries);
    return entries;
}

// A program started from a terminal hears SIGINT and SIGTERM, whatever the
// test runner was started with.
void as_a_user_starts_it() {
    // A signal that is ignored stays ignored across exec, so a runner that ignores SIGINT would
    // pass that on to gaugeview. The children call this just before they exec, which leaves the
    // test program's own settings alone.
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    signal(SIGPIPE, SIG_DFL);
}

// Waits for the child at most `limit`, then stops it; its wait status.
int wait_for(pid_t child, std::chrono::seconds limit) {
    // The steady clock is used so that a change of the system's time neither shortens nor
    // stretches the limit.
    const auto give_up = std::chrono::steady_clock::now() + limit;
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child still runs. Once the child has ended it
    // returns the child's id, fills in the status and reaps it, so the loop stops and the process
    // is gone.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > give_up) {
            // SIGKILL cannot be caught or ignored, so the blocking waitpid that follows is sure to
            // have something to collect. The status returned then says "stopped by signal 9", and
            // ADD_FAILURE marks the test as failed without leaving this function.
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            ADD_FAILURE() << "gaugeview did not end within " << limit.count() << " s";
            return status;
        }
        // The end of a child is noticed up to about 10 ms late. The run times that signal_runs
        // measures through this function include that delay.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // This is the raw wait status, not an exit code. Callers take it apart with WIFEXITED,
    // WEXITSTATUS, WIFSIGNALED and WTERMSIG.
    return status;
}

// What run_gaugeview hands back. The standard output text is filled only for Output::file and is
// empty for the other two kinds.
struct Finished {
    int status = -1;  // the exit status, or 128 + the signal that stopped it
    std::string out;
    std::string err;
};

// What a run's standard output is.
enum class Output {
    file,    // a file of the scratch folder
    closed,  // no standard output at all
    full,    // the rows' folder's device, which is full to every write
};

// How a row runs gaugeview, beside its arguments.
struct RunAs {
    bool unprivileged = false;  // as a user who may not write everywhere, when root
    Output output = Output::file;
    // Set in the child alone, after the fork, so one row's settings never reach the test program
    // or the next row. A setting replaces a variable of the same name that the tests were started
    // with.
    std::vector<std::string> environment{};  // NAME=VALUE, added to the row's own
};

// Runs gaugeview with the arguments, in `folder` as its working folder.
Finished run_gaugeview(const std::vector<std::string>& arguments, const fs::path& folder,
                       const fs::path& scratch, const RunAs& as = {}) {
    // Both capture files lie in the scratch folder, beside the row's folder and not in it. Inside
    // it they would appear in the second snapshot as a change.
    const fs::path out = scratch / "stdout";
    const fs::path err = scratch / "stderr";
    const fs::path full = folder / kDevice;
    // GAUGEVIEW is the program's path, fixed when the tests are built. It also serves as argv[0],
    // and execv uses it as it stands, without a search of PATH.
    std::vector<std::string> words = {GAUGEVIEW};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of `words`, so they are taken only when that list is
    // complete. Adding a word afterwards could move the strings and leave argv pointing at freed
    // memory.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child == 0) {
        // The device is opened without O_CREAT, so if it is missing the child ends with 126 and no
        // ordinary file takes its place. Output::closed opens the capture file like the normal
        // case and has its standard output closed further down.
        const int out_file = as.output == Output::full
                                 ? open(full.c_str(), O_WRONLY)
                                 : open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        const int err_file = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        // The output files are opened before chdir, so their paths are read from the test's own
        // working folder. The statuses the table expects are 0, 1 and 2, so a 126 from a failed
        // setup shows up as a mismatch.
        if (out_file < 0 || err_file < 0 || dup2(out_file, STDOUT_FILENO) < 0 ||
            dup2(err_file, STDERR_FILENO) < 0 || chdir(folder.c_str()) != 0) {
            _exit(126);
        }
        // Closed after dup2 has put a file there, so descriptor 1 is really free when gaugeview
        // starts, whatever the tests themselves had on it.
        if (as.output == Output::closed) close(STDOUT_FILENO);
        // The group goes first, while the process is still root and may change it. When the tests
        // do not run as root the whole step is skipped, as the permission bits already bind an
        // ordinary user. Files and working folder are set up by now, so the drop does not affect
        // them.
        if (as.unprivileged && geteuid() == 0 && (setgid(kNoGroup) != 0 || setuid(kNobody) != 0)) {
            _exit(126);
        }
        for (const std::string& setting : as.environment) {
            // Split at the first equals sign, so a value may contain more of them.
            // "GAUGE_TEST_FREE_BYTES=100000" gives the name GAUGE_TEST_FREE_BYTES and the value
            // "100000".
            const std::size_t equals = setting.find('=');
            setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
        }
        as_a_user_starts_it();
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit ends the child at once, without running the test
        // program's exit handlers or flushing its buffered output a second time.
        _exit(127);
    }
    const int status = wait_for(child, std::chrono::seconds(60));
    Finished run;
    // Folds both ways of ending into one number, as shells do. A run that exits with 2 gives 2,
    // and one stopped by SIGKILL (9) gives 137, which no row expects.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = as.output == Output::file ? read_file(out) : "";
    run.err = read_file(err);
    return run;
}

// Keeps the first 4096 bytes. The file still begins like the real module, so the rows using it
// expect "cut short", where a panel file given as a module gets "not an ELF shared object".
std::string module_copy_cut_short(const fs::path& folder) {
    const std::string bytes = read_file(FIXTURE_ELEMENTS);
    write_file(folder / "cut.so", bytes.substr(0, 4096));
    return (folder / "cut.so").string();
}

// A copy of the fixture module whose last bitmap says it has 4 bits a pixel,
// which the host does not read: it refuses that bitmap and runs the rest.
std::string module_copy_damaged(const fs::path& folder) {
    // Finds bitmap headers by their bytes, with no parsing of the module around them: the header
    // size 40, then, 12 bytes on, a plane count of 1. The last place where both hold is taken as
    // the last bitmap.
    std::string bytes = read_file(FIXTURE_ELEMENTS);
    // A bitmap resource starts with its info header: 40, width, height, 1 plane.
    const std::string header("\x28\0\0\0", 4);
    // The lengths are spelled out because these literals contain zero bytes. Without them the
    // string would end at the first zero and match far too much.
    const std::string one_plane("\x01\0", 2);
    std::size_t last = std::string::npos;
    // The search moves on one byte at a time after a hit, so a header that begins inside a false
    // match is still found. `last` is overwritten at each full match and ends on the final one.
    for (std::size_t at = bytes.find(header); at != std::string::npos;
         at = bytes.find(header, at + 1)) {
        // In the info header, size, width and height take 4 bytes each, so the planes stand at
        // offset 12 and the bits per pixel at 14. For a header found at 1000, those are bytes 1012
        // and 1014.
        if (bytes.compare(at + 12, 2, one_plane) == 0) last = at;
    }
    // Without a bitmap to change, the copy would be an intact module and the rows on damaged.so
    // would test nothing. The exception makes the test fail instead.
    if (last == std::string::npos) throw std::runtime_error("no bitmap in the fixture");
    // The depth is a 16-bit little-endian number, and this is its low byte. The high byte is zero
    // for the usual depths up to 32, so the field now reads 4.
    bytes[last + 14] = 4;
    write_file(folder / "damaged.so", bytes);
    return (folder / "damaged.so").string();
}

// The folder a row works in, with everything the rows point at.
class Workbench {
  public:
    // Everything is made in the constructor, so the first snapshot a test takes already holds it
    // all. Links may be made before or without their targets, as creating one does not look at
    // where it leads.
    Workbench() {
        // mkdtemp replaces the six X's in place with letters that make the name unique, so the
        // string must be writable. It creates the folder open to its owner alone, and the
        // permissions are widened below.
        std::string name = ::testing::TempDir() + "gaugeview_bad_input.XXXXXX";
        if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("no temporary folder");
        root_ = name;
        folder_ = root_ / "work";
        scratch_ = root_ / "scratch";
        fs::create_directories(folder_);
        fs::create_directories(scratch_);
        // Another user may pass through to the rows' folder, and write nowhere.
        fs::permissions(root_,
                        fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        fs::permissions(scratch_, fs::perms::all);

        write_file(folder_ / "target.png", kUntouched);
        // Nothing ever opens the other end. A gaugeview that opened this FIFO without looking
        // first would hang until wait_for stops it, and the row would fail.
        mkfifo((folder_ / "fifo").c_str(), 0644);
        fs::create_directory(folder_ / "folder");
        // The target is a bare name, resolved from the link's own folder. The same text appears in
        // the snapshot and in messages such as "link_to_fifo.png (a link to fifo)", so an absolute
        // target here would change what the rows must expect.
        fs::create_symlink("target.png", folder_ / "link.png");
        fs::create_symlink("fifo", folder_ / "link_to_fifo.png");
        // Its target does not exist yet. The row that writes through it expects the target file to
        // be created and the link itself to stay a link, which the snapshot checks.
        fs::create_symlink("made_through_the_link.png", folder_ / "dangling.png");
        // Each of the two leads to the other, so following either one ends in the system's "too
        // many levels of symbolic links".
        fs::create_symlink("loop_b", folder_ / "loop_a");
        fs::create_symlink("loop_a", folder_ / "loop_b");
        make_socket(folder_ / "socket");
        // Making a device node usually takes root. A failure is not an error here: it is
        // remembered, and the rows that need the device are skipped.
        has_device_ = mknod((folder_ / kDevice).c_str(), S_IFCHR | 0644,
                            makedev(kDeviceMajor, kDeviceMinor)) == 0;
        fs::create_directory(folder_ / "read_only");
        // Mode 0505: it can be listed and entered but not written. Root is not held back by these
        // bits, so the row that writes here runs as the unprivileged user.
        fs::permissions(folder_ / "read_only", fs::perms::owner_read | fs::perms::owner_exec |
                                                   fs::perms::others_read | fs::perms::others_exec);
        write_file(folder_ / "locked.png", kUntouched);
        // Mode 0404, set only after the text is written, because the owner could not open the file
        // for writing afterwards.
        fs::permissions(folder_ / "locked.png", fs::perms::owner_read | fs::perms::others_read);

        // The two spoilt copies go in the row's folder itself, not in modules. The listing and
        // "did you mean" rows look through modules and expect elements to be what they find there.
        module_copy_cut_short(folder_);
        module_copy_damaged(folder_);
        // A Windows module, by the bytes it begins with, named as a deliverable.
        write_file(folder_ / "deicer_pressure.gau", std::string("MZ") + std::string(510, '\0'));
        // elements.so is the one file in this folder. The rows on misspelt names rely on that: for
        // "elemnts" the suggestion can be nothing but "elements".
        fs::create_directory(folder_ / "modules");
        fs::copy_file(FIXTURE_ELEMENTS, folder_ / "modules" / "elements.so");
        write_panels();
        write_scenarios();
    }
    // Removing a file needs write permission on its folder, so read_only gets it back first, in
    // case a run left something inside. The forms taking an error_code are used so that nothing is
    // thrown from the destructor.
    ~Workbench() {
        std::error_code error;
        fs::permissions(folder_ / "read_only", fs::perms::owner_all, error);
        fs::remove_all(root_, error);
    }
    // Two copies would own the same folder, and the first to be destroyed would delete it under
    // the other.
    Workbench(const Workbench&) = delete;
    Workbench& operator=(const Workbench&) = delete;

    const fs::path& folder() const { return folder_; }
    const fs::path& scratch() const { return scratch_; }
    bool has_device() const { return has_device_; }

  private:
    // bind creates the entry in the folder, and closing the descriptor does not remove it. What
    // stays is a socket file that nobody listens on, which is enough for the rows.
    static void make_socket(const fs::path& path) {
        const int socket_file = socket(AF_UNIX, SOCK_STREAM, 0);
        // Starting from zeros and copying at most one byte less than the array holds keeps the
        // path ended by a zero.
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        bind(socket_file, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
        close(socket_file);
    }

    // Module paths in these files are written from the panels folder, hence "../modules". The
    // expected messages show them joined as "panels/../modules/...". The messages also quote line
    // numbers, so adding or removing a line in one of these texts means changing the rows that use
    // it.
    void write_panels() {
        const fs::path panels = folder_ / "panels";
        fs::create_directory(panels);
        // A gauge line reads: module, "!", gauge name, then x, y and width. This piece is the "!"
        // and the one gauge name the fixture module holds.
        const std::string elements = "!Fixture_Elements_Gauge";
        // Beside testing the lower-case section name, this is the valid panel that other rows
        // borrow, for example to ask for a window it lacks or a scale too large.
        write_file(panels / "lower_case.cfg",
                   "[window00]\ngauge00=../modules/elements.so" + elements + ", 0, 0, 48\n");
        write_file(panels / "comments.cfg",
                   "// the panel\n[Window00] // its one window\n"
                   "gauge00=../modules/elements.so" +
                       elements + ", 0, 0, 48 // the fixture\n");
        write_file(panels / "missing.cfg",
                   "[Window00]\ngauge00=../modules/no_such.so" + elements + ", 0, 0, 48\n");
        // Both lines lead to the same file under different spellings, so comparing the paths as
        // text would miss the repeat. The second gauge starts at x 50, past the first one's width
        // of 48, so overlap is not what is refused.
        write_file(panels / "twice.cfg", "[Window00]\ngauge00=../modules/elements.so" + elements +
                                             ", 0, 0, 48\ngauge01=" + FIXTURE_ELEMENTS_COPY_NAME +
                                             elements + ", 50, 0, 48\n");
        write_file(panels / "cut.cfg", "[Window00]\ngauge00=../cut.so" + elements + ", 0, 0, 48\n");
        write_file(panels / "huge_window.cfg",
                   "[Window00]\nsize_mm=100000,100000\n"
                   "gauge00=../modules/elements.so" +
                       elements + ", 0, 0, 48\n");
        write_file(panels / "wide_gauge.cfg",
                   "[Window00]\ngauge00=../modules/elements.so" + elements + ", 0, 0, 100000\n");
        // 2000000000 still fits a signed 32-bit integer (at most 2147483647). The row therefore
        // tests the check on the range, not a failure to read the number.
        write_file(panels / "far_gauge.cfg", "[Window00]\ngauge00=../modules/elements.so" +
                                                 elements + ", 2000000000, 0, 48\n");
        write_file(panels / "wrong_name.cfg",
                   "[Window00]\ngauge00=../modules/elements.so!Tachometer_Gauge, 0, 0, 50\n");
        // A bare name without a path, so it is looked up in the folder given by --modules and can
        // draw a suggestion, unlike the missing path in missing.cfg.
        write_file(panels / "misspelt.cfg",
                   "[Window00]\ngauge00=elemnts" + elements + ", 0, 0, 48\n");
        // -20 is within the -16384 to 16384 allowed for a position, so this passes the check that
        // stops far_gauge.cfg and meets the one on the panel's own edge.
        write_file(panels / "before_the_panel.cfg",
                   "[Window00]\ngauge00=../modules/elements.so" + elements + ", -20, 10, 48\n");
        write_file(panels / "past_the_panel.cfg",
                   "[Window00]\nsize_mm=60,60\ngauge00=../modules/elements.so" + elements +
                       ", 20, 10, 48\n");
        write_file(panels / "bad_line.cfg",
                   "[Window00]\ngauge00=../modules/elements.so" + elements + ", 0, zero, 50\n");
        write_file(panels / "locked.cfg",
                   "[Window00]\ngauge00=../modules/elements.so" + elements + ", 0, 0, 48\n");
        // No permission for anyone, set after the text is in. The row that reads it drops root,
        // who could open the file all the same.
        fs::permissions(panels / "locked.cfg", fs::perms::none);
        write_file(panels / "huge.cfg", "");
        // Growing an empty file fills it with zeros and usually takes no disk space. 2 << 20 is
        // 2097152 bytes, twice the limit the message names.
        fs::resize_file(panels / "huge.cfg", kHugePanelBytes);
    }

    void write_scenarios() {
        const fs::path scenarios = folder_ / "scenarios";
        fs::create_directory(scenarios);
        // The last time, 1e12, makes a film of 1000000000000 s. The row passes only if gaugeview
        // works out the length and refuses before it draws, since such a run would never end
        // within wait_for's limit.
        write_file(scenarios / "endless.txt", "t=0 engine1_rpm=2300\nt=1e12\n");
        // The three bytes in front are the UTF-8 byte order mark, which must not be taken as part
        // of the first "t=0". The film lasts only 0.2 s, so it also serves as the quick command of
        // the signal test.
        write_file(scenarios / "marked.txt", "\xEF\xBB\xBFt=0 engine1_rpm=1000\nt=0.2\n");
    }

    // The second name of the same module: a path from the panel's folder.
    static constexpr const char* FIXTURE_ELEMENTS_COPY_NAME = "./../modules/../modules/elements.so";

    // The one folder the destructor removes. The row's folder and the scratch folder both lie
    // inside it, so nothing else needs clearing up.
    fs::path root_;
    fs::path folder_;
    fs::path scratch_;
    bool has_device_ = false;
};

// How the expected message is compared depends on the status. For a failure, standard error must
// begin with it, so it may be just the start of a line; for a success it need only occur
// somewhere. An empty text matches anything, so a row with status 0 and "" demands no message.
struct BadInput {
    const char* name;
    std::vector<std::string> arguments;  // in the row's folder
    int status;
    std::string said;                    // in what it said on standard error
    std::vector<std::string> written{};  // files a run that succeeds writes, whole
    RunAs as{};                          // its standard output, user and environment
    std::string printed{};               // in what it printed on standard output
};

// GoogleTest prints a row through this when a test fails. Without it the parameter would be shown
// as raw bytes.
std::ostream& operator<<(std::ostream& out, const BadInput& row) {
    return out << row.name;
}

// Relative to the row's folder, which run_gaugeview makes the working folder. The messages repeat
// paths as given, so the rows need no knowledge of the temporary folder's name.
const std::string kElements = "modules/elements.so";
const std::string kNoPixel = "no pixel to draw";

// Sizes in the recording rows follow from 44100 samples a second at 4 bytes each, 176400 bytes a
// second. One second is about 176 KB and does not fit in 100000 bytes; 0.1 s is 17640 and does.
// 24347 s comes to 4294810800 bytes, just below 2^32 (4294967296), and one second more would pass
// it. Members left out at a row's end take their defaults, so a row needs `{}` for a member only
// when a later one is given.
const BadInput kBadInputs[] = {
    // Outputs: regular files only, a link followed to its target, and
    // nothing else written or left behind.
    {"OutputIsAFifo",
     {"render", kElements, "-o", "fifo"},
     1,
     "gaugeview: fifo: cannot be written: is a FIFO, not a regular file"},
    {"OutputLinksToAFifo",
     {"render", kElements, "-o", "link_to_fifo.png"},
     1,
     "gaugeview: link_to_fifo.png (a link to fifo): cannot be written: is a FIFO, not a regular "
     "file"},
    {"OutputIsASocket",
     {"render", kElements, "-o", "socket"},
     1,
     "gaugeview: socket: cannot be written: is a socket, not a regular file"},
    {"OutputIsAFolder",
     {"render", kElements, "-o", "folder"},
     1,
     "gaugeview: folder: cannot be written: is a directory"},
    {"OutputNamesAFolder",
     {"render", kElements, "-o", "new/"},
     1,
     "gaugeview: new/: cannot be written: names a directory, not a file"},
    {"OutputInNoSuchFolder",
     {"render", kElements, "-o", "no/such/folder/x.png"},
     1,
     "gaugeview: no/such/folder/x.png: cannot be written: no such directory no/such/folder"},
    {"OutputLinksInALoop",
     {"render", kElements, "-o", "loop_a"},
     1,
     "gaugeview: loop_a: cannot be written: too many levels of symbolic links"},
    {"OutputInAFolderNotWritable",
     {"render", kElements, "-o", "read_only/x.png"},
     1,
     "gaugeview: read_only/x.png: cannot be written: permission denied",
     {},
     {.unprivileged = true}},
    {"OutputFileNotWritable",
     {"render", kElements, "-o", "locked.png"},
     1,
     "gaugeview: locked.png: cannot be written: permission denied",
     {},
     {.unprivileged = true}},
    {"OutputThroughALink", {"render", kElements, "-o", "link.png"}, 0, "", {"target.png"}},
    {"OutputThroughADanglingLink",
     {"render", kElements, "-o", "dangling.png"},
     0,
     "",
     {"made_through_the_link.png"}},
    {"OutputToStandardOutput", {"render", kElements, "-o", "-"}, 0, "", {}, {}, "\x89PNG"},
    {"OutputToAClosedStandardOutput",
     {"render", kElements, "-o", "-"},
     1,
     "gaugeview: standard output: cannot be written: it is closed",
     {},
     {.output = Output::closed}},
    {"OutputToAFullStandardOutput",
     {"render", kElements, "-o", "-"},
     1,
     "gaugeview: standard output: cannot be written: no space left on the device",
     {},
     {.output = Output::full}},
    {"OutputNamedEmpty",
     {"render", kElements, "-o", ""},
     2,
     "gaugeview: render: --output: an empty name names no file (see gaugeview render --help)"},
    // What is printed reaches standard output, or the run fails.
    {"ListToAClosedStandardOutput",
     {"list", "--modules", "modules"},
     1,
     "gaugeview: standard output: cannot be written: it is closed",
     {},
     {.output = Output::closed}},
    {"InfoToAClosedStandardOutput",
     {"info", kElements},
     1,
     "gaugeview: standard output: cannot be written: it is closed",
     {},
     {.output = Output::closed}},
    {"HelpToAClosedStandardOutput",
     {"--help"},
     1,
     "gaugeview: standard output: cannot be written: it is closed",
     {},
     {.output = Output::closed}},
    {"ListToAFullStandardOutput",
     {"list", "--modules", "modules"},
     1,
     "gaugeview: standard output: cannot be written: no space left on the device",
     {},
     {.output = Output::full}},
    {"InfoToAFullStandardOutput",
     {"info", kElements},
     1,
     "gaugeview: standard output: cannot be written: no space left on the device",
     {},
     {.output = Output::full}},
    {"HelpToAFullStandardOutput",
     {"render", "--help"},
     1,
     "gaugeview: standard output: cannot be written: no space left on the device",
     {},
     {.output = Output::full}},
    // Both outputs or neither.
    {"RecordingIsAFifo",
     {"render", "cabin_sound", "-o", "picture.png", "--record", "fifo"},
     1,
     "gaugeview: fifo: cannot be written: is a FIFO, not a regular file"},
    {"RecordingInNoSuchFolder",
     {"render", "cabin_sound", "-o", "picture.png", "--record", "no/such.wav"},
     1,
     "gaugeview: no/such.wav: cannot be written: no such directory no"},
    {"BothOutputsOneFile",
     {"render", "cabin_sound", "-o", "same", "--record", "same"},
     1,
     "gaugeview: -o same and --record same name the same file"},
    {"BothOutputsOneFileThroughALink",
     {"render", "cabin_sound", "-o", "target.png", "--record", "link.png"},
     1,
     "gaugeview: -o target.png and --record link.png name the same file"},
    {"BothOutputs",
     {"render", "cabin_sound", "--click", "14,23", "-o", "on.png", "--record", "on.wav",
      "--seconds", "0.5"},
     0,
     "",
     {"on.png", "on.wav"}},
    {"RecordingToAFullStandardOutput",
     {"render", "cabin_sound", "--click", "14,23", "-o", "on.png", "--record", "-", "--seconds",
      "0.5"},
     1,
     "gaugeview: standard output: cannot be written: no space left on the device",
     {},
     {.output = Output::full}},
    {"PictureToAFullStandardOutput",
     {"render", "cabin_sound", "--click", "14,23", "-o", "-", "--record", "on.wav", "--seconds",
      "0.5"},
     1,
     "gaugeview: standard output: cannot be written: no space left on the device",
     {},
     {.output = Output::full}},
    {"RecordingNamedEmpty",
     {"render", "cabin_sound", "-o", "on.png", "--record", ""},
     2,
     "gaugeview: render: --record: an empty name names no file (see gaugeview render --help)"},
    {"SecondsWithoutARecording",
     {"render", "cabin_sound", "-o", "on.png", "--seconds", "2"},
     2,
     "gaugeview: render: --seconds is how long to record: give --record FILE too (see gaugeview "
     "render --help)"},
    // Sizes: checked before anything is made.
    {"ScaleTooLarge",
     {"render", kElements, "--scale", "1000", "-o", "big.png"},
     1,
     "gaugeview: --scale 1000: 48 x 40 pixels drawn 48000 x 40000, larger than the largest "
     "picture (16384 pixels a side)"},
    {"ScaleBelowAPixel",
     {"render", kElements, "--scale", "1e-9", "-o", "small.png"},
     1,
     "gaugeview: --scale 1e-09: 48 x 40 pixels drawn 0 x 0: " + kNoPixel},
    {"ScaleInfinite",
     {"render", kElements, "--scale", "inf", "-o", "x.png"},
     2,
     "gaugeview: render: --scale: 'inf' is not a finite number above zero"},
    {"ScaleNotANumber",
     {"render", kElements, "--scale", "nan", "-o", "x.png"},
     2,
     "gaugeview: render: --scale: 'nan' is not a finite number above zero"},
    {"SecondsInfinite",
     {"render", "cabin_sound", "-o", "x.png", "--record", "x.wav", "--seconds", "inf"},
     2,
     "gaugeview: render: --seconds: 'inf' is not a finite number above zero"},
    {"SecondsBelowASample",
     {"render", "cabin_sound", "-o", "x.png", "--record", "x.wav", "--seconds", "1e-9"},
     1,
     "gaugeview: --seconds 1e-09: records no sample (one sample is 1/44100 s)"},
    {"SecondsBeyondAWaveFile",
     {"render", "cabin_sound", "-o", "x.png", "--record", "x.wav", "--seconds", "100000"},
     1,
     "gaugeview: --seconds 100000: longer than a WAVE file holds (at most 24347 s of 44100 Hz "
     "stereo)"},
    // Work without bound: refused before it starts, and what will not fit.
    {"RecordingLongerThanAllowed",
     {"render", "cabin_sound", "-o", "x.png", "--record", "x.wav", "--seconds", "24347"},
     1,
     "gaugeview: --seconds 24347: a recording of 24347 s (about 4.29 GB) is longer than the "
     "3600 s allowed; give --max-seconds 24347 to make it"},
    {"FilmLongerThanAllowed",
     {"film", "scenarios/endless.txt", kElements, "-o", "x.webm"},
     1,
     "gaugeview: scenarios/endless.txt: a film of 1000000000000 s (about "},
    {"RecordingLargerThanTheFreeSpace",
     {"render", "cabin_sound", "-o", "x.png", "--record", "x.wav", "--seconds", "1"},
     1,
     "gaugeview: x.wav: cannot be written: it takes about 176 KB and its folder has 100 KB free",
     {},
     {.environment = {"GAUGE_TEST_FREE_BYTES=100000"}}},
    {"FilmLargerThanTheFreeSpace",
     {"film", "cruise", "-o", "x.webm"},
     1,
     "gaugeview: x.webm: cannot be written: it takes about 3.71 MB and its folder has 1.00 MB "
     "free",
     {},
     {.environment = {"GAUGE_TEST_FREE_BYTES=1000000"}}},
    {"RecordingWithinTheFreeSpace",
     {"render", "cabin_sound", "-o", "x.png", "--record", "x.wav", "--seconds", "0.1"},
     0,
     "",
     {"x.png", "x.wav"},
     {.environment = {"GAUGE_TEST_FREE_BYTES=100000"}}},
    {"PanelWindowTooLarge",
     {"panel", "panels/huge_window.cfg", "-o", "x.png"},
     1,
     "gaugeview: panels/huge_window.cfg: line 2: the window width 100000 is larger than a panel "
     "(16384 pixels)"},
    {"PanelGaugeTooWide",
     {"panel", "panels/wide_gauge.cfg", "-o", "x.png"},
     1,
     "gaugeview: panels/wide_gauge.cfg: line 2: width 100000 is larger than a panel (16384 "
     "pixels)"},
    {"PanelGaugeFarAway",
     {"panel", "panels/far_gauge.cfg", "-o", "x.png"},
     1,
     "gaugeview: panels/far_gauge.cfg: line 2: x 2000000000 lies outside -16384 to 16384"},
    {"PanelGaugeBeforeThePanel",
     {"panel", "panels/before_the_panel.cfg", "-o", "x.png"},
     1,
     "gaugeview: panels/before_the_panel.cfg: line 2: gauge00 at -20,10 lies outside the panel, "
     "which starts at 0,0"},
    {"PanelGaugePastThePanel",
     {"panel", "panels/past_the_panel.cfg", "-o", "x.png"},
     1,
     "gaugeview: panels/past_the_panel.cfg: line 3: gauge00 at 20,10, drawn 48 x 40, reaches past "
     "the panel's 60 x 60 (size_mm)"},
    {"PanelScaleTooLarge",
     {"panel", "panels/lower_case.cfg", "--scale", "1000", "-o", "x.png"},
     1,
     "gaugeview: --scale 1000: 48 x 48 pixels drawn 48000 x 48000, larger than the largest"},
    // Modules cut short, not gauge modules, or Windows modules.
    {"InfoOfAModuleCutShort",
     {"info", "cut.so"},
     1,
     "gaugeview: cut.so: not a loadable module: cut short"},
    {"RenderOfAModuleCutShort",
     {"render", "cut.so", "-o", "x.png"},
     1,
     "gaugeview: cut.so: not a loadable module: cut short"},
    {"PanelWithAModuleCutShort",
     {"panel", "panels/cut.cfg", "-o", "x.png"},
     1,
     "gaugeview: panels/cut.cfg: line 2: panels/../cut.so: not a loadable module: cut short"},
    {"InfoOfAWindowsModule",
     {"info", "deicer_pressure.gau"},
     1,
     "gaugeview: deicer_pressure.gau: the Windows module of deicer_pressure; gaugeview runs native "
     "modules: use deicer_pressure ("},
    {"MissingModule",
     {"render", "no_such_module", "--modules", "modules", "-o", "x.png"},
     1,
     "gaugeview: no module named 'no_such_module' in modules; gaugeview list names the modules "
     "there"},
    {"MisspeltModule",
     {"render", "elemnts", "--modules", "modules", "-o", "x.png"},
     1,
     "gaugeview: no module named 'elemnts' in modules (did you mean elements?); gaugeview list "
     "names the modules there"},
    {"MisspeltModuleServed",
     {"serve", "elemnts", "--modules", "modules", "--port", "0"},
     1,
     "gaugeview: no module named 'elemnts' in modules (did you mean elements?); gaugeview list "
     "names the modules there"},
    {"MisspeltModuleOfAPanel",
     {"panel", "panels/misspelt.cfg", "--modules", "modules", "-o", "x.png"},
     1,
     "gaugeview: panels/misspelt.cfg: line 2: no module named 'elemnts' in modules (did you mean "
     "elements?)"},
    {"NotALibrary",
     {"render", "panels/lower_case.cfg", "-o", "x.png"},
     1,
     "gaugeview: panels/lower_case.cfg: not a loadable module: not an ELF shared object"},
    {"NotAGaugeModule",
     {"render", TEST_MODULE_DIR "/probe_no_linkage.so", "-o", "x.png"},
     1,
     "gaugeview: " TEST_MODULE_DIR "/probe_no_linkage.so: not a gauge module: no Linkage export"},
    // Panels.
    {"PanelSectionInLowerCase",
     {"panel", "panels/lower_case.cfg", "-o", "panel.png"},
     0,
     "",
     {"panel.png"}},
    {"PanelWithSlashComments",
     {"panel", "panels/comments.cfg", "-o", "panel.png"},
     0,
     "",
     {"panel.png"}},
    {"PanelModuleMissing",
     {"panel", "panels/missing.cfg", "-o", "x.png"},
     1,
     "gaugeview: panels/missing.cfg: line 2: panels/../modules/no_such.so: file not found"},
    {"PanelModuleTwice",
     {"panel", "panels/twice.cfg", "-o", "x.png"},
     1,
     "gaugeview: panels/twice.cfg: line 3: ./../modules/../modules/elements.so is used twice: "
     "first on line 2 (a module shows its gauge once)"},
    {"PanelGaugeNameNotInModule",
     {"panel", "panels/wrong_name.cfg", "-o", "x.png"},
     1,
     "gaugeview: panels/wrong_name.cfg: line 2: panels/../modules/elements.so: no gauge named "
     "\"Tachometer_Gauge\" in the module (it holds \"Fixture_Elements_Gauge\")"},
    {"PanelMalformedLine",
     {"panel", "panels/bad_line.cfg", "-o", "x.png"},
     1,
     "gaugeview: panels/bad_line.cfg: line 2: bad number 'zero' for y"},
    {"PanelWindowMissing",
     {"panel", "panels/lower_case.cfg", "--window", "1", "-o", "x.png"},
     1,
     "gaugeview: panels/lower_case.cfg: no [Window01] section"},
    // Inputs: regular files only, looked at before a byte is read, and
    // never more of them than their kind allows.
    {"PanelIsAFifo", {"panel", "fifo", "-o", "x.png"}, 1, "gaugeview: fifo: a FIFO, not a file"},
    {"PanelIsADevice",
     {"panel", kDevice, "-o", "x.png"},
     1,
     "gaugeview: zeros: a device, not a file"},
    {"PanelIsAFolder",
     {"panel", "folder", "-o", "x.png"},
     1,
     "gaugeview: folder: a folder, not a file"},
    {"PanelIsASocket",
     {"panel", "socket", "-o", "x.png"},
     1,
     "gaugeview: socket: a socket, not a file"},
    {"PanelNotReadable",
     {"panel", "panels/locked.cfg", "-o", "-"},
     1,
     "gaugeview: panels/locked.cfg: cannot be read: permission denied",
     {},
     {.unprivileged = true}},
    {"PanelTooLarge",
     {"panel", "panels/huge.cfg", "-o", "x.png"},
     1,
     "gaugeview: panels/huge.cfg: larger than 1 MiB (the most a panel file may be)"},
    // The proof sheet and the live panel keep the same rules.
    {"SheetToAFifo",
     {"sheet", kElements, "-o", "fifo"},
     1,
     "gaugeview: fifo: cannot be written: is a FIFO, not a regular file"},
    {"SheetOfADamagedModule", {"sheet", "damaged.so", "-o", "x.png"}, 1, "gaugeview: damaged.so: "},
    {"RenderOfADamagedModule",
     {"render", "damaged.so", "-o", "x.png"},
     0,
     "gaugeview: warning: damaged.so: ",
     {"x.png"}},
    {"SheetOfAModuleCutShort",
     {"sheet", "cut.so", "-o", "x.png"},
     1,
     "gaugeview: cut.so: not a loadable module: cut short"},
    {"FilmToAFifo",
     {"film", "cruise", "-o", "fifo"},
     1,
     "gaugeview: fifo: cannot be written: is a FIFO, not a regular file"},
    {"FilmOfNoSuchScenario",
     {"film", "no_such_scenario", "-o", "x.webm"},
     1,
     "gaugeview: no_such_scenario: no such scenario file or example"},
    {"FilmWithoutOutput", {"film", "cruise"}, 2, "gaugeview: film: --output is required"},
    {"FilmOfNothing",
     {"film", "-o", "x.webm"},
     2,
     "gaugeview: film: give a scenario or a recorded flight (--feed-file FILE), one of the two "
     "(see gaugeview film --help)"},
    {"ServePortOutOfRange",
     {"serve", "--port", "70000"},
     2,
     "gaugeview: serve: --port: '70000' is not a whole number from 0 to 65535 (see gaugeview "
     "serve --help)"},
    {"ServeMissingPanel",
     {"serve", "no_such.cfg", "--port", "0"},
     1,
     "gaugeview: no_such.cfg: file not found"},
    {"ServePanelModuleMissing",
     {"serve", "panels/missing.cfg", "--port", "0"},
     1,
     "gaugeview: panels/missing.cfg: line 2: panels/../modules/no_such.so: file not found"},
    {"ServePanelModuleTwice",
     {"serve", "panels/twice.cfg", "--port", "0"},
     1,
     "gaugeview: panels/twice.cfg: line 3: ./../modules/../modules/elements.so is used twice: "
     "first on line 2 (a module shows its gauge once)"},
    {"ServeModuleNamedTwice",
     {"serve", kElements, kElements, "--port", "0"},
     1,
     "gaugeview: modules/elements.so is named twice (a module shows its gauge once)"},
    {"FilmPanelModuleMissing",
     {"film", "cruise", "panels/missing.cfg", "-o", "x.webm"},
     1,
     "gaugeview: panels/missing.cfg: line 2: panels/../modules/no_such.so: file not found"},
    {"ServeNotAnAddress",
     {"serve", "--bind", "not an address", "--port", "0"},
     1,
     "gaugeview: cannot listen on not an address: no such address or name"},
    {"ServePanelAndModule",
     {"serve", "panels/lower_case.cfg", kElements, "--port", "0"},
     2,
     "gaugeview: serve: give either a panel file or module names, not both (see gaugeview serve "
     "--help)"},
    {"FilmTwoPanels",
     {"film", "cruise", "panels/lower_case.cfg", "panels/comments.cfg", "-o", "x.webm"},
     2,
     "gaugeview: film: give one panel file, not 2 (see gaugeview film --help)"},
    {"ServeLoopWithoutScenario",
     {"serve", "--loop", "--port", "0"},
     2,
     "gaugeview: serve: --loop plays a scenario or a recorded flight over and over: give "
     "--scenario or --feed-file too (see gaugeview serve --help)"},
    {"ServeFeedShorterThanItsName",
     {"serve", "--feed", "fg", "--port", "0"},
     2,
     "gaugeview: serve: --feed: expected flightgear or flightgear:PORT, got 'fg' (see gaugeview "
     "serve --help)"},
    {"ServeFeedEmpty",
     {"serve", "--feed", "", "--port", "0"},
     2,
     "gaugeview: serve: --feed: expected flightgear or flightgear:PORT, got '' (see gaugeview "
     "serve --help)"},
    {"FilmOfAScenarioWithAByteOrderMark",
     {"film", "scenarios/marked.txt", kElements, "-o", "marked.webm"},
     0,
     "",
     {"marked.webm"}},
    {"ServeMissingScenario",
     {"serve", "--scenario", "no_such_scenario", "--port", "0"},
     1,
     "gaugeview: no_such_scenario: no such scenario file or example"},
    {"ServeScenarioIsAFifo",
     {"serve", "--scenario", "fifo", "--port", "0"},
     1,
     "gaugeview: fifo: a FIFO, not a file"},
    {"ServeScenarioIsAFolder",
     {"serve", "--scenario", "folder", "--port", "0"},
     1,
     "gaugeview: folder: a folder, not a file"},
    {"FilmOfADevice",
     {"film", kDevice, "-o", "x.webm"},
     1,
     "gaugeview: zeros: a device, not a file"},
    // The command line.
    {"NoCommand",
     {},
     2,
     "gaugeview: a command is needed: render, panel, info, list, sheet, film or serve (see "
     "gaugeview "
     "--help)"},
    {"UnknownCommand",
     {"frobnicate"},
     2,
     "gaugeview: unknown command 'frobnicate' (the commands are render, panel, info, list, sheet, "
     "film "
     "and serve)"},
    {"UnknownOption",
     {"render", kElements, "-o", "x.png", "--bogus"},
     2,
     "gaugeview: render: unknown option --bogus (see gaugeview render --help)"},
    {"UnexpectedArgument",
     {"render", kElements, "another", "-o", "x.png"},
     2,
     "gaugeview: render: unexpected argument 'another' (see gaugeview render --help)"},
    {"OptionGivenTwice",
     {"render", kElements, "-o", "a.png", "-o", "b.png"},
     2,
     "gaugeview: render: --output is given 2 times (it takes one value) (see gaugeview render "
     "--help)"},
    {"OptionWithoutItsValue",
     {"render", kElements, "-o", "x.png", "--scale"},
     2,
     "gaugeview: render: --scale needs a value (see gaugeview render --help)"},
    {"NoOutput", {"render", kElements}, 2, "gaugeview: render: --output is required"},
    {"Version", {"--version"}, 0, "", {}, {}, "gaugeview 1.0.0"},
    {"List",
     {"list", "--modules", "modules"},
     0,
     "",
     {},
     {},
     "elements             \"Fixture_Elements_Gauge\""},
    {"ListOfNoFolder",
     {"list", "--modules", "no_such_folder"},
     1,
     "gaugeview: no_such_folder: no such directory"},
    {"SettingNotRead",
     {"render", kElements, "--set", "engine2_rpm=3000", "-o", "x.png"},
     0,
     "gaugeview: warning: --set engine2_rpm=3000: Fixture_Elements_Gauge does not read "
     "engine2_rpm (token 171); it reads token 9001, token 9002",
     {"x.png"}},
    {"TokenNotInTheCatalogue",
     {"render", kElements, "--set", "9001=2", "-o", "x.png"},
     1,
     "gaugeview: --set 9001=2: unknown variable '9001'; gaugeview info modules/elements.so names "
     "the variables a gauge reads"},
    {"RecordingOfAGaugeThatPlaysNothing",
     {"render", kElements, "-o", "x.png", "--record", "x.wav", "--seconds", "0.1"},
     0,
     "gaugeview: warning: \"Fixture_Elements_Gauge\" plays no sound: x.wav is silent",
     {"x.png", "x.wav"}},
    {"UnknownTokenName",
     {"render", kElements, "--set", "engine9_rpm=1", "-o", "x.png"},
     1,
     "gaugeview: --set engine9_rpm=1: unknown variable 'engine9_rpm' (did you mean engine1_rpm or "
     "engine2_rpm?); gaugeview info modules/elements.so names the variables a gauge reads"},
    {"SettingNamedInAnotherCase",
     {"render", kElements, "--set", "ENGINE1_RPM=3000", "-o", "x.png"},
     0,
     "gaugeview: warning: --set ENGINE1_RPM=3000: Fixture_Elements_Gauge does not read "
     "engine1_rpm (token 136)",
     {"x.png"}},
    {"BadNumber",
     {"render", kElements, "--set", "engine1_rpm=2,300", "-o", "x.png"},
     1,
     "gaugeview: --set engine1_rpm=2,300: bad number '2,300' for engine1_rpm"},
    // Settings keep the rules of scenarios and the live page, in every command.
    {"SettingNotANumber",
     {"render", kElements, "--set", "engine1_rpm=nan", "-o", "x.png"},
     1,
     "gaugeview: --set engine1_rpm=nan: the value for engine1_rpm is not a finite number"},
    {"SettingInfinite",
     {"panel", "panels/lower_case.cfg", "--set", "engine1_rpm=inf", "-o", "x.png"},
     1,
     "gaugeview: --set engine1_rpm=inf: the value for engine1_rpm is not a finite number"},
    {"SettingBeyondADouble",
     {"film", "cruise", "--set", "heading=1e400", "-o", "x.webm"},
     1,
     "gaugeview: --set heading=1e400: the value for heading is not a finite number"},
    {"SettingOutsideItsRange",
     {"serve", "--set", "engine1_rpm=9000", "--port", "0"},
     1,
     "gaugeview: --set engine1_rpm=9000: 9000 is outside the range of engine1_rpm (0 to 4500)"},
    {"SettingKeptByTheHost",
     {"serve", "--set", "ticks=5", "--port", "0"},
     1,
     "gaugeview: --set ticks=5: ticks is kept by the host and cannot be set"},
    {"SettingKeptByTheHostInRender",
     {"render", kElements, "--set", "1=5", "-o", "x.png"},
     1,
     "gaugeview: --set 1=5: ticks is kept by the host and cannot be set"},
    {"BadClick",
     {"render", kElements, "--click", "30", "-o", "x.png"},
     1,
     "gaugeview: bad click '30' (expected X,Y in whole pixels)"},
};

// Carries nothing but the row. The folder is made in the test's body, so rows share no state and
// can run alone or in any order.
class GaugeviewBadInput : public ::testing::TestWithParam<BadInput> {};

// Takes a snapshot, runs the row's command, takes another, and requires the two to agree once the
// files the row may write are left out. Most checks are EXPECTs, so one failing row shows its
// status, message and folder changes together.
TEST_P(GaugeviewBadInput, EndsAsItShouldAndLeavesTheFolderAsItWas) {
    const BadInput& row = GetParam();
    const Workbench bench;
    // A row uses the device in one of two ways: as its standard output, or by naming it as an
    // argument.
    const bool device_used =
        row.as.output == Output::full ||
        std::find(row.arguments.begin(), row.arguments.end(), kDevice) != row.arguments.end();
    if (device_used && !bench.has_device()) {
        // GTEST_SKIP returns from the test's body, and the bench is still cleaned up by its
        // destructor.
        GTEST_SKIP() << "the system does not let the tests make a device here";
    }
    // Not const, because the files the run was meant to write are taken out of both maps before
    // they are compared.
    std::map<std::string, std::string> before = snapshot(bench.folder());
    const Finished run = run_gaugeview(row.arguments, bench.folder(), bench.scratch(), row.as);

    EXPECT_EQ(run.status, row.status) << run.err;
    std::map<std::string, std::string> after = snapshot(bench.folder());
    if (row.status != 0) {
        // One line, naming the program without its path.
        EXPECT_EQ(run.err.find(row.said), 0u) << run.err;
        // Exactly one newline: a second message, a usage text or an unfinished line fails the row
        // even when the first line is right.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    } else {
        // Warnings, and what a film says of itself as it starts and ends.
        EXPECT_NE(run.err.find(row.said), std::string::npos) << run.err;
        // A run that succeeds may say only two kinds of thing, warnings and a film's own lines.
        // Any other line fails the row, so a new message on success must be allowed for here.
        std::istringstream lines(run.err);
        for (std::string line; std::getline(lines, line);) {
            // rfind with position 0 can match only at the start of the line, so this asks whether
            // the line begins with the prefix, without searching the rest.
            const bool warning = line.rfind("gaugeview: warning: ", 0) == 0;
            const bool film = line.rfind("gaugeview: filming ", 0) == 0 ||
                              line.find(" s of film, ") != std::string::npos;
            EXPECT_TRUE(warning || film) << line;
        }
    }
    // For a row that expects nothing in particular the text is empty, and an empty text is found
    // at position 0 even in empty output. The message shows at most 200 characters, since the
    // output may be a picture.
    EXPECT_NE(run.out.find(row.printed), std::string::npos) << run.out.substr(0, 200);
    // What a run that succeeds writes is there, whole; nothing else changed.
    for (const std::string& written : row.written) {
        // For a run through a link the row names the target, not the link. The link must stay in
        // the snapshot unchanged.
        const std::string bytes = read_file(bench.folder() / written);
        const bool picture = starts_with_bytes(bytes, kPngSignature, sizeof(kPngSignature));
        const bool recording = starts_with_bytes(bytes, kWaveSignature, sizeof(kWaveSignature));
        const bool film = starts_with_bytes(bytes, kWebmSignature, sizeof(kWebmSignature));
        // Any of the three kinds will do, whatever the file's name ends in. A missing or empty
        // file matches none and fails here.
        EXPECT_TRUE(picture || recording || film)
            << written << " is neither a PNG, a WAVE nor a WebM file";
        // Erased from both maps because the file may be new (x.png) or may have stood there before
        // with other bytes (target.png). Erasing a name that is absent does nothing.
        before.erase(written);
        after.erase(written);
    }
    // For a row that names no written files, which includes all that expect a failure, this means
    // the folder is exactly as before. A temporary left behind or a half-written output shows up
    // as an extra entry.
    EXPECT_EQ(after, before) << "the folder changed";
}

// The row's name becomes the last part of the test's name. GoogleTest therefore needs the names in
// the table to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, GaugeviewBadInput, ::testing::ValuesIn(kBadInputs),
                         [](const auto& info) { return std::string(info.param.name); });

// Every command's help names each option's value in the tool's words: no
// type or check of the command-line library shows through.
TEST(GaugeviewHelp, ShowsNoTypeNameOrCheckOfTheLibrary) {
    const Workbench bench;
    // The empty word stands for gaugeview's own help: no command is put in front and the arguments
    // stay {"--help"}. For "render" they become {"render", "--help"}.
    for (const char* command : {"", "render", "panel", "info", "list", "sheet", "film", "serve"}) {
        std::vector<std::string> arguments = {"--help"};
        if (*command != '\0') arguments.insert(arguments.begin(), command);
        const Finished run = run_gaugeview(arguments, bench.folder(), bench.scratch());
        EXPECT_EQ(run.status, 0) << command << ": " << run.err;
        EXPECT_NE(run.out.find("Usage: gaugeview"), std::string::npos) << command;
        // The search minds case, so these capitals do not clash with ordinary words such as
        // "float" or "needs" in the help text.
        for (const char* leak : {"FLOAT", "UINT", "INT in [", "Needs:", "Excludes:", "POSITIVE"}) {
            EXPECT_EQ(run.out.find(leak), std::string::npos)
                << "gaugeview " << command << " --help shows " << leak << ":\n"
                << run.out;
        }
    }
}

// A run stopped by a signal while it records leaves nothing behind: the
// temporaries of both outputs go, and the program stops as the signal asks.
TEST(GaugeviewSignals, RemoveTheTemporariesAndStop) {
    // A fresh bench for each signal, so what one run left could not be blamed on the other.
    for (const int stop : {SIGINT, SIGTERM}) {
        const Workbench bench;
        const auto before = snapshot(bench.folder());
        // Forked here and not through run_gaugeview, which waits for the child to end. This test
        // has to act while the child is still running.
        const pid_t child = fork();
        if (child == 0) {
            if (chdir(bench.folder().c_str()) != 0) _exit(126);
            as_a_user_starts_it();
            // 20000 s is beyond the 3600 s allowed by default, so --max-seconds must raise the
            // limit or the run is refused at once. At 176400 bytes a second the recording would
            // reach about 3.5 GB, which keeps the run busy long after the first megabyte.
            execl(GAUGEVIEW, GAUGEVIEW, "render", "cabin_sound", "--click", "14,23", "-o",
                  "long.png", "--record", "long.wav", "--seconds", "20000", "--max-seconds",
                  "20000", nullptr);
            _exit(127);
        }
        // Once samples are being written to the recording's temporary file.
        bool recording = false;
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!recording && std::chrono::steady_clock::now() < give_up) {
            for (const auto& entry : fs::directory_iterator(bench.folder())) {
                const std::string name = entry.path().filename().string();
                std::error_code error;
                // The recording is written under its final name plus ".part-" and an ending that
                // is not fixed, so only the start is compared. More than 1 MiB is about 6 s of
                // sound, which shows that samples are flowing and not just a header.
                if (name.rfind("long.wav.part-", 0) == 0 &&
                    fs::file_size(entry.path(), error) > (1 << 20)) {
                    recording = true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // An EXPECT and not an ASSERT, so that the child is still signalled and waited for when
        // the recording never grew.
        EXPECT_TRUE(recording) << "the recording's temporary file never grew";
        kill(child, stop);
        const int status = wait_for(child, std::chrono::seconds(30));
        // The process must die of the signal itself. Catching it, cleaning up and then exiting
        // with an ordinary status would not pass, because whoever started the program could not
        // tell that it was interrupted.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == stop) << status;
        // Neither output may be there, under its own name or a temporary one, since the run was
        // stopped in the middle.
        EXPECT_EQ(snapshot(bench.folder()), before) << "signal " << stop;
    }
}

// Signals as they come in practice: two back to back (a second Ctrl-C, a
// second kill), and one to the process and then to its whole group, as
// `timeout` sends them. Each run is signalled at a moment picked at random
// within the time an unsignalled run takes, so the signals land anywhere
// from start-up to the outputs' renaming; whatever the moment, no
// temporary is left, a file in place is whole, and the run either ended
// as it should before the signals or was stopped by them.
struct SignalPattern {
    const char* name;
    bool to_group;  // the second signal goes to the process's group
};

// The outputs must name every file the command leaves on success. signal_runs takes these out
// before comparing folders, and a file not listed would be reported as left behind.
struct SignalledCommand {
    const char* name;
    std::vector<std::string> arguments;
    std::vector<std::string> outputs;
};

// Counted for one command in one pattern: two commands in two patterns make 200 signalled runs.
// More than 50 / 4 = 12 of each 50 must have been stopped by the signal, so at least 13.
constexpr int kSignalledRuns = 50;

// Starts gaugeview in a process group of its own, in the bench's folder, what
// it says going to a file of the scratch folder.
pid_t start_in_own_group(const std::vector<std::string>& arguments, const Workbench& bench) {
    std::vector<std::string> words = {GAUGEVIEW};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    // Built before the fork, because making a path allocates memory and another thread may hold
    // the allocator's lock at the moment of the fork.
    const fs::path said = bench.scratch() / "said";
    // Forked from a test of several threads: the child calls nothing that
    // allocates before it runs gaugeview.
    const pid_t child = fork();
    if (child == 0) {
        // Both sides set the group, here and after the fork in the parent. Whichever runs first,
        // the group exists before gaugeview starts and before the caller can signal it, and the
        // later call has nothing left to do.
        setpgid(0, 0);
        // Opened for appending, so the many runs of one bench add to a single file. It lies in the
        // scratch folder, out of sight of the snapshots.
        const int file = open(said.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
        if (file < 0 || dup2(file, STDOUT_FILENO) < 0 || dup2(file, STDERR_FILENO) < 0 ||
            chdir(bench.folder().c_str()) != 0) {
            _exit(126);
        }
        as_a_user_starts_it();
        execv(argv[0], argv.data());
        _exit(127);
    }
    setpgid(child, child);
    return child;
}

// One command signalled kSignalledRuns times in one pattern, in a
// workbench of its own.
void signal_runs(const SignalledCommand& command, const SignalPattern& pattern, unsigned seed) {
    // Runs on a thread of its own beside three others. The bench is local, so the threads share
    // nothing but the command and pattern, which they only read.
    const Workbench bench;
    // How long a run takes unsignalled, at its quickest of a few, for the
    // moments to pick from.
    constexpr int kTimedRuns = 3;
    // Starts at the largest value, so the first timed run replaces it.
    auto took = std::chrono::microseconds::max();
    for (int run = 0; run < kTimedRuns; ++run) {
        const auto started = std::chrono::steady_clock::now();
        const int unsignalled =
            wait_for(start_in_own_group(command.arguments, bench), std::chrono::seconds(60));
        // ASSERT leaves this function, not the whole test: the other threads carry on. Without an
        // unsignalled run that works there would be no run time to pick moments from.
        ASSERT_TRUE(WIFEXITED(unsignalled) && WEXITSTATUS(unsignalled) == 0) << command.name;
        // The quickest run is kept because a moment beyond the end of a run tests nothing. One
        // slow start would otherwise stretch the range, and many signals would come too late.
        took = std::min(took, std::chrono::duration_cast<std::chrono::microseconds>(
                                  std::chrono::steady_clock::now() - started));
        // Removed so that the next run starts from the same folder, and so that the snapshot taken
        // after this loop holds no outputs.
        for (const std::string& output : command.outputs) fs::remove(bench.folder() / output);
    }
    const auto before = snapshot(bench.folder());

    std::mt19937 random(seed);
    // Both ends are included. A moment of 0 sends the signals straight after the fork, perhaps
    // before gaugeview has even been started.
    std::uniform_int_distribution<long> moment(0, took.count());
    int stopped = 0;
    for (int run = 0; run < kSignalledRuns; ++run) {
        const pid_t child = start_in_own_group(command.arguments, bench);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        // The child may have ended already. Until wait_for collects it, its process id stays
        // taken, so neither signal can reach some other process that was given the same number.
        kill(child, SIGTERM);
        // A negative id means the process group of that number, which start_in_own_group made the
        // child's own. The tests are in another group and are not hit.
        kill(pattern.to_group ? -child : child, SIGTERM);
        const int status = wait_for(child, std::chrono::seconds(60));
        const bool finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        // Exactly these two endings count. An error exit fails the check even if the folder is
        // left in order.
        const bool signalled = WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM;
        EXPECT_TRUE(finished || signalled)
            << command.name << ", " << pattern.name << ": status " << status;
        // Adds 1 for a run that the signal stopped and 0 for one that finished first.
        stopped += signalled;
        // Nothing but the outputs, each whole where it stands.
        auto after = snapshot(bench.folder());
        for (const std::string& output : command.outputs) {
            const fs::path path = bench.folder() / output;
            // A stopped run may have left none, some or all of its outputs in place, depending on
            // when the signal came. A missing one is fine; one that is there has to begin as its
            // kind should.
            if (!fs::exists(path)) continue;
            const std::string bytes = read_file(path);
            EXPECT_TRUE(starts_with_bytes(bytes, kPngSignature, sizeof(kPngSignature)) ||
                        starts_with_bytes(bytes, kWaveSignature, sizeof(kWaveSignature)) ||
                        starts_with_bytes(bytes, kWebmSignature, sizeof(kWebmSignature)))
                << output << " is not whole";
            // Taken out of this map alone, since the earlier snapshot was made after the outputs
            // had been removed.
            after.erase(output);
            fs::remove(path);
        }
        EXPECT_EQ(after, before) << command.name << ", " << pattern.name << ", run " << run;
        // A leftover stays in the folder and would make all the later runs fail the same
        // comparison, so the first failure ends this series.
        if (after != before) return;
    }
    // The moments fall within the runs often enough to test something.
    EXPECT_GT(stopped, kSignalledRuns / 4) << command.name << ", " << pattern.name;
}

TEST(GaugeviewSignals, LeaveNoTemporaryWhateverTheirPatternAndMoment) {
    // The threads hold references to this array and to the patterns. Both must outlive them, which
    // the joins at the end of the test ensure.
    const SignalledCommand commands[] = {
        {"film", {"film", "scenarios/marked.txt", kElements, "-o", "s.webm"}, {"s.webm"}},
        {"render --record",
         {"render", "cabin_sound", "--click", "14,23", "-o", "s.png", "--record", "s.wav",
          "--seconds", "60"},
         {"s.png", "s.wav"}},
    };
    const SignalPattern patterns[] = {{"two signals back to back", false},
                                      {"the process, then its group", true}};
    // Each command in each pattern at once, in folders of their own.
    std::vector<std::thread> runs;
    // Each thread gets the next number, so the four series pick different moments. The draws
    // repeat from one test run to the next, but they are scaled by the measured run time, so the
    // exact moments vary.
    unsigned seed = 20261218;
    for (const SignalledCommand& command : commands) {
        for (const SignalPattern& pattern : patterns) {
            // std::thread copies its arguments, so std::cref is what passes the command and
            // pattern by reference.
            runs.emplace_back(signal_runs, std::cref(command), std::cref(pattern), seed++);
        }
    }
    // Destroying a std::thread that has not been joined ends the whole program, so this must come
    // before the test returns.
    for (std::thread& run : runs) run.join();
}

// Several runs writing to one path at once never share a temporary file:
// each completes, and the picture left is one of theirs, whole.
TEST(GaugeviewOutputs, SeveralRunsToOnePathDoNotCollide) {
    constexpr int kRuns = 4;
    const Workbench bench;
    std::vector<pid_t> children;
    // All the runs are started before the first is waited for, so they overlap. Waiting inside
    // this loop would run them one after another and test nothing.
    for (int i = 0; i < kRuns; ++i) {
        const pid_t child = fork();
        if (child == 0) {
            if (chdir(bench.folder().c_str()) != 0) _exit(126);
            // Each run records to a file of its own, run0.wav to run3.wav, so shared.png is the
            // only name they compete for.
            const std::string recording = "run" + std::to_string(i) + ".wav";
            as_a_user_starts_it();
            execl(GAUGEVIEW, GAUGEVIEW, "render", "cabin_sound", "--click", "14,23", "-o",
                  "shared.png", "--record", recording.c_str(), "--seconds", "20", nullptr);
            _exit(127);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        const int status = wait_for(child, std::chrono::seconds(120));
        // Losing the race for the shared name is no excuse: each run must end with 0, and a run
        // that found another's file in its way may not report an error.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    // Which run's picture stays is not fixed, so only its beginning is checked.
    const std::string picture = read_file(bench.folder() / "shared.png");
    EXPECT_TRUE(starts_with_bytes(picture, kPngSignature, sizeof(kPngSignature)));
    for (const auto& entry : fs::directory_iterator(bench.folder())) {
        // The marker is looked for anywhere in the name, so it catches a temporary of the picture
        // and of any of the recordings.
        EXPECT_EQ(entry.path().filename().string().find(".part-"), std::string::npos)
            << entry.path() << " left behind";
    }
}

}  // namespace
