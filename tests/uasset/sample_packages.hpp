#pragma once
// Realistic packages built with the test writer: fuzz seeds and benchmark input.
#include <string>
#include <vector>

#include "uasset/package_writer.hpp"

namespace quorvane::uasset::testing {

// One export's worth of typical properties; `variant` changes a few values.
inline void typical_properties(Payload& p, int variant, int elements) {
    PackageWriter& w = p.package();
    Bytes i;
    i.i32(100 + variant);
    p.prop("Health", Type{"IntProperty"}, i);
    Bytes f;
    f.f32(0.25f * static_cast<float>(variant));
    p.prop("Speed", Type{"FloatProperty"}, f);
    p.prop("bEnabled", Type{"BoolProperty", "", "", "", "", "", "", variant % 2 == 0}, Bytes{});
    Bytes s;
    s.fstring("Display " + std::to_string(variant));
    p.prop("Label", Type{"StrProperty"}, s);
    Payload text(w);
    text.text_base("Hello");
    p.prop("Tooltip", Type{"TextProperty"}, text);
    const bool lwc = has(w.versions, Feature::LargeWorldCoordinates);
    Payload vec(w);
    if (lwc) vec.f64(1).f64(2).f64(variant);
    else vec.f32(1).f32(2).f32(static_cast<float>(variant));
    p.prop("Location", Type{"StructProperty", "Vector"}, vec);
    Payload arr(w);
    arr.i32(elements);
    for (int k = 0; k < elements; ++k) arr.f32(static_cast<float>(k + variant));
    p.prop("Samples", Type{"ArrayProperty", "", "FloatProperty"}, arr);
    Payload structs(w);
    structs.i32(elements / 8);
    if (!has(w.versions, Feature::TagCompleteTypeName)) structs.inner_struct_tag("Slot");
    for (int k = 0; k < elements / 8; ++k) {
        Payload name(w);
        name.name("Slot" + std::to_string(k));
        structs.prop("Name", Type{"NameProperty"}, name);
        Bytes v;
        v.i32(k * variant);
        structs.prop("Count", Type{"IntProperty"}, v).none();
    }
    p.prop("Slots", Type{"ArrayProperty", "", "StructProperty", "Slot"}, structs);
    Payload map(w);
    map.i32(0).i32(2);
    map.name("Alpha").i32(1);
    map.name("Beta").i32(variant);
    p.prop("Weights", Type{"MapProperty", "", "NameProperty", "", "IntProperty"}, map);
    p.none();
}

inline BuiltPackage typical_package(FormatVersions v, int variant, int exports, int elements, bool split = false) {
    auto w = make_writer(v);
    for (int e = 0; e < exports; ++e) {
        auto p = w.payload();
        typical_properties(p, variant + e, elements);
        w.add_export(e == 0 ? "Blueprint" : "SceneComponent", "Object" + std::to_string(e), p);
    }
    auto script = w.payload();
    script.fill(64);
    w.add_export("BlueprintGeneratedClass", "Object0_C", script);
    return w.build(split);
}

// A package shaped like a large real asset, about 50 MB: a few thousand exports of tagged
// properties (arrays, structs, maps, texts) and a few exports whose bulk is native data
// after their properties. Two variants differ in a few exports and in the native data.
inline std::vector<std::uint8_t> large_package(int variant) {
    auto w = make_writer({-8, 522, 1010});
    for (int e = 0; e < 3000; ++e) {
        auto p = w.payload();
        typical_properties(p, e % 97 == 0 ? variant : 1, 64);
        w.add_export(e % 3 ? "SceneComponent" : "StaticMeshComponent", "Component" + std::to_string(e), p);
    }
    for (int m = 0; m < 4; ++m) {
        auto p = w.payload();
        typical_properties(p, 1, 16);
        p.fill(11'500'000);
        if (m == 2) p.u8(static_cast<std::uint8_t>(variant));
        w.add_export("StaticMesh", "Mesh" + std::to_string(m), p);
    }
    auto script = w.payload();
    script.fill(256 * 1024);
    script.u8(static_cast<std::uint8_t>(variant));
    w.add_export("BlueprintGeneratedClass", "Component0_C", script);
    return w.bytes();
}

// The seeds: the layouts and versions the reader distinguishes.
inline std::vector<std::vector<std::uint8_t>> sample_packages() {
    std::vector<std::vector<std::uint8_t>> out;
    for (FormatVersions v : {FormatVersions{-6, 459, 0}, FormatVersions{-7, 510, 0}, FormatVersions{-7, 522, 0}, FormatVersions{-8, 522, 1004},
                             FormatVersions{-8, 522, 1011}, FormatVersions{-9, 522, 1012}})
        out.push_back(typical_package(v, 1, 2, 24).main);
    return out;
}

// One tagged property as editors save most of them: no property GUID after the tag.
inline void small_property(Payload& p, const std::string& name, const char* type, const Bytes& value, bool flag = false) {
    p.name(name).name(type).i32(static_cast<std::int32_t>(value.size())).i32(0);
    if (std::string_view(type) == "BoolProperty") p.u8(flag ? 1 : 0);
    p.u8(0).raw(value);
}

// 16,600 exports of 100 small tagged properties (numbers, flags, names), about 50 MB; `variant`
// edits one export in 97.
inline std::vector<std::uint8_t> property_dense_package(int variant) {
    auto w = make_writer({-8, 522, 1010});
    for (int e = 0; e < 16'600; ++e) {
        auto p = w.payload();
        const int edit = e % 97 == 0 ? variant : 1;
        for (int i = 0; i < 100; ++i) {
            const std::string name = "Field" + std::to_string(i);
            switch (i % 4) {
                case 0: small_property(p, name, "IntProperty", Bytes().i32(e * 100 + i + (i == 0 ? edit : 0))); break;
                case 1: small_property(p, name, "FloatProperty", Bytes().f32(static_cast<float>(i) * 0.5f)); break;
                case 2: small_property(p, name, "BoolProperty", Bytes(), (e + i) % 3 == 0); break;
                default: {
                    Payload value = w.payload();
                    value.name("Value" + std::to_string(i % 16));
                    small_property(p, name, "NameProperty", value);
                }
            }
        }
        w.add_export(e % 3 ? "SceneComponent" : "StaticMeshComponent", "Component" + std::to_string(e), p.none());
    }
    return w.bytes();
}

}  // namespace quorvane::uasset::testing
