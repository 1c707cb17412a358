/*
 * Lets vorbisfile read an Ogg stream from bytes in memory: the read, seek and tell callbacks all
 * move or report the one position in the OggMemory that openOggMemory hands over.
 */
#include "platform/audio/ogg_memory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

size_t readMemory(void* out, size_t size, size_t count, void* source) {
    OggMemory& reader = *static_cast<OggMemory*>(source);
    size_t wanted = size * count;
    // Copies only what is left, so reading near the end returns a short count: with 100 bytes
    // left, size 1 and count 8192 returns 100.
    size_t taken = std::min(wanted, reader.length - reader.position);
    std::memcpy(out, reader.data + reader.position, taken);
    reader.position += taken;
    return size == 0 ? 0 : taken / size;
}

int seekMemory(void* source, ogg_int64_t offset, int whence) {
    OggMemory& reader = *static_cast<OggMemory*>(source);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<ogg_int64_t>(reader.position)
                                            : static_cast<ogg_int64_t>(reader.length);
    ogg_int64_t target = base + offset;
    // A target before the start or past the end returns -1 and leaves the position where it was.
    if (target < 0 || target > static_cast<ogg_int64_t>(reader.length)) return -1;
    reader.position = static_cast<size_t>(target);
    return 0;
}

long tellMemory(void* source) { return static_cast<long>(static_cast<OggMemory*>(source)->position); }

}  // namespace

int openOggMemory(OggMemory& reader, OggVorbis_File& vorbis) {
    // There is no close callback, so clearing the stream leaves the bytes alone.
    ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
    return ov_open_callbacks(&reader, &vorbis, nullptr, 0, callbacks);
}
