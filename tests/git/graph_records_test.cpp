/*
 * Checks that GraphRecords gives back log lines byte for byte while it holds them in less space
 * than their text. Lines go in through append in walk order, newest first, and write_lines reads a
 * range by position and adds a newline to each. Fixed examples cover unusual shapes, generated
 * walks cover ranges under several limits, and the remaining tests put bounds on stored bytes and
 * on memory. Beyond the resident blocks, data lies in a file and has to be read back for a page.
 */
#include <gtest/gtest.h>

#include <random>

#include "git/graph_records.hpp"

namespace quorvane::git {
namespace {

// Joins the fields with NUL bytes and puts none at the end. An empty field keeps its separators,
// so a root commit has two NULs in a row after its id. The fields are id, parents, name, e-mail,
// date and subject.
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
    // A line in an unusual shape takes up one record like the others, so positions stay equal to
    // the order of the append calls.
    ASSERT_EQ(records.size(), std::size(lines));
    std::string back;
    records.write_lines(0, records.size(), back);
    EXPECT_EQ(back, whole);
    // Each line is also read by itself, because a record must be readable from its own position
    // and not only after the ones before it.
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        std::string one;
        records.write_lines(i, 1, one);
        EXPECT_EQ(one, lines[i] + '\n') << i;
    }
    std::string tail;
    // A count past the end is cut off: two records are left, and the last is the empty line, which
    // accounts for the second "\n".
    records.write_lines(std::size(lines) - 2, 100, tail);
    EXPECT_EQ(tail, lines[std::size(lines) - 2] + "\n\n");
    std::string beyond;
    // A start past the end writes nothing.
    records.write_lines(std::size(lines) + 5, 10, beyond);
    EXPECT_EQ(beyond, "");
}

TEST(GraphRecords, AHistoryOfFewAuthorsTakesLittleMoreThanHalfOfGitsText) {
    GraphRecords records;
    std::size_t text = 0;
    for (int i = 0; i < 100000; ++i) {
        std::string id = std::to_string(1000000 + i);
        // Seven digits padded with 33 "f" give distinct ids of 40 digits.
        id = std::string(40 - id.size(), 'f') + id;
        auto l = line({id, a, i % 2 ? "Ann Author" : "Bo Builder", i % 2 ? "ann@example.com" : "bo@example.com",
                       "2024-01-01T12:00:00+00:00", "change " + std::to_string(i)});
        text += l.size() + 1;
        records.append(l);
    }
    // A line of text is about 148 bytes: 40 for the id, 40 for the parent, 25 for the date, the
    // rest names, subject and separators. The bound is thus about 88 bytes a record.
    EXPECT_LT(records.stored_bytes(), text * 6 / 10) << records.stored_bytes() << " of " << text;
}

// Lines as a walk writes them, newest first: parents that are the commit listed
// next (in any place among the parents), further on, not listed at all, listed
// twice; ids of SHA-1 and SHA-256 width and ids or lines of shapes kept as they
// came, in between. Every range read must give git's lines back byte for byte,
// with every block in memory and with tiny blocks of which most lie in the file
// (lines longer than a block, authors past the table's budget).
TEST(GraphRecords, AnyRangeOfAGeneratedWalkComesBackAsGitWroteIt) {
    const GraphRecords::Limits limits[] = {{}, {512, 2, 200}, {4096, 3, 0}, {64, 5, 1 << 20}};
    for (unsigned seed = 1; seed <= 120; ++seed) {
        // The limits rotate with the seed modulo 4 and the id width with the seed modulo 5, so
        // each set of limits meets both widths.
        const auto& limit = limits[seed % std::size(limits)];
        std::mt19937 rnd(seed);
        // Gives 0 to n - 1; n must not be 0, which the uses below ensure by checking the position
        // first.
        auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rnd() % n); };
        const std::size_t width = seed % 5 == 0 ? 64 : 40;
        auto id = [&] {
            std::string out;
            for (std::size_t i = 0; i < width; ++i) out += "0123456789abcdef"[pick(16)];
            return out;
        };
        const std::size_t count = 50 + pick(400);
        std::vector<std::string> ids(count);
        // About one id in 30 is a row of "A", which is not lower-case hex and can occur several
        // times in one walk.
        for (auto& one : ids) one = pick(30) == 0 ? std::string(width, 'A') : id();
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < count; ++i) {
            std::string parents;
            // One commit in ten is a merge of 2 to 5 parents; of the rest, one in eight is a root
            // and the others have a single parent.
            const std::size_t n = pick(10) == 0 ? 2 + pick(4) : pick(8) == 0 ? 0 : 1;
            for (std::size_t k = 0; k < n; ++k) {
                const std::size_t roll = pick(10);
                // Six rolls in ten take the commit listed next, two take one further on and two an
                // id that is not listed. Near the end, where no such commit is left, a fresh id is
                // used.
                std::string parent = i + 1 < count && roll < 6 ? ids[i + 1] : roll < 8 && i + 2 < count ? ids[i + 2 + pick(count - i - 2)] : id();
                parents += (k ? " " : "") + parent;
            }
            // One date in ten has a form that cannot be packed as a time; the others stay valid
            // with months 01 to 09 and days 10 to 19.
            std::string date = pick(10) == 0 ? "yesterday" : "2024-0" + std::to_string(1 + pick(9)) + "-1" + std::to_string(pick(10)) + "T12:34:56" + (pick(2) ? "+" : "-") + "05:30";
            const std::string author = pick(4) ? (pick(2) ? "Ann" : "Bo \xff") : "Author " + std::to_string(pick(500));
            // One subject in 50 is 100 to 2099 bytes long, which can be more than a whole small
            // block.
            const std::string subject = pick(50) ? "subject " + std::to_string(pick(1000)) : std::string(100 + pick(2000), 'x');
            std::string l = line({ids[i], parents, author, pick(3) ? "a@b" : "", date, subject});
            if (pick(40) == 0) l = ids[i] + " a line of another shape";
            lines.push_back(l);
        }
        GraphRecords records(limit);
        for (std::size_t i = 0; i < count; ++i) {
            records.append(lines[i]);
            ASSERT_EQ(records.size(), i + 1);
            if (pick(8) == 0) {
                // Reads the record just added while the walk goes on, so the unfinished block must
                // be readable and the read must not disturb later appends.
                std::string newest;
                ASSERT_TRUE(records.write_lines(i, 1, newest));
                ASSERT_EQ(newest, lines[i] + '\n') << seed << " " << i;
            }
        }
        const auto blocks = records.block_count();
        ASSERT_LE(blocks.in_memory, limit.resident_blocks) << seed;
        for (int round = 0; round < 40; ++round) {
            // The start may lie up to two places past the end and the count may be 0; the expected
            // text is then empty.
            const std::size_t first = pick(count + 3), n = pick(60);
            std::string want;
            for (std::size_t i = first; i < std::min(count, first + n); ++i) want += lines[i] + '\n';
            std::string back;
            ASSERT_TRUE(records.write_lines(first, n, back));
            ASSERT_EQ(back, want) << "seed " << seed << " from " << first << " count " << n;
            // Reading older blocks back from the file must not raise the number held in memory.
            ASSERT_LE(records.block_count().in_memory, limit.resident_blocks);
        }
        // Guards the test itself: with small blocks there must be more than twice as many as may
        // stay in memory, or the reads would not reach the file.
        if (limit.block_size < 1000) {
            ASSERT_GT(blocks.all, 2 * limit.resident_blocks) << "the file is not used";
        }
    }
}

TEST(GraphRecords, AWalkInGraphOrderHoldsAParentListedNextInABitAndFewPlaces) {
    // A line of history as git lists it: each commit's parent is the one listed after it.
    GraphRecords records;
    const std::size_t count = 100000;
    auto id_of = [](std::size_t i) {
        std::string id = std::to_string(1000000 + i);
        return std::string(40 - id.size(), 'f') + id;
    };
    // The last commit has no parent, so there is one place where the "listed next" form cannot
    // apply.
    for (std::size_t i = 0; i < count; ++i)
        records.append(line({id_of(i), i + 1 < count ? id_of(i + 1) : "", "Ann Author", "ann@example.com", "2024-01-01T12:00:00+00:00",
                             "change " + std::to_string(i)}));
    // Id 20, parents 2, author 1, date 10, subject about 12, frame 2.
    EXPECT_LT(records.stored_bytes() / count, 52u) << records.stored_bytes();
    std::string last;
    // Five are asked for and two are left. The first of them names the other as its parent, so its
    // id has to be rebuilt from the following record.
    records.write_lines(count - 2, 5, last);
    EXPECT_EQ(last, line({id_of(count - 2), id_of(count - 1), "Ann Author", "ann@example.com", "2024-01-01T12:00:00+00:00", "change 99998"}) + '\n' +
                        line({id_of(count - 1), "", "Ann Author", "ann@example.com", "2024-01-01T12:00:00+00:00", "change 99999"}) + '\n');
}

// Every commit by an author of its own, the shape that grows every table: what the
// records hold in memory stays within the resident blocks and the author budget
// however many commits the walk reads, and stays there while pages are read back
// from anywhere in it.
TEST(GraphRecords, AWalkOfAnyLengthHoldsABoundedAmountInMemory) {
    const GraphRecords::Limits limits;
    // The last term allows 256 KiB for what is kept besides blocks and authors. It does not grow
    // with the number of commits, so a table with an entry per commit soon exceeds it.
    const std::size_t bound = limits.resident_blocks * limits.block_size + limits.author_bytes + (256 << 10);
    GraphRecords records(limits);
    // Builds line i from its number alone, so the reads below can be checked without keeping
    // 400000 lines.
    auto line_of = [](std::size_t i) {
        std::string id = std::to_string(1000000 + i);
        id = std::string(40 - id.size(), 'f') + id;
        return line({id, std::string(40, 'a'), "Author " + std::to_string(i), std::to_string(i) + "@example.com",
                     "2024-01-01T12:00:00+00:00", "change " + std::to_string(i)});
    };
    std::size_t text = 0;
    for (std::size_t i = 0; i < 400000; ++i) {
        const auto l = line_of(i);
        text += l.size() + 1;
        records.append(l);
        if (i % 50000 == 0) {
            ASSERT_LE(records.memory_bytes(), bound) << i;
        }
    }
    // Makes the bound meaningful: the records take more than four times what may stay in memory,
    // so over three quarters of them must lie elsewhere.
    ASSERT_GT(records.stored_bytes(), 4 * bound);
    EXPECT_LE(records.memory_bytes(), bound);
    std::mt19937 rnd(7);
    for (int round = 0; round < 200; ++round) {
        const std::size_t first = rnd() % records.size();
        std::string back;
        ASSERT_TRUE(records.write_lines(first, 1, back));
        ASSERT_EQ(back, line_of(first) + '\n');
    }
    // Measured again because the random reads bring blocks back from the file, and these must
    // replace others instead of piling up.
    EXPECT_LE(records.memory_bytes(), bound) << "of " << text << " bytes of text";
}

}  // namespace
}  // namespace quorvane::git
