#pragma once
// A fresh, empty app folder of one test's own, removed again afterwards.
#include <string>

#include "platform/platform.h"
#include "scratch_dir.h"
#include "shell/shell.h"  // appDirOverride

struct ScratchAppDir {
    ScratchDir dir;
    std::string path;
    explicit ScratchAppDir(const std::string& tag) : dir(tag), path(dir.path) { appDirOverride = path; }
    ~ScratchAppDir() { appDirOverride.clear(); }
};
