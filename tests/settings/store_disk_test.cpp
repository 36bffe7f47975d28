// The settings file as people keep it and as disks fail it: a link to the
// file stays a link, a file far too large is refused and left alone, and a
// failure names the file and its cause.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "settings/codec.h"
#include "settings/settings_test_util.h"
#include "settings/store.h"

namespace tidewell::settings {
namespace {

namespace fs = std::filesystem;
using domain::codes::STORAGE_UNAVAILABLE;
using testutil::ReadFile;
using testutil::TempDir;
using testutil::WriteFile;

Settings night() {
    Settings s = Defaults("en-GB");
    s.Theme = ThemeMode::Night;
    return s;
}

struct LinkCase {
    const char* name;
    fs::path link;    // relative to the folder
    fs::path target;  // what the link holds
    fs::path real;    // the file it leads to, relative to the folder
};

TEST(SettingsLink, ASaveReplacesTheFileTheLinkLeadsToAndKeepsTheLink) {
    const std::vector<LinkCase> cases = {
        {"absolute", "cfg/settings.json", "", "dotfiles/settings.json"},
        {"relative", "cfg/settings.json", "../dotfiles/settings.json", "dotfiles/settings.json"},
        {"chain", "cfg/settings.json", "settings-link.json", "cfg/settings-link.json"},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::create_directories(dir / "cfg");
        fs::create_directories(dir / "dotfiles");
        WriteFile(dir / "dotfiles/settings.json", "{\"schema_version\": 1}");
        const fs::path link = dir / c.link.string();
        if (std::string(c.name) == "chain") {
            fs::create_symlink(dir / "dotfiles/settings.json", dir / "cfg/settings-link.json");
            fs::create_symlink(c.target, link);
        } else {
            fs::create_symlink(c.target.empty() ? dir / c.real.string() : c.target, link);
        }

        JSONStore store(link.string(), "en-GB");
        ASSERT_FALSE(store.Load().err);
        ASSERT_FALSE(store.Save(night()));
        EXPECT_TRUE(fs::is_symlink(link));
        const fs::path real = fs::canonical(link);
        EXPECT_EQ(real, fs::canonical(dir / "dotfiles/settings.json"));
        Settings back = Defaults("en-GB");
        ASSERT_TRUE(DecodeOver(ReadFile(real), back));
        EXPECT_EQ(back.Theme, ThemeMode::Night);
        // No temporary file left beside the link or the target.
        EXPECT_EQ(dir.list(dir / "dotfiles"), std::vector<std::string>{"settings.json"});
    }
}

TEST(SettingsSize, AFileLargerThanTheLimitIsRefusedUnreadAndLeftAsItIs) {
    TempDir dir;
    const fs::path file = dir / "settings.json";
    // Valid JSON padded with blanks past the limit.
    const std::string huge = "{\"theme\": \"night\"" + std::string(kMaxFileBytes, ' ') + "}";
    WriteFile(file, huge);
    JSONStore store(file.string(), "en-GB");
    const LoadResult r = store.Load();
    ASSERT_TRUE(r.err);
    EXPECT_EQ(r.err->Code, STORAGE_UNAVAILABLE);
    EXPECT_EQ(r.err->Field, "too_large");
    EXPECT_EQ(r.report, (LoadReport{"", true}));
    EXPECT_EQ(r.settings, Defaults("en-GB"));
    EXPECT_TRUE(store.Save(night()).has_value());
    EXPECT_EQ(ReadFile(file), huge);
    EXPECT_EQ(dir.list(), std::vector<std::string>{"settings.json"});

    // Just within the limit it is read.
    const std::string within = "{\"theme\": \"night\"" + std::string(kMaxFileBytes - 20, ' ') + "}";
    WriteFile(file, within);
    const LoadResult ok = JSONStore(file.string(), "en-GB").Load();
    EXPECT_FALSE(ok.err);
    EXPECT_EQ(ok.settings.Theme, ThemeMode::Night);
}

TEST(SettingsMessage, AFolderInThePlaceOfTheFileIsNamedAsNotAFile) {
    TempDir dir;
    const fs::path file = dir / "settings.json";
    fs::create_directory(file);
    const LoadResult r = JSONStore(file.string(), "en-GB").Load();
    ASSERT_TRUE(r.err);
    EXPECT_EQ(*r.err, domain::StorageError("not_regular", file.string()));
}

TEST(SettingsMessage, AFolderThatCannotBeWrittenIsNamedAsNoPermission) {
    TempDir dir;
    const fs::path folder = dir / "Tidewell";
    fs::create_directories(folder);
    fs::permissions(dir.path(), fs::perms::all);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const fs::path file = folder / "settings.json";
    testutil::AsOrdinaryUser([&] {
        const domain::Err err = JSONStore(file.string(), "en-GB").Save(night());
        ASSERT_TRUE(err);
        EXPECT_EQ(*err, domain::StorageError("no_permission", file.string()));
    });
    EXPECT_FALSE(fs::exists(file));
}

}  // namespace
}  // namespace tidewell::settings
