// Input files on their own: one table of what a command may be given to
// read (a regular file, an empty one, one at its kind's size and one past
// it, a FIFO with no writer, a folder, a socket, a device, a file the user
// may not read, long lines, a byte-order mark), each read in a child
// process of its own, as the unprivileged user when the tests run as root,
// and stopped if it does not end: what it read or the one line it refused
// with. Then the line-by-line form across the blocks it reads in, and a
// file that grows past its size while it is read.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/input/input_file.h"
#include "host/input/input_kind.h"
#include "host/input/input_text.h"

namespace {

namespace fs = std::filesystem;

// The unprivileged user a child reads as, when the tests run as root.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;
// How long a child may take to read before it counts as blocked.
constexpr auto kReadLimit = std::chrono::seconds(20);
// A character device that reads as endless zeros (the system's "full").
constexpr unsigned kDeviceMajor = 1;
constexpr unsigned kDeviceMinor = 7;

void write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Lines of `width` bytes each ("\n" after each), `count` of them.
std::string lines_of(std::size_t width, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += std::string(width, 'x') + "\n";
    return text;
}

class InputFolder {
  public:
    InputFolder() {
        std::string name = ::testing::TempDir() + "input_file_test.XXXXXX";
        if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("no temporary folder");
        path_ = name;
        // Another user may look in and read what is meant to be read.
        fs::permissions(path_, fs::perms::owner_all | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
    }
    ~InputFolder() {
        std::error_code error;
        fs::remove_all(path_, error);
    }
    InputFolder(const InputFolder&) = delete;
    InputFolder& operator=(const InputFolder&) = delete;

    fs::path file(const std::string& name, const std::string& bytes) const {
        write_file(path_ / name, bytes);
        fs::permissions(path_ / name, fs::perms::owner_read | fs::perms::owner_write |
                                          fs::perms::group_read | fs::perms::others_read);
        return path_ / name;
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// What reading gave: the text, or the refusal.
struct Outcome {
    bool read = false;
    std::string text;     // what was read
    std::string message;  // the refusal
    int problem = -1;     // its InputProblem
};

// Reads the file whole in a child, as the unprivileged user where the
// tests run as root; a child that does not end in time is stopped.
Outcome read_in_a_child(const fs::path& path, const host::InputKind& kind) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) throw std::runtime_error("no pipe");
    const pid_t child = fork();
    if (child == 0) {
        close(pipe_ends[0]);
        if (geteuid() == 0 && (setgid(kNoGroup) != 0 || setuid(kNobody) != 0)) _exit(126);
        std::string report;
        try {
            report = "T" + host::read_input_text(path.string(), kind);
        } catch (const host::InputError& error) {
            report = "E" + std::to_string(static_cast<int>(error.problem())) + " " + error.what();
        }
        const char* at = report.data();
        std::size_t left = report.size();
        while (left > 0) {
            const ssize_t wrote = write(pipe_ends[1], at, left);
            if (wrote <= 0) _exit(125);
            at += wrote;
            left -= static_cast<std::size_t>(wrote);
        }
        _exit(0);
    }
    close(pipe_ends[1]);
    // Read the report as it comes, so a large one never fills the pipe.
    std::string report;
    std::thread reader([&] {
        char block[4096];
        for (ssize_t got; (got = read(pipe_ends[0], block, sizeof(block))) > 0;) {
            report.append(block, static_cast<std::size_t>(got));
        }
    });
    const auto give_up = std::chrono::steady_clock::now() + kReadLimit;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > give_up) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            ADD_FAILURE() << path << ": reading did not end within " << kReadLimit.count() << " s";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    reader.join();
    close(pipe_ends[0]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << path << ": " << status;
    Outcome outcome;
    if (report.starts_with("T")) {
        outcome.read = true;
        outcome.text = report.substr(1);
    } else if (report.starts_with("E")) {
        const std::size_t space = report.find(' ');
        outcome.problem = std::stoi(report.substr(1, space - 1));
        outcome.message = report.substr(space + 1);
    }
    return outcome;
}

// A row: what to make in the folder (its path, or none when the system
// does not allow it), the kind read, and what reading must give: the text,
// or the refusal after the path.
struct InputCase {
    const char* name;
    std::function<std::optional<fs::path>(const InputFolder&)> make;
    host::InputKind kind;
    std::optional<std::string> text;  // what is read, or
    std::string refusal{};            // the message after "PATH: "
    host::InputProblem problem = host::InputProblem::missing;
};

std::ostream& operator<<(std::ostream& out, const InputCase& row) {
    return out << row.name;
}

using host::InputProblem;

const std::string kAtTheCap = lines_of(63, 1024);  // 64 KiB
const std::string kLongestLine = std::string(4096, 'x');

const InputCase kCases[] = {
    {"Regular",
     [](const InputFolder& f) { return f.file("p.cfg", "[Window00]\r\ngauge00=a!b, 0, 0, 9\n"); },
     host::kPanelFile, "[Window00]\r\ngauge00=a!b, 0, 0, 9\n"},
    {"Empty", [](const InputFolder& f) { return f.file("empty", ""); }, host::kScenarioFile, ""},
    {"AtTheSizeOfItsKind", [](const InputFolder& f) { return f.file("at", kAtTheCap); },
     host::kScenarioFile, kAtTheCap},
    {"OneBytePastTheSizeOfItsKind",
     [](const InputFolder& f) { return f.file("past", kAtTheCap + "x"); }, host::kScenarioFile,
     std::nullopt, "larger than 64 KiB (the most a scenario may be)", InputProblem::too_large},
    {"TenMegabytesOnOneLine",
     [](const InputFolder& f) { return f.file("huge.cfg", std::string(10'000'000, '0')); },
     host::kPanelFile, std::nullopt, "larger than 1 MiB (the most a panel file may be)",
     InputProblem::too_large},
    {"Missing", [](const InputFolder& f) { return f.path() / "no_such.cfg"; }, host::kPanelFile,
     std::nullopt, "file not found", InputProblem::missing},
    {"InAFolderThatIsAFile", [](const InputFolder& f) { return f.file("plain", "x") / "p.cfg"; },
     host::kPanelFile, std::nullopt, "file not found", InputProblem::missing},
    {"FifoWithNoWriter",
     [](const InputFolder& f) -> std::optional<fs::path> {
         mkfifo((f.path() / "fifo").c_str(), 0644);
         return f.path() / "fifo";
     },
     host::kScenarioFile, std::nullopt, "a FIFO, not a file", InputProblem::not_a_file},
    {"Folder",
     [](const InputFolder& f) -> std::optional<fs::path> {
         fs::create_directory(f.path() / "folder");
         return f.path() / "folder";
     },
     host::kPanelFile, std::nullopt, "a folder, not a file", InputProblem::not_a_file},
    {"Socket",
     [](const InputFolder& f) -> std::optional<fs::path> {
         const fs::path path = f.path() / "socket";
         const int socket_file = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address = {};
         address.sun_family = AF_UNIX;
         std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
         const bool bound =
             bind(socket_file, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
         close(socket_file);
         if (!bound) return std::nullopt;
         return path;
     },
     host::kFeedMappingFile, std::nullopt, "a socket, not a file", InputProblem::not_a_file},
    {"DeviceOfEndlessZeros",
     [](const InputFolder& f) -> std::optional<fs::path> {
         const fs::path path = f.path() / "zeros";
         if (mknod(path.c_str(), S_IFCHR | 0644, makedev(kDeviceMajor, kDeviceMinor)) != 0) {
             return std::nullopt;
         }
         return path;
     },
     host::kPanelFile, std::nullopt, "a device, not a file", InputProblem::not_a_file},
    {"NotReadable",
     [](const InputFolder& f) -> std::optional<fs::path> {
         const fs::path path = f.file("locked.cfg", "[Window00]\n");
         fs::permissions(path, fs::perms::none);
         return path;
     },
     host::kPanelFile, std::nullopt, "cannot be read: permission denied", InputProblem::unreadable},
    {"LinesAtTheLongest",
     [](const InputFolder& f) { return f.file("s", kLongestLine + "\n" + kLongestLine + "\r\n"); },
     host::kScenarioFile, kLongestLine + "\n" + kLongestLine + "\r\n"},
    {"LastLineAtTheLongestWithoutItsEnd",
     [](const InputFolder& f) { return f.file("s", "t=0\n" + kLongestLine); }, host::kScenarioFile,
     "t=0\n" + kLongestLine},
    {"LineOneBytePastTheLongest",
     [](const InputFolder& f) { return f.file("s", "t=0\n\nx" + kLongestLine + "\r\n"); },
     host::kScenarioFile, std::nullopt,
     "line 3: longer than 4096 bytes (the most a line of a scenario may be)",
     InputProblem::line_too_long},
    {"LastLinePastTheLongest",
     [](const InputFolder& f) { return f.file("s", "t=0\nx" + kLongestLine); },
     host::kFeedMappingFile, std::nullopt,
     "line 2: longer than 4096 bytes (the most a line of a feed mapping may be)",
     InputProblem::line_too_long},
    {"OneLongLineWithinTheSize",
     [](const InputFolder& f) { return f.file("p.cfg", std::string(900'000, ';')); },
     host::kPanelFile, std::nullopt,
     "line 1: longer than 4096 bytes (the most a line of a panel file may be)",
     InputProblem::line_too_long},
    {"ByteOrderMarkLeftOut",
     [](const InputFolder& f) { return f.file("bom.cfg", "\xEF\xBB\xBF[Window00]\n"); },
     host::kPanelFile, "[Window00]\n"},
};

class InputFileCases : public ::testing::TestWithParam<InputCase> {};

TEST_P(InputFileCases, ReadOrRefuseInOneLine) {
    const InputCase& row = GetParam();
    const InputFolder folder;
    const std::optional<fs::path> path = row.make(folder);
    if (!path) GTEST_SKIP() << "the system does not allow making it here";
    const Outcome outcome = read_in_a_child(*path, row.kind);
    if (row.text) {
        EXPECT_TRUE(outcome.read) << outcome.message;
        EXPECT_EQ(outcome.text, *row.text);
        return;
    }
    EXPECT_FALSE(outcome.read);
    EXPECT_EQ(outcome.message, path->string() + ": " + row.refusal);
    EXPECT_EQ(outcome.problem, static_cast<int>(row.problem));
}

INSTANTIATE_TEST_SUITE_P(Table, InputFileCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InputLines, GivesEachLineAcrossTheBlocksItReads) {
    const InputFolder folder;
    // Lines of every length from 0 to 300, over several blocks, in both endings.
    std::string text =
        "\xEF\xBB\xBF"
        "first\r\n";
    std::vector<std::string> expected = {"first"};
    for (int round = 0; round < 5; ++round) {
        for (std::size_t width = 0; width <= 300; ++width) {
            std::string line(width, static_cast<char>('a' + width % 26));
            text += line + (width % 2 == 0 ? "\n" : "\r\n");
            expected.push_back(line);
        }
    }
    text += "last, without its end";
    expected.push_back("last, without its end");
    ASSERT_GT(text.size(), 3 * 64 * host::kKibibyte);

    host::InputLines lines(folder.file("recording", text).string(), host::kFeedRecordingFile);
    std::vector<std::string> read;
    for (std::string_view line; lines.next(line);) {
        read.emplace_back(line);
        EXPECT_EQ(lines.number(), static_cast<int>(read.size()));
    }
    EXPECT_EQ(read, expected);
    std::string_view after;
    EXPECT_FALSE(lines.next(after)) << "the end stays the end";
}

TEST(InputLines, GivesTheLinesBeforeALineTooLongThenRefusesIt) {
    const InputFolder folder;
    const std::string path =
        folder.file("recording", "a\n\nb\n" + std::string(host::kMaxRecordingLine + 2, 'x'))
            .string();
    host::InputLines lines(path, host::kFeedRecordingFile);
    std::string_view line;
    for (const char* expected : {"a", "", "b"}) {
        ASSERT_TRUE(lines.next(line));
        EXPECT_EQ(line, expected);
    }
    try {
        lines.next(line);
        ADD_FAILURE() << "a line too long was given";
    } catch (const host::InputError& error) {
        EXPECT_EQ(std::string(error.what()),
                  path +
                      ": line 4: longer than 65536 bytes (the most a line of a feed "
                      "recording may be)");
    }
}

TEST(InputLines, AnEmptyFileHasNoLineAndAFinalLineEndMakesNoEmptyLine) {
    const InputFolder folder;
    std::string_view line;
    EXPECT_FALSE(
        host::InputLines(folder.file("empty", "").string(), host::kFeedRecordingFile).next(line));
    host::InputLines one(folder.file("one", "only\n").string(), host::kFeedRecordingFile);
    ASSERT_TRUE(one.next(line));
    EXPECT_EQ(line, "only");
    EXPECT_FALSE(one.next(line));
}

// A file within its size when opened that grows past it while it is read
// is refused once reading passes the size.
TEST(InputFile, AFileThatGrowsPastItsSizeIsRefused) {
    constexpr host::InputKind kSmall{.name = "small file", .max_bytes = 16, .max_line = 16};
    const InputFolder folder;
    const fs::path path = folder.file("growing", "0123456789");
    host::InputFile file(path.string(), kSmall);
    EXPECT_EQ(file.size_when_opened(), 10u);
    std::ofstream(path, std::ios::binary | std::ios::app) << "0123456789";
    char block[64];
    try {
        while (file.read(block, sizeof(block)) > 0) {
        }
        ADD_FAILURE() << "the grown file was read to its end";
    } catch (const host::InputError& error) {
        EXPECT_EQ(error.problem(), host::InputProblem::too_large);
        EXPECT_EQ(std::string(error.what()),
                  path.string() + ": larger than 16 bytes (the most a small file may be)");
    }
}

TEST(InputFile, SizesAreWrittenInTheirLargestWholeUnit) {
    EXPECT_EQ(host::size_text(256 * host::kMebibyte), "256 MiB");
    EXPECT_EQ(host::size_text(64 * host::kKibibyte), "64 KiB");
    EXPECT_EQ(host::size_text(1536), "1536 bytes");
    EXPECT_EQ(host::size_text(0), "0 bytes");
}

}  // namespace
