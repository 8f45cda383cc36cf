#include <gtest/gtest.h>

#include "git/graph_records.hpp"

namespace quorvane::git {
namespace {

std::string line(std::initializer_list<std::string_view> fields) {
    std::string out;
    bool first = true;
    for (auto field : fields) {
        if (!first) out += '\0';
        out.append(field);
        first = false;
    }
    return out;
}

const std::string a = std::string(40, 'a'), b = "0123456789abcdef0123456789abcdef01234567", c = std::string(40, 'c');

TEST(GraphRecords, EveryLineComesBackAsGitWroteIt) {
    const std::string lines[] = {
        line({a, b, "Ann", "ann@example.com", "2024-01-01T12:00:00+00:00", "first | subject"}),
        line({b, "", "Ann", "ann@example.com", "1999-12-31T23:59:59-05:30", "a root"}),
        line({c, a + " " + b + " " + c, "Bo", "", "2024-02-29T00:00:00+14:00", "octopus, no e-mail"}),
        line({a, b, "Ann", "ann@example.com", "2024-01-01 12:00:00 +0000", "a date of another form"}),
        line({a, b, "Ann", "ann@example.com", "2024-01-01T12:00:00+00:00", ""}),
        line({a, b, "Ann\xff\xfe", "ann@example.com", "2024-01-01T12:00:00+00:00", "bytes that are no UTF-8 \xc3"}),
        line({a, b, "Ann", "ann@example.com", "2024-01-01T12:00:00+00:00", "ends in CR\r"}),
        line({std::string(64, 'e'), "", "Sha", "256@example.com", "2024-01-01T12:00:00+00:00", "a longer id"}),
        // Shapes kept as they came.
        line({std::string(40, 'A'), b, "Ann", "a@b", "2024-01-01T12:00:00+00:00", "upper-case id"}),
        line({a, b + "  " + c, "Ann", "a@b", "2024-01-01T12:00:00+00:00", "two spaces between parents"}),
        line({a, b + " ", "Ann", "a@b", "2024-01-01T12:00:00+00:00", "a trailing space"}),
        line({a, "abc", "Ann", "a@b", "2024-01-01T12:00:00+00:00", "a short parent"}),
        line({a, b, "Ann", "a@b", "2024-01-01T12:00:00+00:00", "extra", "field"}),
        line({a, b, "too few fields"}),
        "",
    };
    GraphRecords records;
    std::string whole;
    for (const auto& l : lines) {
        records.append(l);
        whole += l + '\n';
    }
    ASSERT_EQ(records.size(), std::size(lines));
    std::string back;
    records.write_lines(0, records.size(), back);
    EXPECT_EQ(back, whole);
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        std::string one;
        records.write_lines(i, 1, one);
        EXPECT_EQ(one, lines[i] + '\n') << i;
    }
    std::string tail;
    records.write_lines(std::size(lines) - 2, 100, tail);
    EXPECT_EQ(tail, lines[std::size(lines) - 2] + "\n\n");
    std::string beyond;
    records.write_lines(std::size(lines) + 5, 10, beyond);
    EXPECT_EQ(beyond, "");
}

TEST(GraphRecords, AHistoryOfFewAuthorsTakesLittleMoreThanHalfOfGitsText) {
    GraphRecords records;
    std::size_t text = 0;
    for (int i = 0; i < 100000; ++i) {
        std::string id = std::to_string(1000000 + i);
        id = std::string(40 - id.size(), 'f') + id;
        auto l = line({id, a, i % 2 ? "Ann Author" : "Bo Builder", i % 2 ? "ann@example.com" : "bo@example.com",
                       "2024-01-01T12:00:00+00:00", "change " + std::to_string(i)});
        text += l.size() + 1;
        records.append(l);
    }
    EXPECT_LT(records.memory_bytes(), text * 6 / 10) << records.memory_bytes() << " of " << text;
}

}  // namespace
}  // namespace quorvane::git
