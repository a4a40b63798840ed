#pragma once
// An assets folder for tests of the string and caption tables: the real game data, with
// strings/ holding only the tables a test writes. The language and the tables are read
// afresh on entry and again on exit, which leaves English behind for the next test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>

#include "engine/scene/Project.h"
#include "engine/ui/Captions.h"
#include "engine/ui/Strings.h"

namespace stringstest {

class ScratchStrings {
public:
    ScratchStrings() : original_(engine::assetsDir()) {
        static int counter = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("nightlab-strings-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "strings");
        for (auto& entry : std::filesystem::directory_iterator(original_)) {
            auto name = entry.path().filename();
            if (name == "strings") continue;
            if (entry.is_directory()) std::filesystem::create_directory_symlink(entry.path(), dir_ / name);
            else std::filesystem::create_symlink(entry.path(), dir_ / name);
        }
        engine::setAssetsDir(dir_);
        if (const char* l = std::getenv("LANG")) savedLang_ = l;
        refresh();
    }
    ~ScratchStrings() {
        if (savedLang_) ::setenv("LANG", savedLang_->c_str(), 1);
        else ::unsetenv("LANG");
        engine::setAssetsDir(original_);
        engine::strings::reload();
        engine::captions::reload();
        if (engine::strings::language() != "en") engine::strings::setLanguage("en");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    ScratchStrings(const ScratchStrings&) = delete;
    ScratchStrings& operator=(const ScratchStrings&) = delete;

    // Writes strings/<name> (en.json, zh.json, captions.json) and reads the tables again.
    void write(std::string_view name, std::string_view text) {
        std::ofstream(dir_ / "strings" / std::string(name)) << text;
        refresh();
    }
    static void refresh() {
        engine::strings::reload();
        engine::captions::reload();
    }

private:
    std::filesystem::path original_, dir_;
    std::optional<std::string> savedLang_;
};

}  // namespace stringstest
