// Output files on their own: what a commit puts in place (the target's
// permissions kept, a new file's as the umask gives), what an output not
// committed leaves (nothing), several outputs committed together, when two
// outputs are one file, an output larger than the free space, and what a
// stopping signal leaves of an output kept on signals and of one removed.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host/host_error.h"
#include "host/output/output_file.h"

namespace {

namespace fs = std::filesystem;

class OutputFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string name = ::testing::TempDir() + "output_file_test.XXXXXX";
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        folder = name;
    }
    void TearDown() override { fs::remove_all(folder); }

    static std::string read(const fs::path& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), {});
    }
    std::size_t entries() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }

    fs::path folder;
};

TEST_F(OutputFileTest, ReplacesAFileKeepingItsPermissions) {
    const fs::path target = folder / "picture.png";
    std::ofstream(target) << "old";
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    {
        host::OutputFile output(target.string());
        std::fputs("new", output.stream());
        EXPECT_EQ(read(target), "old") << "nothing in place before the commit";
        EXPECT_EQ(entries(), 2u) << "the temporary beside it";
        output.commit();
    }
    EXPECT_EQ(read(target), "new");
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(entries(), 1u);
}

TEST_F(OutputFileTest, MakesANewFileAsTheUmaskLets) {
    const mode_t mask = umask(027);
    {
        host::OutputFile output((folder / "new.png").string());
        std::fputs("made", output.stream());
        output.commit();
    }
    umask(mask);
    EXPECT_EQ(read(folder / "new.png"), "made");
    EXPECT_EQ(static_cast<unsigned>(fs::status(folder / "new.png").permissions()), 0640u);
}

TEST_F(OutputFileTest, LeavesNothingWhenNotCommitted) {
    std::ofstream(folder / "kept.png") << "kept";
    {
        host::OutputFile output((folder / "kept.png").string());
        std::fputs("lost", output.stream());
        host::OutputFile fresh((folder / "fresh.png").string());
        std::fputs("lost", fresh.stream());
    }
    EXPECT_EQ(read(folder / "kept.png"), "kept");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(OutputFileTest, CommitsSeveralTogether) {
    host::OutputFile picture((folder / "a.png").string());
    host::OutputFile recording((folder / "a.wav").string());
    std::fputs("picture", picture.stream());
    std::fputs("recording", recording.stream());
    host::OutputFile* outputs[] = {&picture, &recording};
    host::commit_together(outputs);
    EXPECT_EQ(read(folder / "a.png"), "picture");
    EXPECT_EQ(read(folder / "a.wav"), "recording");
    EXPECT_EQ(entries(), 2u);
}

// One file by any name: the same path, a link to it, a hard link, a path
// through "..", and standard output twice; two names are two files.
TEST_F(OutputFileTest, KnowsWhenTwoOutputsAreOneFile) {
    std::ofstream(folder / "one.png") << "x";
    fs::create_symlink("one.png", folder / "link.png");
    fs::create_hard_link(folder / "one.png", folder / "hard.png");
    fs::create_directory(folder / "sub");
    const host::OutputFile one((folder / "one.png").string());
    for (const fs::path& other : {folder / "one.png", folder / "link.png", folder / "hard.png",
                                  folder / "sub" / ".." / "one.png"}) {
        EXPECT_TRUE(one.same_target(host::OutputFile(other.string()))) << other;
    }
    const host::OutputFile fresh((folder / "fresh.png").string());
    EXPECT_TRUE(fresh.same_target(host::OutputFile((folder / "sub/../fresh.png").string())));
    EXPECT_FALSE(fresh.same_target(host::OutputFile((folder / "other.png").string())));
    EXPECT_FALSE(one.same_target(fresh));
    EXPECT_TRUE(host::OutputFile("-").same_target(host::OutputFile("-")));
    EXPECT_FALSE(host::OutputFile("-").same_target(one));
}

// The free space a test gives stands for the file system's: an output
// that would not fit is refused before anything is written, naming both.
TEST_F(OutputFileTest, RefusesWhatWouldNotFitInTheFreeSpace) {
    setenv("GAUGE_TEST_FREE_BYTES", "1500000", 1);
    host::OutputFile output((folder / "big.wav").string());
    EXPECT_NO_THROW(output.require_room(1500000));
    try {
        output.require_room(4294967340);
        ADD_FAILURE() << "an output larger than the free space was let through";
    } catch (const host::Error& error) {
        EXPECT_EQ(
            std::string(error.what()),
            (folder / "big.wav").string() +
                ": cannot be written: it takes about 4.29 GB and its folder has 1.50 MB free");
    }
    unsetenv("GAUGE_TEST_FREE_BYTES");
    EXPECT_NO_THROW(output.require_room(1)) << "the file system's own figure";
}

TEST(ByteSizeText, KeepsThreeFigures) {
    EXPECT_EQ(host::byte_size_text(1), "1 byte");
    EXPECT_EQ(host::byte_size_text(999), "999 bytes");
    EXPECT_EQ(host::byte_size_text(1000), "1.00 KB");
    EXPECT_EQ(host::byte_size_text(176444), "176 KB");
    EXPECT_EQ(host::byte_size_text(17640000), "17.6 MB");
    EXPECT_EQ(host::byte_size_text(4294967340), "4.29 GB");
}

// A process stopped by a signal while it writes: an output kept on signals
// is put in place with the whole lines written so far, one removed leaves
// nothing, and the process stops by the signal.
TEST_F(OutputFileTest, AStoppingSignalKeepsOrRemovesAsTheOutputAsks) {
    struct sigaction inherited = {};
    sigaction(SIGTERM, nullptr, &inherited);
    if (inherited.sa_handler == SIG_IGN) GTEST_SKIP() << "started with SIGTERM ignored";
    for (const host::OnSignal on_signal : {host::OnSignal::keep, host::OnSignal::remove}) {
        const fs::path target = folder / "live.txt";
        const pid_t child = fork();
        if (child == 0) {
            host::OutputFile output(target.string(), on_signal);
            std::fputs("first line\nsecond line\nhalf a li", output.stream());
            raise(SIGTERM);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
        if (on_signal == host::OnSignal::keep) {
            EXPECT_EQ(read(target), "first line\nsecond line\n");
            EXPECT_EQ(entries(), 1u) << "the kept file alone";
            fs::remove(target);
        } else {
            EXPECT_EQ(entries(), 0u) << "nothing left";
        }
    }
}

}  // namespace
