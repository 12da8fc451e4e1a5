// gaugeview installed (cmake --install) into a folder that is then moved
// elsewhere: nothing installed names the folder of the tree or of the build
// (the bytes of every file searched), and from the moved folder gaugeview
// lists, describes and draws its own modules, naming only paths inside it,
// and serves the panel live (started, /panel.json fetched, stopped). Neither
// it nor the build tree's gaugeview loads a library from the folder it runs in.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/live/live_client.h"

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

struct Ran {
    int status = -1;
    std::string out;
    std::string err;
};

// Starts a program in `scratch`, what it prints kept in scratch/out and
// scratch/err; its process id.
pid_t start(const std::vector<std::string>& words, const fs::path& scratch) {
    const fs::path out = scratch / "out";
    const fs::path err = scratch / "err";
    std::vector<std::string> copy = words;
    std::vector<char*> argv;
    for (std::string& word : copy) argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int out_file = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        const int err_file = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (out_file < 0 || err_file < 0 || dup2(out_file, STDOUT_FILENO) < 0 ||
            dup2(err_file, STDERR_FILENO) < 0 || chdir(scratch.c_str()) != 0) {
            _exit(126);
        }
        signal(SIGTERM, SIG_DFL);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return child;
}

// Runs a program to its end.
Ran run(const std::vector<std::string>& words, const fs::path& scratch) {
    int status = 0;
    waitpid(start(words, scratch), &status, 0);
    return Ran{.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
               .out = read_file(scratch / "out"),
               .err = read_file(scratch / "err")};
}

// Every absolute path a text names: each word starting with '/', up to a
// quote, a colon or a blank.
std::vector<std::string> paths_in(const std::string& text) {
    static const std::regex path("(^|[\\s\"(])(/[^\\s\":)]+)");
    std::vector<std::string> paths;
    for (std::sregex_iterator at(text.begin(), text.end(), path), end; at != end; ++at) {
        paths.push_back((*at)[2]);
    }
    return paths;
}

class InstalledElsewhere : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string name = ::testing::TempDir() + "gaugeview_install_test.XXXXXX";
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        root_ = new fs::path(name);
        const fs::path first = *root_ / "first";
        const Ran installed =
            run({CMAKE_COMMAND, "--install", BUILD_DIR, "--prefix", first.string()}, *root_);
        ASSERT_EQ(installed.status, 0) << installed.err;
        fs::create_directories(*root_ / "elsewhere");
        fs::rename(first, *root_ / "elsewhere" / "moved");
        fs::create_directories(*root_ / "scratch");
    }
    static void TearDownTestSuite() {
        std::error_code error;
        if (root_ != nullptr) fs::remove_all(*root_, error);
        delete root_;
        root_ = nullptr;
    }

    static fs::path moved() { return *root_ / "elsewhere" / "moved"; }
    static fs::path scratch() { return *root_ / "scratch"; }
    static std::string gaugeview() { return (moved() / "bin" / "gaugeview").string(); }

    // Every path the text names lies inside the moved folder.
    static void expect_paths_inside(const std::string& text) {
        const std::vector<std::string> paths = paths_in(text);
        EXPECT_FALSE(paths.empty()) << text;
        for (const std::string& path : paths) {
            EXPECT_EQ(path.rfind(moved().string() + "/", 0), 0u) << path << " in\n" << text;
        }
    }

  private:
    static fs::path* root_;
};

fs::path* InstalledElsewhere::root_ = nullptr;

TEST_F(InstalledElsewhere, HoldsTheProgramItsModulesAndExamples) {
    EXPECT_TRUE(fs::is_regular_file(moved() / "bin" / "gaugeview"));
    EXPECT_TRUE(
        fs::is_regular_file(moved() / "lib" / "gaugeview" / "platform" / "libgauge_platform.so"));
    EXPECT_TRUE(fs::is_regular_file(moved() / "lib" / "gaugeview" / "fuel_gauge.so"));
    EXPECT_TRUE(fs::is_regular_file(moved() / "share" / "gaugeview" / "examples" / "twin_panel" /
                                    "panel.cfg"));
    EXPECT_TRUE(fs::is_regular_file(moved() / "share" / "gaugeview" / "examples" / "scenarios" /
                                    "cruise.txt"));
    if (fs::is_directory(fs::path(DIST_DIR) / "gauges")) {
        EXPECT_TRUE(
            fs::is_regular_file(moved() / "share" / "gaugeview" / "gauges" / "fuel_gauge.gau"));
    }
}

TEST_F(InstalledElsewhere, NamesNeitherTheTreeNorTheBuild) {
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(moved())) {
        if (!entry.is_regular_file()) continue;
        ++files;
        const std::string bytes = read_file(entry.path());
        for (const char* folder : {SOURCE_DIR, BUILD_DIR}) {
            EXPECT_EQ(bytes.find(folder), std::string::npos) << entry.path() << " names " << folder;
        }
    }
    EXPECT_GT(files, 16);
}

TEST_F(InstalledElsewhere, ListsAndDescribesItsOwnModules) {
    const Ran list = run({gaugeview(), "list"}, scratch());
    ASSERT_EQ(list.status, 0) << list.err;
    EXPECT_NE(list.out.find("fuel_gauge           \"Fuel_Gauge\""), std::string::npos) << list.out;
    EXPECT_EQ(list.out.find("cannot be used"), std::string::npos) << list.out;
    expect_paths_inside(list.out);
    const Ran info = run({gaugeview(), "info", "fuel_gauge"}, scratch());
    ASSERT_EQ(info.status, 0) << info.err;
    expect_paths_inside(info.out);
}

// Neither the installed gaugeview nor the build tree's loads a library from
// the folder it is run in: one holding a broken file under the name of each
// library gaugeview needs changes nothing.
TEST_F(InstalledElsewhere, LoadsNoLibraryFromTheFolderItRunsIn) {
    const fs::path planted = scratch() / "planted";
    fs::create_directories(planted);
    for (const char* name :
         {"libgauge_platform.so", "libcairo.so.2", "libfreetype.so.6", "libavformat.so.59",
          "libavcodec.so.59", "libavutil.so.57", "libswscale.so.6", "libpng16.so.16",
          "libexpat.so.1", "libinih.so.1", "libz.so.1", "libqrencode.so.4", "libstdc++.so.6",
          "libm.so.6", "libgcc_s.so.1", "libc.so.6"}) {
        std::ofstream(planted / name) << "not a library\n";
    }
    for (const std::string& program : {gaugeview(), std::string(GAUGEVIEW)}) {
        const Ran list = run({program, "list"}, planted);
        EXPECT_EQ(list.status, 0) << program << ": " << list.err;
        EXPECT_NE(list.out.find("\"Fuel_Gauge\""), std::string::npos)
            << program << ": " << list.out;
    }
}

TEST_F(InstalledElsewhere, DrawsAGaugeAndAPanel) {
    const Ran render = run({gaugeview(), "render", "fuel_gauge", "-o", "fuel.png"}, scratch());
    EXPECT_EQ(render.status, 0) << render.err;
    EXPECT_EQ(read_file(scratch() / "fuel.png").substr(1, 3), "PNG");
    const fs::path panel =
        moved() / "share" / "gaugeview" / "examples" / "twin_panel" / "panel.cfg";
    const Ran drawn = run({gaugeview(), "panel", panel.string(), "-o", "panel.png"}, scratch());
    EXPECT_EQ(drawn.status, 0) << drawn.err;
}

TEST_F(InstalledElsewhere, ServesTheTwinPanel) {
    const pid_t child = start({gaugeview(), "serve", "--port", "0"}, scratch());
    // The address it serves at, once it listens.
    static const std::regex address("http://127\\.0\\.0\\.1:([0-9]+)/");
    std::smatch found;
    std::string text;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!std::regex_search(text, found, address) && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        text = read_file(scratch() / "out");
    }
    ASSERT_FALSE(found.empty()) << "never said where it serves: " << text;
    const auto port = static_cast<unsigned short>(std::stoi(found[1]));
    const live_test::HttpAnswer panel = live_test::http_get(port, "/panel.json");
    EXPECT_EQ(panel.status, 200);
    EXPECT_NE(panel.body.find("\"fuel_gauge\""), std::string::npos) << panel.body.substr(0, 300);
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
