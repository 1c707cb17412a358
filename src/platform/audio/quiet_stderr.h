#pragma once
// For its lifetime stderr goes to the null device (a probe whose libraries print errors the
// game reports its own way).
struct StderrSilenced {
    StderrSilenced();
    ~StderrSilenced();
    StderrSilenced(const StderrSilenced&) = delete;
    StderrSilenced& operator=(const StderrSilenced&) = delete;
    int saved = -1;  // the real stderr while silenced
};
