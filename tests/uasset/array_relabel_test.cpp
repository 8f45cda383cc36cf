// The array relabelling against the reference it must match, on property maps built at
// random from the path pieces where relabelling goes wrong: nested arrays deeper than the
// round limit, repeated and colliding labels, identity fields, indices that look numeric
// and are not, "[#" already in a name, brackets inside names, and paths that collide
// once relabelled.
#include <gtest/gtest.h>

#include <random>

#include "uasset/array_relabel_reference.hpp"
#include "uasset/differ.hpp"

namespace quorvane::uasset {
namespace {

class PathMaker {
public:
    explicit PathMaker(std::uint32_t seed) : random_(seed) {}

    PropertyMap map(std::size_t rows) {
        PropertyMap m;
        const int exports = pick(1, 4);
        while (m.size() < rows) {
            std::string path = fmt::format("E{}(C)", pick(0, exports - 1));
            const int depth = pick(1, 11);
            for (int d = 0; d < depth; ++d) path += segment();
            m[path] = value();
        }
        return m;
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    template <std::size_t N>
    const char* one_of(const std::array<const char*, N>& items) {
        return items[static_cast<std::size_t>(pick(0, static_cast<int>(N) - 1))];
    }

    std::string segment() {
        static constexpr std::array<const char*, 14> names{
            "Name", "VarName", "PropertyName", "FunctionName", "X", "Vars", "In", "A", "Weights", "[#x", "B[", "n]",
            "MemberName", "S"};
        static constexpr std::array<const char*, 16> indices{
            "[0]", "[1]", "[2]", "[10]", "[01]", "[007]", "[#3]", "[]", "[3", "[x]", "[Foo]", "[99999999999999999999999]",
            "[2]", "[1]", "[0]", "[=a]"};
        std::string s = std::string("/") + one_of(names);
        const int brackets = pick(0, 2);
        for (int b = 0; b < brackets; ++b) s += one_of(indices);
        return s;
    }

    std::string value() {
        static constexpr std::array<const char*, 14> values{
            "Foo", "Foo", "Bar", "", "42", "007", "#1", "a/b[2]", "Foo#2", "=x", "n:5", "x", "<struct V>", "0.5"};
        if (pick(0, 30) == 0) return std::string(70, 'v');
        return one_of(values);
    }

    std::mt19937 random_;
};

TEST(ArrayRelabel, MatchesTheReferenceOnTrickyMaps) {
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
        PathMaker maker(seed);
        const PropertyMap m = maker.map(seed % 7 == 0 ? 600 : 40);
        const PropertyMap expected = testing::reference::rekey_array_elements(m);
        const PropertyMap got = rekey_array_elements(m);
        ASSERT_EQ(got, expected) << "seed " << seed << ": " << ::testing::PrintToString(m);
    }
}

// Large arrays of one-row elements with repeated values, as sample lists are.
TEST(ArrayRelabel, MatchesTheReferenceOnLongArraysWithRepeats) {
    PropertyMap m;
    for (int e = 0; e < 3; ++e) {
        for (int i = 0; i < 300; ++i) m[fmt::format("E{}(C)/Samples[{}]", e, i)] = std::to_string(i % 17);
        for (int i = 0; i < 40; ++i) {
            m[fmt::format("E{}(C)/Slots[{}]/Name", e, i)] = fmt::format("Slot{}", i % 9);
            m[fmt::format("E{}(C)/Slots[{}]/Count", e, i)] = std::to_string(i);
            m[fmt::format("E{}(C)/Slots[{}]/In[{}]", e, i, i % 3)] = "x";
        }
    }
    EXPECT_EQ(rekey_array_elements(m), testing::reference::rekey_array_elements(m));
}

}  // namespace
}  // namespace quorvane::uasset
