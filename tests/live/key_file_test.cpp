// The key's file: made once, owner-only, in an owner-only folder, and read
// back the same; replaced whole by a new key; refused, naming why, when it
// is not a regular file, when others may read it, or when it holds no key;
// found in the user's configuration folder. Keys are compared whole.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "host/host_error.h"
#include "tools/live/key_access.h"
#include "tools/live/key_file.h"

namespace {

namespace fs = std::filesystem;

// A new, empty folder on each call. mkdtemp writes the name it chose over the six X's in place, so
// the pattern has to be a modifiable string, and the path returned is copied from it before it
// goes.
fs::path fresh_folder() {
    std::string pattern = (fs::path(::testing::TempDir()) / "key-file-XXXXXX").string();
    return mkdtemp(pattern.data());
}

// lstat does not follow links, so a link would show its own mode. The mask drops the file type and
// keeps the permission and special bits: 0100600 becomes 0600, so a stray setuid or sticky bit
// fails the comparison too.
mode_t mode_of(const fs::path& path) {
    struct stat facts {};
    EXPECT_EQ(::lstat(path.c_str(), &facts), 0) << path;
    return facts.st_mode & 07777;
}

// The temporary stream is flushed and closed at the end of its statement, before chmod. The mode
// is set by chmod because a file the stream creates gets one that depends on the umask.
void write_file(const fs::path& path, const std::string& text, mode_t mode) {
    std::ofstream(path) << text;
    ::chmod(path.c_str(), mode);
}

TEST(KeyFile, IsMadeOnceOwnerOnlyAndReadBackTheSame) {
    const fs::path folder = fresh_folder();
    // Neither folder exists yet, so the first call has to make both, and their modes are checked
    // below.
    const fs::path file = folder / "config" / "gaugeview" / "key";
    const std::string key = live::load_or_make_key(file, false);
    EXPECT_TRUE(live::looks_like_key(key)) << key.size() << " characters";
    // At six bits a character, 42 characters hold 252 bits and 43 hold 258, so 43 is the fewest
    // that can carry 256.
    EXPECT_GE(key.size(), 43u);  // 256 bits
    EXPECT_EQ(mode_of(file), 0600u);
    EXPECT_EQ(mode_of(folder / "config"), 0700u);
    EXPECT_EQ(mode_of(folder / "config" / "gaugeview"), 0700u);
    EXPECT_EQ(live::load_or_make_key(file, false), key);

    // Passing true asks for a new key although a good one is there; the later call with false
    // shows that the new key reached the file.
    const std::string replaced = live::load_or_make_key(file, true);
    EXPECT_NE(replaced, key);
    EXPECT_EQ(mode_of(file), 0600u);
    EXPECT_EQ(live::load_or_make_key(file, false), replaced);
    // Nothing left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()),
              1);
    EXPECT_NE(live::make_key(), live::make_key());
}

// `make` puts something unusable at the path it is given; `error` is a fragment the refusal's
// message must contain, not the whole of it.
struct BadKeyFile {
    const char* what;
    std::function<void(const fs::path& file)> make;
    std::string error;
};

TEST(KeyFile, ABadKeyFileIsRefusedNamingWhy) {
    // The mode and link cases use a key that would be accepted, so only the mode or the link can
    // cause the refusal. The lambdas hold it by reference, so it must outlive `cases`.
    const std::string good = live::make_key();
    const std::vector<BadKeyFile> cases = {
        {"readable by all", [&](const fs::path& f) { write_file(f, good, 0644); },
         "may be read or changed by others (mode 0644)"},
        {"readable by the group", [&](const fs::path& f) { write_file(f, good, 0640); },
         "may be read or changed by others (mode 0640)"},
        {"writable by the group", [&](const fs::path& f) { write_file(f, good, 0620); },
         "may be read or changed by others"},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, "is not a regular file"},
        {"a pipe", [](const fs::path& f) { ::mkfifo(f.c_str(), 0600); }, "is not a regular file"},
        {"a link to a good key file",
         [&](const fs::path& f) {
             // The target is a regular file with mode 0600 and a good key: a check that followed
             // the link would find nothing wrong.
             write_file(f.string() + ".real", good, 0600);
             fs::create_symlink(f.string() + ".real", f);
         },
         "is a symbolic link"},
        {"empty", [](const fs::path& f) { write_file(f, "", 0600); }, "holds no key"},
        {"too short a key", [](const fs::path& f) { write_file(f, "abc123\n", 0600); },
         "holds no key"},
        {"not URL-safe", [&](const fs::path& f) { write_file(f, good + "/+=", 0600); },
         "holds no key"},
    };
    for (const BadKeyFile& bad : cases) {
        // A folder for each case keeps one case's leftovers from the next. `make` must run before
        // the load, which would otherwise find no file and create a key.
        const fs::path file = fresh_folder() / "key";
        bad.make(file);
        try {
            live::load_or_make_key(file, false);
            ADD_FAILURE() << bad.what << ": taken";
        } catch (const host::Error& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(bad.error), std::string::npos) << bad.what << ": " << message;
            EXPECT_NE(message.find(file.string()), std::string::npos)
                << bad.what << ": " << message;
            // A message must not quote the file's contents. This matters where the good key was
            // written, as in the case that adds "/+=" to it.
            EXPECT_EQ(message.find(good), std::string::npos) << bad.what << ": the key shown";
        }
    }
}

// An environment variable set for a while, then put back.
class EnvironmentVariable {
  public:
    // The old value is copied because setenv or unsetenv may invalidate the pointer getenv gave. A
    // null `value` removes the variable for the object's lifetime.
    EnvironmentVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~EnvironmentVariable() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    // Only the pointer is kept, and the destructor uses it again, so the name must outlive the
    // object; string literals do.
    const char* name_;
    // Empty when the variable was not set at all, which is restored by unsetting it; a variable
    // set to "" holds an empty string and is set to that again.
    std::optional<std::string> old_;
};

TEST(KeyFile, LivesInTheUsersConfigurationFolder) {
    {
        EnvironmentVariable config("XDG_CONFIG_HOME", "/srv/config");
        EXPECT_EQ(live::default_key_file(), fs::path("/srv/config/gaugeview/key"));
    }
    {
        // XDG_CONFIG_HOME has to be absent here, whatever the machine running the test has set,
        // for HOME to decide the folder.
        EnvironmentVariable config("XDG_CONFIG_HOME", nullptr);
        EnvironmentVariable home("HOME", "/home/pilot");
        EXPECT_EQ(live::default_key_file(), fs::path("/home/pilot/.config/gaugeview/key"));
    }
    {
        // A relative folder is not one the user meant (the XDG rule).
        EnvironmentVariable config("XDG_CONFIG_HOME", "relative");
        EnvironmentVariable home("HOME", "/home/pilot");
        EXPECT_EQ(live::default_key_file(), fs::path("/home/pilot/.config/gaugeview/key"));
    }
}

TEST(KeyFile, KeysAreComparedWhole) {
    const std::string key = live::make_key();
    EXPECT_TRUE(live::same_secret(key, key));
    EXPECT_FALSE(live::same_secret(key.substr(0, key.size() - 1), key));
    EXPECT_FALSE(live::same_secret(key + "A", key));
    EXPECT_FALSE(live::same_secret("", key));
    std::string last_differs = key;
    // Picks a character sure to differ: a final 'A' becomes 'B', anything else becomes 'A'. The
    // length and all earlier characters match, so a comparison that stops short of the end would
    // fail here.
    last_differs.back() = last_differs.back() == 'A' ? 'B' : 'A';
    EXPECT_FALSE(live::same_secret(last_differs, key));
}

}  // namespace
