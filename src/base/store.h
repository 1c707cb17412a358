#pragma once
// The embedded-file store: plain file names mapped to bytes compiled into the executable.
#include <string>
#include <vector>

#include "base/embedded_entry.h"

struct EmbeddedFile {
    const unsigned char* data;
    int length;
};
void embeddedAdd(const std::string& name, const unsigned char* data, int length);
void embeddedAddTable(const FgEmbeddedEntry* table);        // a generated table, ended by a null name
const EmbeddedFile* embeddedFind(const std::string& name);  // nullptr when absent
int embeddedLength(const std::string& name);                // 0 when absent
std::vector<std::string> embeddedNames();
// Fault injection for tests and tools: hide an entry, then bring every hidden one back.
void embeddedHide(const std::string& name);
void embeddedRestoreAll();
