// The embedded-file store: plain file names mapped to bytes compiled into the executable.
#include "base/store.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

// Keyed by name: adding a name again replaces its bytes and length, so the last add wins. Only the
// data pointer is kept, so the bytes must outlive the store.
std::map<std::string, EmbeddedFile> entries;
// Hiding removes nothing from entries. Only embeddedFind and embeddedNames (and so embeddedLength)
// consult this set, so embeddedRestoreAll brings a hidden name back without adding it again.
std::set<std::string> hidden;

}  // namespace

void embeddedAdd(const std::string& name, const unsigned char* data, int length) {
    entries[name] = EmbeddedFile{data, length};
}

void embeddedAddTable(const FgEmbeddedEntry* table) {
    if (!table) return;
    // Walks entries until one with a null name; each length is end minus begin, narrowed to int.
    for (const FgEmbeddedEntry* e = table; e->name; e++)
        embeddedAdd(e->name, e->begin, static_cast<int>(e->end - e->begin));
}

const EmbeddedFile* embeddedFind(const std::string& name) {
    if (hidden.count(name)) return nullptr;
    auto it = entries.find(name);
    return it == entries.end() ? nullptr : &it->second;
}

int embeddedLength(const std::string& name) {
    const EmbeddedFile* file = embeddedFind(name);
    return file ? file->length : 0;
}

// Names come out in std::map order, sorted bytewise.
std::vector<std::string> embeddedNames() {
    std::vector<std::string> names;
    for (const auto& [name, file] : entries)
        if (!hidden.count(name)) names.push_back(name);
    return names;
}

void embeddedHide(const std::string& name) { hidden.insert(name); }

void embeddedRestoreAll() { hidden.clear(); }
