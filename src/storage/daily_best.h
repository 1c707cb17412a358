#pragma once
// The best score of the day's run, kept beside the record in a small text file of its own,
// "daily", replaced as crash-safely as the record:
//
//   date=2026-12-18
//   best=12345
//
// Only the latest day is kept: a best of an earlier day counts as none today.
#include <string>

#include "base/daily.h"

struct DailyBest {
    CivilDate date;
    int best = 0;
};

// The text of the file, and back; false with the reason in why for a damaged text (a missing
// or bad date, a best that is not a whole number from 0 up).
std::string formatDailyBest(const DailyBest& daily);
bool parseDailyBest(const std::string& text, DailyBest& daily, std::string& why);

// Today's best kept in dir: 0 when the file is missing, of another day, or damaged (a damaged
// one is reported with one line on stderr and replaced at the next save).
int loadDailyBest(const std::string& dir, const CivilDate& today);
// Keeps score as the day's best unless the file already holds a higher one for that day (another
// copy of the game may have saved meanwhile). False, with one line on stderr, on failure.
bool saveDailyBest(const std::string& dir, const DailyBest& daily);
