#pragma once
// Which font families the system can draw text with, decided the way the web
// view decides it: a named family counts only when the system has a font of that
// family or of a family its font configuration binds strongly to that name;
// a family the configuration merely suggests in its place does not.
#include <memory>
#include <string>
#include <string_view>

typedef struct _FcConfig FcConfig;

namespace quorvane::platform {

class FontFamilies {
public:
    // The system's own font configuration.
    static FontFamilies system();
    // The configuration of one configuration file (tests). When the file cannot
    // be loaded every family counts as drawable.
    static FontFamilies from_config_file(const std::string& path);

    // True for the CSS generic families (sans-serif, system-ui, ...), which the
    // web view always resolves, and for named families as described above. When
    // the configuration could not be loaded every family counts as drawable.
    bool drawable(std::string_view family) const;

private:
    explicit FontFamilies(std::shared_ptr<FcConfig> config) : config_(std::move(config)) {}
    std::shared_ptr<FcConfig> config_;  // null: the system's current configuration
    bool loaded_ = true;
};

}  // namespace quorvane::platform
