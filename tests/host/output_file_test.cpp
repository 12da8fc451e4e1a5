// Output files on their own: what a commit puts in place (the target's
// permissions kept, a new file's as the umask gives), what an output not
// committed leaves (nothing), several outputs committed together, and
// when two outputs are one file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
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

}  // namespace
