#pragma once
// A fresh, empty app folder for one test, removed again afterwards.
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/platform.h"

struct ScratchAppDir {
    std::string path;
    explicit ScratchAppDir(const std::string& name) : path((std::filesystem::temp_directory_path() / name).string()) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        appDirOverride = path;
    }
    ~ScratchAppDir() {
        appDirOverride.clear();
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
};
