#pragma once
// Ogg Vorbis read straight from an embedded file's bytes, for the mixer (to learn a file's
// length before decoding) and the silent layer (to decode it for its length).
#include <vorbis/vorbisfile.h>

#include <cstddef>

struct OggMemory {
    const unsigned char* data;
    size_t length;
    size_t position;
};

// ov_open_callbacks over the bytes; 0 on success, as vorbisfile answers. The reader must
// outlive the stream.
int openOggMemory(OggMemory& reader, OggVorbis_File& vorbis);
