#pragma once
// The leaderboard page served at "/": static HTML with a small script that reads /api/top.
#include <string>

// gameLink: where the browser build is (the "watch" links open gameLink?watch=ID).
std::string boardPage(const std::string& gameLink);
