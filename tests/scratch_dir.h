#pragma once
// A fresh, empty folder of one test's own (mkdtemp under the temporary folder), removed with
// everything in it at its end: two test runs on one machine, side by side, never share a name.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

struct ScratchDir {
    std::string path;
    explicit ScratchDir(const std::string& tag) {
        std::error_code error;
        std::filesystem::path base = std::filesystem::temp_directory_path(error);
        if (error) base = "/tmp";
        std::string pattern = (base / ("fangorama-" + tag + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder like " + pattern);
        path = pattern;
    }
    ~ScratchDir() {
        std::error_code error;
        if (std::filesystem::remove_all(path, error) != static_cast<std::uintmax_t>(-1) && !error) return;
        openFolders(path);  // a test left a folder closed to its owner: open them all, then remove
        std::filesystem::remove_all(path, error);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::filesystem::path operator/(const std::string& name) const { return std::filesystem::path(path) / name; }
    operator std::filesystem::path() const { return path; }

private:
    static void openFolders(const std::filesystem::path& folder) {
        std::error_code error;
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     error);
        for (std::filesystem::directory_iterator i(folder, error), end; !error && i != end; i.increment(error))
            if (i->symlink_status(error).type() == std::filesystem::file_type::directory) openFolders(i->path());
    }
};
