#pragma once
// One file compiled into the executable: the build generates a table of these per file set,
// ended by an entry whose name is null.
extern "C" {
struct FgEmbeddedEntry {
    const char* name;
    const unsigned char* begin;
    const unsigned char* end;
};
}
