#pragma once
// What a stranger may call himself on the board: 1 to 16 characters (code points) of valid
// UTF-8, no control characters, blanks trimmed at both ends.
#include <string>

// The trimmed name in out, or false with a one-line reason.
bool cleanPlayerName(const std::string& raw, std::string& out, std::string& error);
// The client's system as stored: printable ASCII, at most 32 bytes ("" when none was given).
bool cleanSystemName(const std::string& raw, std::string& out, std::string& error);
