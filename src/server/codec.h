#pragma once
// The bytes a run arrives and is kept in: its SHA-256, and gzip both ways with a bound on what
// a small body may grow to (a gzip bomb stops at the bound, not at the end of the stream).
#include <cstddef>
#include <string>

std::string sha256Hex(const std::string& bytes);
std::string gzipBytes(const std::string& bytes);
enum class Gunzip { Ok, Damaged, TooLarge };
// Damaged (cut short included) or TooLarge (it would grow past limit) come with a one-line reason.
Gunzip gunzipBytes(const std::string& bytes, size_t limit, std::string& out, std::string& error);
