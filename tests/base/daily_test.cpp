/*
 * Checks the UTC calendar helpers: Unix seconds become a civil date, which formats as YYYY-MM-DD
 * and gives a daily seed with the same digits as an integer (2024-02-29 gives 20240229), and the
 * parser accepts only well-formed, real dates.
 */
#include "base/daily.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Daily, UnixTimesGiveTheirUtcDateAndSeed) {
    struct Case {
        long long seconds;
        const char* date;
        int seed;
    };
    const Case cases[] = {
        {0, "1970-01-01", 19700101},          {86399, "1970-01-01", 19700101}, {86400, "1970-01-02", 19700102},
        {951782400, "2000-02-29", 20000229},   // a leap day of a year divisible by 400
        {1798070399, "2026-12-23", 20261223},  // the last second of a day
        {1798070400, "2026-12-24", 20261224},  // midnight UTC starts the next
        {4107542400, "2100-03-01", 21000301},  // 2100 has no 29 February
        {-1, "1969-12-31", 19691231},
    };
    for (const Case& c : cases) {
        const CivilDate date = utcDateOf(c.seconds);
        // Ten characters for YYYY-MM-DD plus the terminating null.
        char text[11];
        formatIsoDate(date, text);
        EXPECT_STREQ(text, c.date) << c.seconds;
        EXPECT_EQ(dailySeed(date), c.seed) << c.seconds;
    }
}

TEST(Daily, IsoDatesParseStrictly) {
    CivilDate date;
    ASSERT_TRUE(parseIsoDate("2024-02-29", date));
    EXPECT_EQ(dailySeed(date), 20240229);
    // Refused: unpadded fields, impossible days, trailing text, other separators, and 1969-12-31,
    // which utcDateOf(-1) yields but the parser does not take.
    for (const char* bad : {"", "2024-2-29", "2023-02-29", "2024-13-01", "2024-00-10", "2024-04-31", "2024-01-01x",
                            "1969-12-31", "20240101", "2024/01/01", "abcd-01-01"}) {
        EXPECT_FALSE(parseIsoDate(bad, date)) << bad;
    }
}
