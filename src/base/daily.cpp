/*
 * Turns a Unix time into its UTC calendar date, makes the daily seed from a date, and reads and
 * writes dates as "YYYY-MM-DD". utcDateOf feeds dailySeed, and parseIsoDate checks a typed date
 * before use.
 */
#include "base/daily.h"

CivilDate utcDateOf(long long unixSeconds) {
    // Days since 1970-01-01, rounded down, then the proleptic Gregorian calendar in 400-year eras.
    long long days = unixSeconds / 86400;
    // Integer division truncates toward zero, so negative times step back one day. For example, -1
    // gives days -1, which is 1969-12-31.
    if (unixSeconds % 86400 < 0) days--;
    // Days are now counted from 0000-03-01, which puts a leap day at the end of its shifted year.
    // For example, time 0 gives era 4, yearOfEra 369, dayOfYear 306, monthIndex 10, and so
    // 1970-01-01.
    days += 719468;
    // Floor division, so negative day counts fall into the earlier era.
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long monthIndex = (5 * dayOfYear + 2) / 153;  // March = 0
    CivilDate date;
    date.day = int(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    date.month = int(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    // January and February belong to the following calendar year.
    date.year = int(yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0));
    return date;
}

int dailySeed(const CivilDate& date) { return date.year * 10000 + date.month * 100 + date.day; }

static bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool parseIsoDate(const char* text, CivilDate& date) {
    int values[3] = {0, 0, 0};
    const int widths[3] = {4, 2, 2};
    for (int part = 0; part < 3; part++) {
        for (int i = 0; i < widths[part]; i++, text++) {
            // Each part must have exactly its width in digits, so "2026-1-05" fails.
            if (*text < '0' || *text > '9') return false;
            values[part] = values[part] * 10 + (*text - '0');
        }
        if (part < 2 && *text++ != '-') return false;
    }
    // Anything after the day is rejected.
    if (*text != '\0') return false;
    static const int monthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int month = values[1], day = values[2];
    if (values[0] < 1970 || month < 1 || month > 12 || day < 1) return false;
    // February 29 is accepted only in leap years: it passes for 2024 but not for 2100.
    const int longest = monthDays[month - 1] + (month == 2 && isLeapYear(values[0]) ? 1 : 0);
    if (day > longest) return false;
    // The date is written only when parsing succeeds.
    date = CivilDate{values[0], month, day};
    return true;
}

void formatIsoDate(const CivilDate& date, char out[11]) {
    // Only the last four digits of the year are written; out needs room for 11 characters.
    const int digits[8] = {date.year / 1000 % 10, date.year / 100 % 10, date.year / 10 % 10, date.year % 10,
                           date.month / 10 % 10,  date.month % 10,      date.day / 10 % 10,  date.day % 10};
    int at = 0;
    for (int i = 0; i < 8; i++) {
        if (i == 4 || i == 6) out[at++] = '-';
        out[at++] = char('0' + digits[i]);
    }
    out[at] = '\0';
}
