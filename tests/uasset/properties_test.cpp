/*
 * Checks how tagged property values turn into text rows, using small packages built in memory and
 * parsed back. Most tests go through read_one, which writes the property under test, then an
 * "After" integer as a sentinel, and returns the rows with the export label cut off. Tests of
 * broken tags, whole-package errors or diffs build their package themselves, since they need
 * control over bytes or errors that the helper would hide. Values that cannot be decoded are
 * expected as a placeholder row with their byte count, so one bad value does not cost the
 * properties behind it.
 */
#include "uasset/properties.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>

#include "uasset/differ.hpp"
#include "uasset/test_helpers.hpp"

namespace quorvane::uasset {
namespace {

using testing::Bytes;
using testing::make_writer;
using testing::Payload;
using testing::Type;

// The two tag layouts that shared cases run against. The third number is the ue5 version, 0 when
// the package has none; 1012 also lies above 1008, where soft object paths may become list
// indices.
constexpr FormatVersions ue4{-7, 522, 0};
constexpr FormatVersions ue5{-8, 522, 1012};

// Reads one property of the given type and value bytes in a package of `v`; returns
// the rows of the export (without its label) and the export's note.
struct Read {
    // Keyed by the path below the export, so a top-level property P is just "P" and its first
    // element "P[0]". The sentinel is already removed, which lets tests compare the whole map or
    // its size.
    PropertyMap rows;
    std::string note;
};
// Runs prepare before any payload exists, so package-wide data such as a soft object path list is
// in place when the value is written and parsed.
Read read_one(FormatVersions v, const std::string& name, const Type& type, std::function<void(Payload&)> value,
              std::function<void(testing::PackageWriter&)> prepare = {}) {
    auto w = make_writer(v);
    if (prepare) prepare(w);
    auto p = w.payload();
    // The value gets a payload of its own because prop takes finished value bytes; using the
    // writer's payload lets the value refer to names of the same package.
    Payload bytes = w.payload();
    value(bytes);
    p.prop(name, type, bytes);
    Bytes after;
    after.i32(5);
    // The sentinel proves that reading resumes exactly at the next tag, even when the value before
    // it was too short, too long or undecodable.
    p.prop("After", Type{"IntProperty"}, after).none();
    ParsedPackage parsed = testing::parse_one(w, p);
    Read out;
    // Drops the 16 characters of the export label and its slash. A row path shorter than that
    // would make substr throw instead of giving a wrong key.
    for (auto& [path, text] : parsed.properties) out.rows[path.substr(std::string("Obj(TestObject)/").size())] = text;
    out.note = parsed.exportRecords[0].note;
    // A missing sentinel is inserted here as an empty string, so the check fails with the export's
    // note in the message rather than throwing. The erase below is needed either way.
    EXPECT_EQ(out.rows["After"], "5") << name << " " << out.note;
    out.rows.erase("After");
    return out;
}

// Looks the row up with count first, because indexing would create an empty row and hide the
// difference between no row and an empty text.
std::string one(FormatVersions v, const Type& t, std::function<void(Payload&)> value) {
    auto r = read_one(v, "P", t, value);
    return r.rows.count("P") ? r.rows["P"] : "<none>";
}

TEST(TaggedProperties, ScalarValuesInBothLayouts) {
    struct Case {
        // Filled by position: property type, struct name, inner or key type, that type's struct
        // name, map value type, and later the enum name and the bool value. A map from Vector to
        // int is therefore {"MapProperty", "", "StructProperty", "Vector", "IntProperty"}.
        Type type;
        std::function<void(Payload&)> value;
        std::string text;
    };
    // Pins the edges of each type. Spare bytes after a value are ignored (9 plus four more still
    // reads 9), while two bytes for a four-byte integer stay undecoded. A bool lives in the tag
    // and has no value bytes. An enum reads as a name from eight bytes and as a number from one.
    // Object index 0 is None, 1 is the first export, and negative ones are imports; INT32_MIN is
    // included because it has no positive counterpart in 32 bits.
    const Case cases[] = {
        {{"IntProperty"}, [](Payload& p) { p.i32(-3); }, "-3"},
        {{"IntProperty"}, [](Payload& p) { p.i32(9).fill(4); }, "9"},
        {{"IntProperty"}, [](Payload& p) { p.u16(1); }, "<IntProperty 2B undecoded>"},
        {{"Int8Property"}, [](Payload& p) { p.u8(0xFF); }, "-1"},
        {{"Int16Property"}, [](Payload& p) { p.u16(0x8000); }, "-32768"},
        {{"UInt16Property"}, [](Payload& p) { p.u16(0x8000); }, "32768"},
        {{"UInt32Property"}, [](Payload& p) { p.u32(4000000000u); }, "4000000000"},
        {{"Int64Property"}, [](Payload& p) { p.i64(-5000000000); }, "-5000000000"},
        {{"UInt64Property"}, [](Payload& p) { p.u64(18446744073709551615ull); }, "18446744073709551615"},
        {{"FloatProperty"}, [](Payload& p) { p.f32(0.1f); }, "0.1"},
        {{"DoubleProperty"}, [](Payload& p) { p.f64(2.0); }, "2"},
        {{"BoolProperty", "", "", "", "", "", "", true}, [](Payload&) {}, "true"},
        {{"BoolProperty"}, [](Payload&) {}, "false"},
        {{"ByteProperty"}, [](Payload& p) { p.u8(7); }, "7"},
        {{"ByteProperty", "", "", "", "", "", "EMode"}, [](Payload& p) { p.name("EMode::Fast"); }, "EMode::Fast"},
        {{"ByteProperty"}, [](Payload& p) { p.u8(3).fill(3); }, "3"},
        {{"EnumProperty", "", "", "", "", "", "EMode"}, [](Payload& p) { p.name("EMode::Slow"); }, "EMode::Slow"},
        {{"EnumProperty", "", "", "", "", "", "EMode"}, [](Payload& p) { p.u8(2); }, "2"},
        {{"NameProperty"}, [](Payload& p) { p.name("Foo", 3); }, "Foo_2"},
        {{"StrProperty"}, [](Payload& p) { p.fstring("abc"); }, "\"abc\""},
        {{"TextProperty"}, [](Payload& p) { p.text_base("Hello"); }, "\"Hello\""},
        {{"TextProperty"}, [](Payload& p) { p.i32(0).u8(10); }, "<TextProperty 5B undecoded>"},
        {{"ObjectProperty"}, [](Payload& p) { p.i32(0); }, "None"},
        {{"ObjectProperty"}, [](Payload& p) { p.i32(1); }, "'Obj'"},
        {{"ObjectProperty"}, [](Payload& p) { p.i32(INT32_MIN); }, "'import#-2147483648'"},
        {{"FieldPathProperty"}, [](Payload& p) { p.fill(6); }, "<FieldPath 6B>"},
        {{"DelegateProperty"}, [](Payload& p) { p.i32(0).name("OnHit"); }, "None.OnHit"},
        {{"WeakObjectProperty"}, [](Payload& p) { p.fill(8); }, "<WeakObjectProperty 8B>"},
    };
    // Printing the ue5 version tells which layout failed, as the same case runs in both.
    for (FormatVersions v : {ue4, ue5})
        for (const auto& c : cases) EXPECT_EQ(one(v, c.type, c.value), c.text) << c.type.type << " ue5=" << v.ue5;
}

TEST(TaggedProperties, TagRules) {
    // A "None" with a number is an ordinary name.
    auto w = make_writer();
    auto p = w.payload();
    Bytes v;
    v.i32(1);
    // Written by hand as name, type, size, array index, property guid flag and value. The stored
    // name number is one above the visible suffix, so 1 gives "None_0"; only a plain None, number
    // 0, ends the list.
    p.name("None", 1).name("IntProperty").i32(4).i32(0).u8(0).raw(v);
    p.none();
    auto parsed = testing::parse_one(w, p);
    EXPECT_EQ(testing::value_at(parsed, "Obj(TestObject)/None_0"), "1");

    // A static array writes each element to one path; the last stands.
    auto s = make_writer();
    auto sp = s.payload();
    // Three tags of one name carry 10, 11 and 12. Since they share the path "Arr", each replaces
    // the row before it and 12 remains.
    for (int i = 0; i < 3; ++i) {
        Bytes e;
        e.i32(10 + i);
        sp.prop("Arr", Type{"IntProperty"}, e);
    }
    sp.none();
    EXPECT_EQ(testing::value_at(testing::parse_one(s, sp), "Obj(TestObject)/Arr"), "12");

    // A value past the payload ends the list.
    auto o = make_writer();
    auto op = o.payload();
    // The tag claims 1000 bytes but only four follow. There is no later tag to resume at, so the
    // failure goes into the export's note together with the property's path.
    op.name("Big").name("IntProperty").i32(1000).i32(0).u8(0).i32(1);
    auto overrun = testing::parse_one(o, op);
    EXPECT_EQ(overrun.exportRecords[0].note, "value overruns payload for Obj(TestObject)/Big");

    // Type names with too many parameters.
    for (std::int32_t count : {17, -1}) {
        auto t = make_writer(ue5);
        auto tp = t.payload();
        // In this layout a type is a name followed by its parameter count. The test writes nothing
        // after the count, so the expected note also shows that the count is refused before a
        // parameter is read.
        tp.name("P").name("StructProperty").i32(count);
        auto parsed5 = testing::parse_one(t, tp);
        EXPECT_EQ(parsed5.exportRecords[0].note, fmt::format("implausible FPropertyTypeName inner count {}", count));
    }
}

TEST(TaggedProperties, StructGuidAndPropertyGuidFollowTheVersion) {
    // Versions on either side of two tag changes: the struct guid enters at 441 and the property
    // guid flag at 503. If the reader expected either field one version too early or too late, the
    // value would start at the wrong byte and the point would not read as (1, -2).
    for (std::int32_t version : {440, 441, 502, 503}) {
        FormatVersions v{-7, version, 0};
        EXPECT_EQ(one(v, {"StructProperty", "IntPoint"}, [](Payload& p) { p.i32(1).i32(-2); }), "IntPoint(1, -2)") << version;
    }
}

TEST(Containers, ArraysSetsMapsAndDelegates) {
    for (FormatVersions v : {ue4, ue5}) {
        auto ints = read_one(v, "A", {"ArrayProperty", "", "IntProperty"}, [](Payload& p) {
            // Exceeds the limit of 4096 decoded elements. The array's own row, 4096 elements and
            // one row for the remaining 904 make the 4098 rows checked below.
            p.i32(5000);
            for (int i = 0; i < 5000; ++i) p.i32(i);
        });
        EXPECT_EQ(ints.rows["A"], "<array of IntProperty n=5000>");
        EXPECT_EQ(ints.rows["A[4095]"], "4095");
        EXPECT_EQ(ints.rows["A[4096+]"], "<904 more elements not decoded>");
        EXPECT_EQ(ints.rows.size(), 4098u);

        auto structs = read_one(v, "S", {"ArrayProperty", "", "StructProperty", "Vector"}, [&](Payload& p) {
            // Struct elements have a lower limit of 256, so 300 of them give 1 + 256 + 1 = 258
            // rows, the last one standing for 44 elements.
            p.i32(300);
            // Without complete type names, the array's data names its struct in an inner tag
            // before the first element. With them the property's type already does, and an extra
            // tag would be read as element data.
            if (!has(v, Feature::TagCompleteTypeName)) p.inner_struct_tag("Vector");
            for (int i = 0; i < 300; ++i) {
                // The component width follows the version: 24 bytes for a vector with large world
                // coordinates, 12 without.
                if (has(v, Feature::LargeWorldCoordinates)) p.f64(i).f64(0).f64(1);
                else p.f32(static_cast<float>(i)).f32(0).f32(1);
            }
        });
        EXPECT_EQ(structs.rows["S"], "<array of StructProperty n=300>");
        EXPECT_EQ(structs.rows["S[255]"], "Vector(255, 0, 1)");
        EXPECT_EQ(structs.rows["S[256+]"], "<44 more elements not decoded>");
        EXPECT_EQ(structs.rows.size(), 258u);

        auto bytes = read_one(v, "B", {"ArrayProperty", "", "ByteProperty"}, [](Payload& p) { p.i32(2).u8(4).u8(9); });
        EXPECT_EQ(bytes.rows["B[1]"], "9");

        auto map = read_one(v, "M", {"MapProperty", "", "NameProperty", "", "IntProperty"}, [](Payload& p) {
            // The first integer counts removed keys and the second the entries. Rows are addressed
            // by key text instead of position, and each value is the key's character code, so B
            // holds 66.
            p.i32(0).i32(3);
            for (const char* k : {"A", "B", "C"}) p.name(k).i32(k[0]);
        });
        EXPECT_EQ(map.rows["M"], "<map NameProperty -> IntProperty n=3>");
        EXPECT_EQ(map.rows["M[B]"], "66");

        // A map with struct keys is left undecoded as a whole: exactly one row and no partly read
        // entries.
        auto struct_keys = read_one(v, "K", {"MapProperty", "", "StructProperty", "Vector", "IntProperty"},
                                    [](Payload& p) { p.i32(0).i32(1).f32(1).f32(2).f32(3).i32(4); });
        EXPECT_EQ(struct_keys.rows.size(), 1u);
        EXPECT_EQ(struct_keys.rows["K"].find("undecoded>") != std::string::npos, true);

        auto set = read_one(v, "Z", {"SetProperty", "", "StrProperty"}, [](Payload& p) {
            // The removed element "gone" must be read past but not shown. Indices count only the
            // elements that follow, which makes "y" element 1.
            p.i32(1).fstring("gone").i32(2).fstring("x").fstring("y");
        });
        EXPECT_EQ(set.rows["Z"], "<set of StrProperty n=2>");
        EXPECT_EQ(set.rows["Z[1]"], "\"y\"");

        // A count of two million backed by eight bytes must not produce rows; the 4 + 8 bytes stay
        // one undecoded value.
        auto delegates = read_one(v, "D", {"MulticastInlineDelegateProperty"}, [](Payload& p) { p.i32(2'000'000).fill(8); });
        EXPECT_EQ(delegates.rows["D"], "<MulticastInlineDelegateProperty 12B undecoded>");
        auto two = read_one(v, "D", {"MulticastDelegateProperty"},
                            [](Payload& p) { p.i32(2).i32(1).name("Fire").i32(0).name("Stop"); });
        EXPECT_EQ(two.rows["D"], "<delegates n=2>");
        EXPECT_EQ(two.rows["D[0]"], "'Obj'.Fire");
    }
}

TEST(Structs, NativeStructs) {
    // Version 1004 is the first whose vectors hold doubles. The pair around it checks that 12 and
    // 24 bytes of the same numbers give the same text.
    constexpr FormatVersions lwc{-8, 522, 1004};
    constexpr FormatVersions floats{-8, 522, 1003};
    EXPECT_EQ(one(floats, {"StructProperty", "Vector"}, [](Payload& p) { p.f32(1).f32(2).f32(3); }), "Vector(1, 2, 3)");
    EXPECT_EQ(one(lwc, {"StructProperty", "Vector"}, [](Payload& p) { p.f64(1).f64(2).f64(3); }), "Vector(1, 2, 3)");
    struct Case {
        const char* name;
        std::function<void(Payload&)> value;
        std::string text;
    };
    // Color is stored blue first, so bytes 10, 20, 30 read as b10 g20 r30. Types with an f suffix
    // keep 32-bit floats even where Vector and Rotator use doubles.
    const Case cases[] = {
        {"Color", [](Payload& p) { p.u8(10).u8(20).u8(30).u8(255); }, "Color(r30 g20 b10 a255)"},
        {"LinearColor", [](Payload& p) { p.f32(1).f32(0.5f).f32(0).f32(1); }, "LinearColor(1, 0.5, 0, 1)"},
        {"Guid", [](Payload& p) { p.guid(0xA0); }, "Guid(a0a1a2a3a4a5a6a7a8a9aaabacadaeaf)"},
        {"Rotator", [](Payload& p) { p.f64(0).f64(90).f64(-45.5); }, "Rotator(0, 90, -45.5)"},
        {"Vector2D", [](Payload& p) { p.f64(1).f64(2); }, "Vector2D(1, 2)"},
        {"Vector3f", [](Payload& p) { p.f32(1).f32(2).f32(3); }, "Vector3f(1, 2, 3)"},
        {"Quat4f", [](Payload& p) { p.f32(0).f32(0).f32(0).f32(1); }, "Quat4f(0, 0, 0, 1)"},
        {"IntVector", [](Payload& p) { p.i32(1).i32(2).i32(3); }, "IntVector(1, 2, 3)"},
        {"FrameRate", [](Payload& p) { p.i32(30).i32(1); }, "FrameRate(30/1)"},
        {"FrameNumber", [](Payload& p) { p.i32(12); }, "FrameNumber(12)"},
        {"DateTime", [](Payload& p) { p.i64(-5); }, "DateTime(-5)"},
        {"Box", [](Payload& p) { p.f64(0).f64(0).f64(0).f64(1).f64(1).f64(1).u8(1); }, "Box(min(0, 0, 0) max(1, 1, 1) valid=1)"},
        {"Sphere", [](Payload& p) { p.f64(1).f64(2).f64(3).f64(4); }, "Sphere(center(1, 2, 3) r=4)"},
        {"TwoVectors", [](Payload& p) { p.f64(1).f64(2).f64(3).f64(4).f64(5).f64(6); }, "TwoVectors((1, 2, 3), (4, 5, 6))"},
        {"SoftObjectPath", [](Payload& p) { p.name("/Game/A").name("A").fstring("Sub"); }, "/Game/A.A:Sub"},
        {"TopLevelAssetPath", [](Payload& p) { p.name("/Game/A").name("A"); }, "/Game/A.A"},
    };
    // At 1010 a soft object path holds package and asset as two names plus a sub-path; at 1004,
    // checked after the loop, a single name holds both. These packages have no path list, so the
    // path is stored in the value although 1010 is past 1008.
    constexpr FormatVersions recent{-8, 522, 1010};
    for (const auto& c : cases) EXPECT_EQ(one(recent, {"StructProperty", c.name}, c.value), c.text) << c.name;
    EXPECT_EQ(one(lwc, {"StructProperty", "SoftObjectPath"}, [](Payload& p) { p.name("/Game/A.A").fstring(""); }), "/Game/A.A");

    auto per_platform = read_one(lwc, "PP", {"StructProperty", "PerPlatformFloat"}, [](Payload& p) {
        // After the leading integer come the default, the number of overrides and then a platform
        // name and value for each. The overrides become rows of their own beside the summary row.
        p.i32(0).f32(1.5f).i32(2).name("Android").f32(0.5f).name("IOS").f32(2);
    });
    EXPECT_EQ(per_platform.rows, (PropertyMap{{"PP", "PerPlatformFloat(1.5, 2 overrides)"}, {"PP[Android]", "0.5"}, {"PP[IOS]", "2"}}));
    auto pin_type = read_one(lwc, "T", {"StructProperty", "EdGraphPinType"}, [](Payload& p) {
        // Only the leading fields are shown. The ten filler bytes are passed over thanks to the
        // tag's size, and a sub-category of None gives no row.
        p.name("object").name("None").i32(1).fill(10);
    });
    EXPECT_EQ(pin_type.rows, (PropertyMap{{"T/PinCategory", "object"}, {"T/PinSubCategoryObject", "'Obj'"}}));
    // As the UE 4.18 editor saves a variable's type: category and sub-category as strings.
    auto old_pin_type = read_one({-7, 514, 0, 30}, "T", {"StructProperty", "EdGraphPinType"}, [](Payload& p) {
        p.fstring("bool").fstring("").i32(0).u8(0).fill(12).name("None").fill(20);
    });
    EXPECT_EQ(old_pin_type.rows, (PropertyMap{{"T/PinCategory", "bool"}, {"T/PinSubCategoryObject", "None"}}));
    auto pin_array = read_one(lwc, "TA", {"ArrayProperty", "", "StructProperty", "EdGraphPinType"},
                              [](Payload& p) { p.i32(1).name("exec").name("None").i32(0); });
    EXPECT_EQ(pin_array.rows["TA"], "<ArrayProperty 24B undecoded>");
}

// From UE5 version 1008 a package that has a soft object path list stores each soft
// object path in its export data as an index into that list.
TEST(SoftObjectPaths, IndicesIntoTheSummaryListShowThePath) {
    constexpr FormatVersions v{-8, 522, 1012};
    // Entries get indices 0, 1 and 2 in the order they are added. The last two name the same
    // asset, so only a lookup of the right entry yields the sub-path.
    auto with_list = [](testing::PackageWriter& w) {
        w.add_soft_object_path({"/Game/Maps/Arena", "Arena", "PersistentLevel.Door", true});
        w.add_soft_object_path({"/Game/BP/Hero", "Hero", "", true});
        // Newer editors write the sub-path as counted UTF-8 without a terminator.
        w.add_soft_object_path({"/Game/BP/Hero", "Hero", "EventGraph", false});
    };
    auto soft = [&](const Type& type, std::function<void(Payload&)> value) {
        return read_one(v, "P", type, value, with_list).rows;
    };
    EXPECT_EQ(soft({"SoftObjectProperty"}, [](Payload& p) { p.i32(0); })["P"], "/Game/Maps/Arena.Arena:PersistentLevel.Door");
    EXPECT_EQ(soft({"SoftClassProperty"}, [](Payload& p) { p.i32(1); })["P"], "/Game/BP/Hero.Hero");
    EXPECT_EQ(soft({"StructProperty", "SoftObjectPath"}, [](Payload& p) { p.i32(2); })["P"], "/Game/BP/Hero.Hero:EventGraph");
    EXPECT_EQ(soft({"ArrayProperty", "", "SoftObjectProperty"}, [](Payload& p) { p.i32(2).i32(1).i32(0); }),
              (PropertyMap{{"P", "<array of SoftObjectProperty n=2>"},
                           {"P[0]", "/Game/BP/Hero.Hero"},
                           {"P[1]", "/Game/Maps/Arena.Arena:PersistentLevel.Door"}}));
    // Index 3 is one past the end of the list and -1 lies before it. Both cost only this value,
    // whereas a bad list count, tested below, fails the whole package.
    EXPECT_EQ(soft({"SoftObjectProperty"}, [](Payload& p) { p.i32(3); })["P"], "<SoftObjectProperty 4B undecoded>");
    EXPECT_EQ(soft({"SoftObjectProperty"}, [](Payload& p) { p.i32(-1); })["P"], "<SoftObjectProperty 4B undecoded>");
    // Without a list (an empty one) the path stands in the data itself, as before.
    EXPECT_EQ(one(v, {"SoftObjectProperty"}, [](Payload& p) { p.name("/Game/A").name("A").fstring(""); }), "/Game/A.A");

    // Applies the change after the export is added and just before the bytes are produced.
    // Returning "parsed" when nothing is thrown makes a missing error show up as a plain text
    // mismatch.
    auto broken = [&](std::function<void(testing::PackageWriter&)> change) {
        auto w = make_writer(v);
        with_list(w);
        auto p = w.payload();
        p.none();
        w.add_export("MyClass", "Obj", p);
        change(w);
        try {
            parse_package(w.bytes());
        } catch (const ParseError& e) {
            return std::string(e.what());
        }
        return std::string("parsed");
    };
    EXPECT_EQ(broken([](testing::PackageWriter& w) { w.softObjectPathCountOverride = 2'000'001; }),
              "implausible soft object path count 2000001");
    EXPECT_EQ(broken([](testing::PackageWriter& w) { w.softObjectPathCountOverride = -1; }),
              "implausible soft object path count -1");
}

TEST(SoftObjectPaths, AChangedListEntryShowsInTheDiff) {
    // Both packages store the same index in the export, and only the list entry differs. The
    // change can therefore be found only by comparing resolved paths, not the property's raw
    // bytes.
    auto package = [](const std::string& door) {
        auto w = make_writer({-8, 522, 1012});
        const std::int32_t index = w.add_soft_object_path({"/Game/Maps/Arena", "Arena", door, false});
        auto p = w.payload();
        Bytes value;
        value.i32(index);
        p.prop("Target", Type{"SoftObjectProperty"}, value).none();
        w.add_export("MyClass", "Obj", p);
        return parse_package(w.bytes());
    };
    ParsedPackage before = package("PersistentLevel.DoorA"), after = package("PersistentLevel.DoorB");
    AssetDiff diff = diff_packages(&before, &after, std::nullopt, false);
    ASSERT_EQ(diff.changes.size(), 1u);
    EXPECT_EQ(diff.changes[0].path, "Obj(MyClass)/Target");
    EXPECT_EQ(diff.changes[0].oldValue, "/Game/Maps/Arena.Arena:PersistentLevel.DoorA");
    EXPECT_EQ(diff.changes[0].newValue, "/Game/Maps/Arena.Arena:PersistentLevel.DoorB");
}

TEST(Structs, MaterialInputsAndNestedStructs) {
    constexpr FormatVersions v{-8, 522, 1004};
    auto input = read_one(v, "BaseColor", {"StructProperty", "ColorMaterialInput"}, [](Payload& p) {
        // Order: expression, output index, input name, mask flag, then the r, g, b and a switches,
        // here 1, 0, 1, 0. The last integer and the four colour bytes produce no row.
        p.i32(1).i32(2).name("RGB").i32(1).i32(1).i32(0).i32(1).i32(0).i32(0).u8(1).u8(2).u8(3).u8(4);
    });
    EXPECT_EQ(input.rows, (PropertyMap{{"BaseColor", "<ColorMaterialInput>"},
                                       {"BaseColor/Expression", "'Obj'"},
                                       {"BaseColor/OutputIndex", "2"},
                                       {"BaseColor/InputName", "RGB"},
                                       {"BaseColor/Mask", "(r1 g0 b1 a0)"}}));
    // The struct's 36 bytes are two integers, an eight-byte name and five integers. A plain object
    // property shows this same reference as an import number, but here it leaves the entire struct
    // undecoded.
    auto bad_ref = read_one(v, "R", {"StructProperty", "ExpressionInput"},
                            [](Payload& p) { p.i32(INT32_MIN).i32(0).name("None").i32(0).i32(0).i32(0).i32(0).i32(0); });
    EXPECT_EQ(bad_ref.rows["R"], "<StructProperty 36B undecoded>");

    auto nested = read_one(v, "Outer", {"StructProperty", "MyStruct"}, [](Payload& p) {
        // A struct without a native layout is a property list with its own terminating None.
        // Building the inner payload on the same package keeps its name indices valid for the one
        // name table.
        Payload inner(p.package());
        Bytes value;
        value.i32(4);
        inner.prop("Leaf", Type{"IntProperty"}, value).none();
        p.prop("Inner", Type{"StructProperty", "OtherStruct"}, inner).none();
    });
    EXPECT_EQ(nested.rows, (PropertyMap{{"Outer", "<struct MyStruct>"}, {"Outer/Inner", "<struct OtherStruct>"},
                                        {"Outer/Inner/Leaf", "4"}}));

    // 26 nested structs: the nesting limit makes the innermost struct property undecoded.
    std::function<void(Payload&, int)> chain = [&](Payload& p, int level) {
        if (level == 0) return (void)p.none();
        Payload inner(p.package());
        // Builds from the inside out, since a struct's bytes must be complete before prop can wrap
        // them. The lambda reaches itself through the std::function, captured by reference.
        chain(inner, level - 1);
        p.prop("S", Type{"StructProperty", "Deep"}, inner).none();
    };
    auto deep = read_one(v, "Top", {"StructProperty", "Deep"}, [&](Payload& p) { chain(p, 25); });
    // Top and 24 levels of S give 25 rows. The 25th S lies inside the undecoded value, so it has
    // no row.
    EXPECT_EQ(deep.rows.size(), 25u);
    std::string innermost = "Top";
    for (int i = 0; i < 24; ++i) innermost += "/S";
    EXPECT_NE(deep.rows[innermost].find("undecoded>"), std::string::npos) << deep.rows[innermost];
}

// Names of a million bytes referenced by eight-byte indices would let a small file make
// gigabytes of rows; the package's text budget ends the export instead.
TEST(TaggedProperties, TextBudgetBoundsRowsBuiltFromLongNames) {
    auto w = make_writer();
    const std::string long_name(900'000, 'n');
    // The long name is stored once, and each element refers to it with an index and a number.
    const std::int32_t index = w.name_index(long_name);
    auto p = w.payload();
    for (int array = 0; array < 40; ++array) {
        Payload a = w.payload();
        // Stays below the 4096 element limit, so that limit cannot be what stops the growth. The
        // 160,000 elements take about 1.28 MB of values but would expand to 144 GB of text.
        a.i32(4000);
        for (int i = 0; i < 4000; ++i) a.i32(index).i32(0);
        p.prop("A" + std::to_string(array), Type{"ArrayProperty", "", "NameProperty"}, a);
    }
    p.none();
    ParsedPackage parsed = testing::parse_one(w, p);
    // Counts paths as well as values. The total is held against a budget that depends on the
    // file's size, so the rows kept before the export ended must fit too.
    std::uint64_t text = 0;
    for (const auto& [path, value] : parsed.properties) text += path.size() + value.size();
    EXPECT_EQ(parsed.exportRecords[0].note, "package text limit exceeded");
    EXPECT_LE(text, text_budget_for(w.bytes().size()));
}

}  // namespace
}  // namespace quorvane::uasset
