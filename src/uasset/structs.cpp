// Struct values: the engine's natively serialized structs by name, every other struct
// as a nested tagged property list.
#include <fmt/format.h>

#include <array>
#include <functional>
#include <unordered_map>

#include "uasset/properties.hpp"

namespace quorvane::uasset {
namespace {

struct StructRead {
    PackageReader& reader;
    const PackageContext& context;
    const std::string& path;
    std::string_view name;
    std::int64_t size;
    RowList& rows;

    bool lwc() const { return context.has(Feature::LargeWorldCoordinates); }
    double component(bool wide) { return wide ? reader.read_f64() : reader.read_f32(); }
    std::string components(int n, bool wide) {
        std::string text = "(";
        for (int i = 0; i < n; ++i) {
            if (i) text += ", ";
            text += format_float_trimmed(component(wide));
        }
        text += ')';
        return text;
    }
    std::string lwc_list(int n) { return components(n, lwc()); }
    std::string f32_list(int n) { return components(n, false); }
    std::string color() {
        std::uint8_t b = reader.read_u8(), g = reader.read_u8(), r = reader.read_u8(), a = reader.read_u8();
        return fmt::format("Color(r{} g{} b{} a{})", r, g, b, a);
    }
    void add(std::string value) { add_row(rows, context, path, std::move(value)); }
    void add_at(std::string rowPath, std::string value) { add_row(rows, context, std::move(rowPath), std::move(value)); }
};

void read_per_platform(StructRead& s) {
    const bool is_float = s.name == "PerPlatformFloat";
    auto value = [&] { return is_float ? format_float_trimmed(s.reader.read_f32()) : std::to_string(s.reader.read_i32()); };
    std::int32_t cooked = s.reader.read_i32();
    std::string fallback = value();
    std::uint32_t count = 0;
    if (cooked == 0) {
        count = read_count(s.reader, "per-platform override count");
        for (std::uint32_t i = 0; i < std::min<std::uint32_t>(count, 256); ++i) {
            std::string platform = s.reader.read_fname(s.context.names);
            s.add_at(fmt::format("{}[{}]", s.path, platform), value());
        }
        if (count > 256) add_tail_row(s.rows, s.context, s.path, 256, count, "overrides");
    }
    s.add(fmt::format("{}({}, {} overrides)", s.name, fallback, count));
}

void read_pin_type(StructRead& s) {
    if (s.size < 0) throw ParseError("EdGraphPinType requires a sized (tagged) context");
    // Engine strings in packages older than the FName form (UE 4.18 and before).
    auto name = [&] {
        return s.context.has(Feature::PinNamesAsNames) ? s.reader.read_fname(s.context.names) : s.reader.read_fstring();
    };
    std::string category = name();
    std::string sub = name();
    std::int32_t object = s.reader.read_i32();
    s.add_at(s.path + "/PinCategory", std::move(category));
    if (!sub.empty() && sub != "None") s.add_at(s.path + "/PinSubCategory", std::move(sub));
    s.add_at(s.path + "/PinSubCategoryObject", format_object_ref(s.context, object));
}

bool is_material_input(std::string_view name) {
    static constexpr std::array<std::string_view, 9> names{
        "ExpressionInput",        "ColorMaterialInput",      "ScalarMaterialInput",
        "VectorMaterialInput",    "Vector2MaterialInput",    "ShadingModelMaterialInput",
        "MaterialAttributesInput", "StrataMaterialInput",    "SubstrateMaterialInput"};
    return std::find(names.begin(), names.end(), name) != names.end();
}

void read_material_input(StructRead& s) {
    auto& r = s.reader;
    std::int32_t expression = r.read_i32();
    if (!s.context.object_index_inside(expression))
        throw ParseError(fmt::format("implausible expression ref {} for {}", expression, s.path));
    std::int32_t output = r.read_i32();
    if (static_cast<std::uint32_t>(output) > 1024)
        throw ParseError(fmt::format("implausible expression output index {} for {}", output, s.path));
    std::string input = r.read_fname(s.context.names);
    std::array<std::int32_t, 5> mask{};
    for (auto& m : mask) {
        m = r.read_i32();
        if (m != 0 && m != 1) throw ParseError(fmt::format("implausible expression mask for {}", s.path));
    }
    s.add(fmt::format("<{}>", s.name));
    s.add_at(s.path + "/Expression", format_object_ref(s.context, expression));
    if (output != 0) s.add_at(s.path + "/OutputIndex", std::to_string(output));
    if (!input.empty() && input != "None") s.add_at(s.path + "/InputName", std::move(input));
    if (mask[0] == 1) s.add_at(s.path + "/Mask", fmt::format("(r{} g{} b{} a{})", mask[1], mask[2], mask[3], mask[4]));

    std::function<std::string()> constant;
    if (s.name == "ColorMaterialInput") constant = [&] { return s.color(); };
    else if (s.name == "ScalarMaterialInput") constant = [&] { return format_float_trimmed(r.read_f32()); };
    else if (s.name == "VectorMaterialInput") constant = [&] { return "Vector3f" + s.f32_list(3); };
    else if (s.name == "Vector2MaterialInput") constant = [&] { return "Vector2f" + s.f32_list(2); };
    else if (s.name == "ShadingModelMaterialInput") constant = [&] { return std::to_string(r.read_u32()); };
    if (!constant) return;
    std::int32_t use = r.read_i32();
    if (use != 0 && use != 1) throw ParseError(fmt::format("implausible bUseConstant for {}", s.path));
    std::string text = constant();
    if (use == 1) s.add_at(s.path + "/Constant", std::move(text));
}

using NativeReader = void (*)(StructRead&);

const std::unordered_map<std::string_view, NativeReader>& native_structs() {
    static const std::unordered_map<std::string_view, NativeReader> table = [] {
        std::unordered_map<std::string_view, NativeReader> t;
        for (auto n : {"Vector", "Rotator"}) t[n] = [](StructRead& s) { s.add(fmt::format("{}{}", s.name, s.lwc_list(3))); };
        for (auto n : {"Quat", "Plane", "Vector4"})
            t[n] = [](StructRead& s) { s.add(fmt::format("{}{}", s.name, s.lwc_list(4))); };
        t["Vector2D"] = [](StructRead& s) { s.add("Vector2D" + s.lwc_list(2)); };
        for (auto n : {"Vector3f", "Rotator3f"}) t[n] = [](StructRead& s) { s.add(fmt::format("{}{}", s.name, s.f32_list(3))); };
        // UE 5 names the slate vector it keeps in floats DeprecateSlateVector2D.
        for (auto n : {"Vector2f", "DeprecatedSlateVector2D", "DeprecateSlateVector2D"})
            t[n] = [](StructRead& s) { s.add(fmt::format("{}{}", s.name, s.f32_list(2))); };
        for (auto n : {"Vector4f", "Quat4f"}) t[n] = [](StructRead& s) { s.add(fmt::format("{}{}", s.name, s.f32_list(4))); };
        t["LinearColor"] = [](StructRead& s) { s.add("LinearColor" + s.f32_list(4)); };
        t["Color"] = [](StructRead& s) { s.add(s.color()); };
        t["Guid"] = [](StructRead& s) { s.add(fmt::format("Guid({})", s.reader.read_guid_hex())); };
        t["IntPoint"] = [](StructRead& s) {
            auto x = s.reader.read_i32(), y = s.reader.read_i32();
            s.add(fmt::format("IntPoint({}, {})", x, y));
        };
        t["IntVector"] = [](StructRead& s) {
            auto x = s.reader.read_i32(), y = s.reader.read_i32(), z = s.reader.read_i32();
            s.add(fmt::format("IntVector({}, {}, {})", x, y, z));
        };
        t["IntVector4"] = [](StructRead& s) {
            auto x = s.reader.read_i32(), y = s.reader.read_i32(), z = s.reader.read_i32(), w = s.reader.read_i32();
            s.add(fmt::format("IntVector4({}, {}, {}, {})", x, y, z, w));
        };
        t["FrameRate"] = [](StructRead& s) {
            auto n = s.reader.read_i32(), d = s.reader.read_i32();
            s.add(fmt::format("FrameRate({}/{})", n, d));
        };
        t["FrameNumber"] = [](StructRead& s) { s.add(fmt::format("FrameNumber({})", s.reader.read_i32())); };
        for (auto n : {"Timespan", "DateTime"})
            t[n] = [](StructRead& s) { s.add(fmt::format("{}({})", s.name, s.reader.read_i64())); };
        t["Box"] = [](StructRead& s) {
            auto min = s.lwc_list(3), max = s.lwc_list(3);
            s.add(fmt::format("Box(min{} max{} valid={})", min, max, s.reader.read_u8()));
        };
        t["Box2D"] = [](StructRead& s) {
            auto min = s.lwc_list(2), max = s.lwc_list(2);
            s.add(fmt::format("Box2D(min{} max{} valid={})", min, max, s.reader.read_u8()));
        };
        t["Sphere"] = [](StructRead& s) {
            auto center = s.lwc_list(3);
            s.add(fmt::format("Sphere(center{} r={})", center, format_float_trimmed(s.component(s.lwc()))));
        };
        t["BoxSphereBounds"] = [](StructRead& s) {
            auto origin = s.lwc_list(3), extent = s.lwc_list(3);
            s.add(fmt::format("BoxSphereBounds(origin{} extent{} r={})", origin, extent,
                              format_float_trimmed(s.component(s.lwc()))));
        };
        t["TwoVectors"] = [](StructRead& s) {
            auto a = s.lwc_list(3), b = s.lwc_list(3);
            s.add(fmt::format("TwoVectors({}, {})", a, b));
        };
        for (auto n : {"SoftObjectPath", "SoftClassPath"})
            t[n] = [](StructRead& s) { s.add(read_soft_object_path(s.reader, s.context)); };
        t["TopLevelAssetPath"] = [](StructRead& s) {
            auto package = s.reader.read_fname(s.context.names);
            auto asset = s.reader.read_fname(s.context.names);
            s.add(fmt::format("{}.{}", package, asset));
        };
        t["PerPlatformInt"] = read_per_platform;
        t["PerPlatformFloat"] = read_per_platform;
        t["EdGraphPinType"] = read_pin_type;
        return t;
    }();
    return table;
}

}  // namespace

void read_struct_value(PackageReader& reader, const PackageContext& context, const std::string& path,
                       std::string_view structName, std::int64_t size, RowList& rows, int depth, bool ownRow) {
    if (depth > max_struct_depth) throw ParseError("struct nesting too deep");
    StructRead s{reader, context, path, structName, size, rows};
    if (auto found = native_structs().find(structName); found != native_structs().end()) return found->second(s);
    if (is_material_input(structName)) return read_material_input(s);
    if (ownRow) add_row(rows, context, path, fmt::format("<struct {}>", structName));
    read_property_list(reader, context, path, rows, depth + 1);
}

}  // namespace quorvane::uasset
