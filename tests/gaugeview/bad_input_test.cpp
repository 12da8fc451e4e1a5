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
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kUntouched = "a file the run must leave as it is\n";
constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr char kWaveSignature[] = {'R', 'I', 'F', 'F'};
// The unprivileged user a row that needs one runs as, when the tests run as root.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;
// The device the rows' folder holds: a character device that reads as
// endless zeros (the system's "full"), named as the rows name it.
constexpr unsigned kDeviceMajor = 1;
constexpr unsigned kDeviceMinor = 7;
const std::string kDevice = "zeros";
// A panel file larger than a panel file may be (1 MiB).
constexpr std::uintmax_t kHugePanelBytes = 2 << 20;

std::string read_file(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void write_file(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

bool starts_with_bytes(const std::string& text, const void* bytes, std::size_t count) {
    return text.size() >= count && std::memcmp(text.data(), bytes, count) == 0;
}

// What the folder holds: each entry's kind and, for a file, its bytes;
// for a link, where it leads.
void take_snapshot(const fs::path& folder, const fs::path& top,
                   std::map<std::string, std::string>& entries) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(top).string();
        const fs::file_status status = fs::symlink_status(entry.path());
        if (fs::is_symlink(status)) {
            entries[name] = "link to " + fs::read_symlink(entry.path()).string();
        } else if (fs::is_regular_file(status)) {
            const auto permissions = static_cast<unsigned>(status.permissions());
            entries[name] = "file " + std::to_string(permissions) + ": " + read_file(entry.path());
        } else if (fs::is_directory(status)) {
            entries[name] = "folder";
            take_snapshot(entry.path(), top, entries);
        } else if (fs::is_fifo(status)) {
            entries[name] = "fifo";
        } else if (fs::is_socket(status)) {
            entries[name] = "socket";
        } else {
            entries[name] = "other";
        }
    }
}

std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    take_snapshot(folder, folder, entries);
    return entries;
}

// A program started from a terminal hears SIGINT and SIGTERM, whatever the
// test runner was started with.
void as_a_user_starts_it() {
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    signal(SIGPIPE, SIG_DFL);
}

// Waits for the child at most `limit`, then stops it; its wait status.
int wait_for(pid_t child, std::chrono::seconds limit) {
    const auto give_up = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > give_up) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            ADD_FAILURE() << "gaugeview did not end within " << limit.count() << " s";
            return status;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status;
}

struct Finished {
    int status = -1;  // the exit status, or 128 + the signal that stopped it
    std::string out;
    std::string err;
};

// Runs gaugeview with the arguments, in `folder` as its working folder;
// as the unprivileged user when `unprivileged` and the tests run as root.
Finished run_gaugeview(const std::vector<std::string>& arguments, const fs::path& folder,
                       const fs::path& scratch, bool unprivileged = false) {
    const fs::path out = scratch / "stdout";
    const fs::path err = scratch / "stderr";
    std::vector<std::string> words = {GAUGEVIEW};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child == 0) {
        const int out_file = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        const int err_file = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (out_file < 0 || err_file < 0 || dup2(out_file, STDOUT_FILENO) < 0 ||
            dup2(err_file, STDERR_FILENO) < 0 || chdir(folder.c_str()) != 0) {
            _exit(126);
        }
        if (unprivileged && geteuid() == 0 && (setgid(kNoGroup) != 0 || setuid(kNobody) != 0)) {
            _exit(126);
        }
        as_a_user_starts_it();
        execv(argv[0], argv.data());
        _exit(127);
    }
    const int status = wait_for(child, std::chrono::seconds(60));
    Finished run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = read_file(out);
    run.err = read_file(err);
    return run;
}

std::string module_copy_cut_short(const fs::path& folder) {
    const std::string bytes = read_file(FIXTURE_ELEMENTS);
    write_file(folder / "cut.so", bytes.substr(0, 4096));
    return (folder / "cut.so").string();
}

// The folder a row works in, with everything the rows point at.
class Workbench {
  public:
    Workbench() {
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
        mkfifo((folder_ / "fifo").c_str(), 0644);
        fs::create_directory(folder_ / "folder");
        fs::create_symlink("target.png", folder_ / "link.png");
        fs::create_symlink("fifo", folder_ / "link_to_fifo.png");
        fs::create_symlink("made_through_the_link.png", folder_ / "dangling.png");
        fs::create_symlink("loop_b", folder_ / "loop_a");
        fs::create_symlink("loop_a", folder_ / "loop_b");
        make_socket(folder_ / "socket");
        has_device_ = mknod((folder_ / kDevice).c_str(), S_IFCHR | 0644,
                            makedev(kDeviceMajor, kDeviceMinor)) == 0;
        fs::create_directory(folder_ / "read_only");
        fs::permissions(folder_ / "read_only", fs::perms::owner_read | fs::perms::owner_exec |
                                                   fs::perms::others_read | fs::perms::others_exec);
        write_file(folder_ / "locked.png", kUntouched);
        fs::permissions(folder_ / "locked.png", fs::perms::owner_read | fs::perms::others_read);

        module_copy_cut_short(folder_);
        // A Windows module, by the bytes it begins with, named as a deliverable.
        write_file(folder_ / "deicer_pressure.gau", std::string("MZ") + std::string(510, '\0'));
        fs::create_directory(folder_ / "modules");
        fs::copy_file(FIXTURE_ELEMENTS, folder_ / "modules" / "elements.so");
        write_panels();
    }
    ~Workbench() {
        std::error_code error;
        fs::permissions(folder_ / "read_only", fs::perms::owner_all, error);
        fs::remove_all(root_, error);
    }
    Workbench(const Workbench&) = delete;
    Workbench& operator=(const Workbench&) = delete;

    const fs::path& folder() const { return folder_; }
    const fs::path& scratch() const { return scratch_; }
    bool has_device() const { return has_device_; }

  private:
    static void make_socket(const fs::path& path) {
        const int socket_file = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        bind(socket_file, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
        close(socket_file);
    }

    void write_panels() {
        const fs::path panels = folder_ / "panels";
        fs::create_directory(panels);
        const std::string elements = "!Fixture_Elements_Gauge";
        write_file(panels / "lower_case.cfg",
                   "[window00]\ngauge00=../modules/elements.so" + elements + ", 0, 0, 48\n");
        write_file(panels / "comments.cfg",
                   "// the panel\n[Window00] // its one window\n"
                   "gauge00=../modules/elements.so" +
                       elements + ", 0, 0, 48 // the fixture\n");
        write_file(panels / "missing.cfg",
                   "[Window00]\ngauge00=../modules/no_such.so" + elements + ", 0, 0, 48\n");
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
        write_file(panels / "far_gauge.cfg", "[Window00]\ngauge00=../modules/elements.so" +
                                                 elements + ", 2000000000, 0, 48\n");
        write_file(panels / "wrong_name.cfg",
                   "[Window00]\ngauge00=../modules/elements.so!Tachometer_Gauge, 0, 0, 50\n");
        write_file(panels / "bad_line.cfg",
                   "[Window00]\ngauge00=../modules/elements.so" + elements + ", 0, zero, 50\n");
        write_file(panels / "locked.cfg",
                   "[Window00]\ngauge00=../modules/elements.so" + elements + ", 0, 0, 48\n");
        fs::permissions(panels / "locked.cfg", fs::perms::none);
        write_file(panels / "huge.cfg", "");
        fs::resize_file(panels / "huge.cfg", kHugePanelBytes);
    }

    // The second name of the same module: a path from the panel's folder.
    static constexpr const char* FIXTURE_ELEMENTS_COPY_NAME = "./../modules/../modules/elements.so";

    fs::path root_;
    fs::path folder_;
    fs::path scratch_;
    bool has_device_ = false;
};

struct BadInput {
    const char* name;
    std::vector<std::string> arguments;  // in the row's folder
    int status;
    std::string said;                    // in what it said on standard error
    std::vector<std::string> written{};  // files a run that succeeds writes, whole
    bool unprivileged = false;           // runs as a user who may not write everywhere
    std::string printed{};               // in what it printed on standard output
};

std::ostream& operator<<(std::ostream& out, const BadInput& row) {
    return out << row.name;
}

const std::string kElements = "modules/elements.so";
const std::string kNoPixel = "no pixel to draw";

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
     true},
    {"OutputFileNotWritable",
     {"render", kElements, "-o", "locked.png"},
     1,
     "gaugeview: locked.png: cannot be written: permission denied",
     {},
     true},
    {"OutputThroughALink", {"render", kElements, "-o", "link.png"}, 0, "", {"target.png"}},
    {"OutputThroughADanglingLink",
     {"render", kElements, "-o", "dangling.png"},
     0,
     "",
     {"made_through_the_link.png"}},
    {"OutputToStandardOutput", {"render", kElements, "-o", "-"}, 0, "", {}, false, "\x89PNG"},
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
     "gaugeview: modules/no_such_module.so: file not found"},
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
     true},
    {"PanelTooLarge",
     {"panel", "panels/huge.cfg", "-o", "x.png"},
     1,
     "gaugeview: panels/huge.cfg: larger than 1 MiB (the most a panel file may be)"},
    // The proof sheet and the live panel keep the same rules.
    {"SheetToAFifo",
     {"sheet", kElements, "-o", "fifo"},
     1,
     "gaugeview: fifo: cannot be written: is a FIFO, not a regular file"},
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
    {"ServePortOutOfRange",
     {"serve", "--port", "70000"},
     2,
     "gaugeview: serve: --port: Value 70000 not in range 0 to 65535"},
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
     "gaugeview: render: The following argument was not expected: --bogus"},
    {"NoOutput", {"render", kElements}, 2, "gaugeview: render: --output is required"},
    {"Version", {"--version"}, 0, "", {}, false, "gaugeview 1.0.0"},
    {"List",
     {"list", "--modules", "modules"},
     0,
     "",
     {},
     false,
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
     0,
     "gaugeview: warning: --set 9001=2: token 9001 is not a variable of the catalogue",
     {"x.png"}},
    {"RecordingOfAGaugeThatPlaysNothing",
     {"render", kElements, "-o", "x.png", "--record", "x.wav", "--seconds", "0.1"},
     0,
     "gaugeview: warning: \"Fixture_Elements_Gauge\" plays no sound: x.wav is silent",
     {"x.png", "x.wav"}},
    {"UnknownTokenName",
     {"render", kElements, "--set", "engine9_rpm=1", "-o", "x.png"},
     1,
     "gaugeview: unknown token name 'engine9_rpm'"},
    {"BadNumber",
     {"render", kElements, "--set", "engine1_rpm=2,300", "-o", "x.png"},
     1,
     "gaugeview: bad number '2,300' for engine1_rpm"},
    {"BadClick",
     {"render", kElements, "--click", "30", "-o", "x.png"},
     1,
     "gaugeview: bad click '30' (expected X,Y in whole pixels)"},
};

class GaugeviewBadInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(GaugeviewBadInput, EndsAsItShouldAndLeavesTheFolderAsItWas) {
    const BadInput& row = GetParam();
    const Workbench bench;
    if (std::find(row.arguments.begin(), row.arguments.end(), kDevice) != row.arguments.end() &&
        !bench.has_device()) {
        GTEST_SKIP() << "the system does not let the tests make a device here";
    }
    std::map<std::string, std::string> before = snapshot(bench.folder());
    const Finished run =
        run_gaugeview(row.arguments, bench.folder(), bench.scratch(), row.unprivileged);

    EXPECT_EQ(run.status, row.status) << run.err;
    std::map<std::string, std::string> after = snapshot(bench.folder());
    if (row.status != 0) {
        // One line, naming the program without its path.
        EXPECT_EQ(run.err.find(row.said), 0u) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    } else {
        EXPECT_NE(run.err.find(row.said), std::string::npos) << run.err;
        std::istringstream lines(run.err);
        for (std::string line; std::getline(lines, line);) {
            EXPECT_EQ(line.rfind("gaugeview: warning: ", 0), 0u) << line;
        }
    }
    EXPECT_NE(run.out.find(row.printed), std::string::npos) << run.out.substr(0, 200);
    // What a run that succeeds writes is there, whole; nothing else changed.
    for (const std::string& written : row.written) {
        const std::string bytes = read_file(bench.folder() / written);
        const bool picture = starts_with_bytes(bytes, kPngSignature, sizeof(kPngSignature));
        const bool recording = starts_with_bytes(bytes, kWaveSignature, sizeof(kWaveSignature));
        EXPECT_TRUE(picture || recording) << written << " is neither a PNG nor a WAVE file";
        before.erase(written);
        after.erase(written);
    }
    EXPECT_EQ(after, before) << "the folder changed";
}

INSTANTIATE_TEST_SUITE_P(Table, GaugeviewBadInput, ::testing::ValuesIn(kBadInputs),
                         [](const auto& info) { return std::string(info.param.name); });

// A run stopped by a signal while it records leaves nothing behind: the
// temporaries of both outputs go, and the program stops as the signal asks.
TEST(GaugeviewSignals, RemoveTheTemporariesAndStop) {
    for (const int stop : {SIGINT, SIGTERM}) {
        const Workbench bench;
        const auto before = snapshot(bench.folder());
        const pid_t child = fork();
        if (child == 0) {
            if (chdir(bench.folder().c_str()) != 0) _exit(126);
            as_a_user_starts_it();
            execl(GAUGEVIEW, GAUGEVIEW, "render", "cabin_sound", "--click", "14,23", "-o",
                  "long.png", "--record", "long.wav", "--seconds", "20000", nullptr);
            _exit(127);
        }
        // Once samples are being written to the recording's temporary file.
        bool recording = false;
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!recording && std::chrono::steady_clock::now() < give_up) {
            for (const auto& entry : fs::directory_iterator(bench.folder())) {
                const std::string name = entry.path().filename().string();
                std::error_code error;
                if (name.rfind("long.wav.part-", 0) == 0 &&
                    fs::file_size(entry.path(), error) > (1 << 20)) {
                    recording = true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_TRUE(recording) << "the recording's temporary file never grew";
        kill(child, stop);
        const int status = wait_for(child, std::chrono::seconds(30));
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == stop) << status;
        EXPECT_EQ(snapshot(bench.folder()), before) << "signal " << stop;
    }
}

// Several runs writing to one path at once never share a temporary file:
// each completes, and the picture left is one of theirs, whole.
TEST(GaugeviewOutputs, SeveralRunsToOnePathDoNotCollide) {
    constexpr int kRuns = 4;
    const Workbench bench;
    std::vector<pid_t> children;
    for (int i = 0; i < kRuns; ++i) {
        const pid_t child = fork();
        if (child == 0) {
            if (chdir(bench.folder().c_str()) != 0) _exit(126);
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
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const std::string picture = read_file(bench.folder() / "shared.png");
    EXPECT_TRUE(starts_with_bytes(picture, kPngSignature, sizeof(kPngSignature)));
    for (const auto& entry : fs::directory_iterator(bench.folder())) {
        EXPECT_EQ(entry.path().filename().string().find(".part-"), std::string::npos)
            << entry.path() << " left behind";
    }
}

}  // namespace
