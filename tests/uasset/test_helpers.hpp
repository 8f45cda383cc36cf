#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "uasset/package.hpp"
#include "uasset/properties.hpp"
#include "uasset/package_writer.hpp"

namespace quorvane::uasset::testing {

// A context over a small fixed name table, with no imports or exports unless given.
struct ContextFixture {
    std::vector<ImportRecord> imports;
    std::vector<ExportEntry> exports;
    TextBudget budget{1ull << 30};
    PackageContext context;
    explicit ContextFixture(FormatVersions versions = {-7, 522, 0}, std::vector<std::string> names = {"None", "Foo", "Bar"}) {
        context.names = std::move(names);
        context.imports = &imports;
        context.exports = &exports;
        context.versions = versions;
        context.budget = &budget;
    }
};

inline PackageReader reader_of(const Bytes& bytes) { return PackageReader(bytes.data.data(), bytes.data.size()); }

// Parses a package holding one export of `className` named Obj with this payload.
inline ParsedPackage parse_one(PackageWriter& writer, const Payload& payload, const std::string& className = "TestObject") {
    writer.add_export(className, "Obj", payload);
    return parse_package(writer.bytes());
}

inline std::string value_at(const ParsedPackage& package, const std::string& path) {
    auto found = package.properties.find(path);
    return found == package.properties.end() ? std::string("<absent>") : found->second;
}

}  // namespace quorvane::uasset::testing
