/*
 * Computes the lowercase hex SHA-256 of a run's bytes through OpenSSL's EVP digest, and gzips and
 * un-gzips with zlib; window bits 15 + 16 select the gzip wrapper rather than a raw zlib stream.
 * Decompression inflates into a 64 KiB chunk at a time and checks each chunk against the caller's
 * limit before appending it, so out never holds more than limit bytes however small the input is.
 */
#include "server/codec.h"

#include <openssl/evp.h>
#include <zlib.h>

std::string sha256Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr);
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; i++) {
        // Each digest byte becomes two hex digits, high nibble first, so the 32 bytes of SHA-256
        // give 64 characters.
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

std::string gzipBytes(const std::string& bytes) {
    z_stream z{};
    deflateInit2(&z, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // deflateBound is the worst-case compressed size for this input, so a single Z_FINISH call has
    // room to end the stream; the string is then cut to total_out.
    std::string out(deflateBound(&z, bytes.size()) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

Gunzip gunzipBytes(const std::string& bytes, size_t limit, std::string& out, std::string& error) {
    z_stream z{};
    if (inflateInit2(&z, 15 + 16) != Z_OK) {
        error = "cannot start decompression";
        return Gunzip::Damaged;
    }
    out.clear();
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    char chunk[65536];
    Gunzip result = Gunzip::Ok;
    for (int status = Z_OK; status != Z_STREAM_END;) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        status = inflate(&z, Z_NO_FLUSH);
        size_t produced = sizeof chunk - z.avail_out;
        if (status != Z_OK && status != Z_STREAM_END) {
            // Z_BUF_ERROR: no progress is possible, the input ended before the stream did.
            error = status == Z_BUF_ERROR ? "the gzip stream is cut short" : "the gzip stream is damaged";
            result = Gunzip::Damaged;
            break;
        }
        // The check comes before the append: with a limit of 16 << 20 and that many bytes already
        // out, any further non-empty chunk ends with TooLarge and the message reads "16 MB".
        if (out.size() + produced > limit) {
            error = "the replay is larger than " + std::to_string(limit / (1024 * 1024)) + " MB uncompressed";
            result = Gunzip::TooLarge;
            break;
        }
        out.append(chunk, produced);
    }
    inflateEnd(&z);
    return result;
}
