#pragma once
// Tagged property lists and the readers of their values, structs and localised texts.
// Every function appends rows or returns a display text, and throws ParseError with
// the failure text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "uasset/model.hpp"

namespace quorvane::uasset {

inline constexpr std::size_t max_rows_per_export = 200'000;
inline constexpr int max_property_depth = 25;
inline constexpr int max_struct_depth = 24;
inline constexpr int max_text_depth = 7;
// A formatted text is cut here: nested format patterns would otherwise grow exponentially.
inline constexpr std::size_t max_formatted_text_bytes = 65'536;

struct PropertyTypeName {
    std::string name;
    std::vector<PropertyTypeName> parameters;
};

struct PropertyTag {
    std::string type;
    std::string structName;
    std::string innerType;
    std::string innerStructName;
    std::string valueType;
    std::string valueStructName;
    std::string enumName;
    bool boolValue = false;
};

void read_property_list(PackageReader& reader, const PackageContext& context, std::string_view prefix, RowList& rows,
                        int depth);
PropertyTypeName read_property_type_name(PackageReader& reader, const PackageContext& context, int depth);

// Never fails for a bad value (the property becomes one undecoded row); fails only
// when the value would run past the data, or a package limit is reached.
void read_property_value(PackageReader& reader, const PackageContext& context, std::string path,
                         const PropertyTag& tag, std::int32_t size, RowList& rows, int depth);
std::string read_untagged_scalar(PackageReader& reader, const PackageContext& context, std::string_view type,
                                 std::string_view structName);
void read_untagged_value(PackageReader& reader, const PackageContext& context, const std::string& path,
                         std::string_view type, std::string_view structName, RowList& rows, int depth);
std::string read_delegate(PackageReader& reader, const PackageContext& context);
std::string format_object_ref(const PackageContext& context, std::int32_t index);
std::string read_soft_object_path(PackageReader& reader, const PackageContext& context);
// "{package}.{asset}:{sub}", or "{package}.{asset}" for an empty sub-path.
std::string format_soft_object_path(std::string_view package, std::string_view asset, std::string_view subPath);

// A container's element count; more than a million fails as "implausible <what> <count>".
std::uint32_t read_count(PackageReader& reader, const char* what);
// The row "<path>[<limit>+]" that stands for the elements past `limit` that are not decoded.
void add_tail_row(RowList& rows, const PackageContext& context, const std::string& path, std::uint64_t limit,
                  std::uint64_t count, const char* what);

// `size` is the value's size in a tagged context, -1 for an element of a container. A struct
// read as a tagged property list gets a row "<struct Name>" of its own unless `ownRow` is false.
void read_struct_value(PackageReader& reader, const PackageContext& context, const std::string& path,
                       std::string_view structName, std::int64_t size, RowList& rows, int depth, bool ownRow = true);

// `size` is the tagged value's size, or -1 when the text is not a whole tagged value.
std::string read_ftext(PackageReader& reader, const PackageContext& context, std::int64_t size, int depth);
std::string read_ftext_argument(PackageReader& reader, const PackageContext& context, int depth);

}  // namespace quorvane::uasset
