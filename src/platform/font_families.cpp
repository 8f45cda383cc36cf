/*
 * Lets Fontconfig pick a font for a family name, then accepts the pick only if one of its names is
 * strongly bound in the pattern that was asked for. The second step is needed because Fontconfig
 * normally offers some fallback font for an unknown name. When the question cannot be put at all,
 * the family counts as drawable.
 */
#include "platform/font_families.hpp"

#include <fontconfig/fontconfig.h>

#include <array>
#include <cctype>

namespace quorvane::platform {
namespace {

constexpr std::array<std::string_view, 13> generic_families = {
    "serif",        "sans-serif", "monospace", "cursive", "fantasy", "system-ui", "ui-serif",
    "ui-sans-serif", "ui-monospace", "ui-rounded", "emoji", "math", "fangsong"};

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // tolower is undefined for negative values, which a plain char above 127 can have, hence the
    // casts.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool is_generic(std::string_view family) {
    for (auto generic : generic_families)
        if (equal_ignoring_ascii_case(family, generic)) return true;
    return false;
}

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// The family names the configured pattern holds with a strong binding: the
// asked-for name itself and the configuration's strong aliases of it.
bool strongly_named(FcPattern* configured, const FcChar8* family) {
    FcPatternIter iter;
    FcPatternIterStart(configured, &iter);
    // Moves the iterator to the family element; a pattern without one names nothing.
    if (!FcPatternFindIter(configured, &iter, FC_FAMILY)) return false;
    const int count = FcPatternIterValueCount(configured, &iter);
    for (int i = 0; i < count; ++i) {
        FcValue value;
        FcValueBinding binding;
        if (FcPatternIterGetValue(configured, &iter, i, &value, &binding) != FcResultMatch) continue;
        // Weak values are mere suggestions. If the configuration adds "DejaVu Sans" weakly to an
        // unknown name and that font is picked, it is skipped here and the name is not drawable.
        if (value.type != FcTypeString || binding == FcValueBindingWeak) continue;
        if (FcStrCmpIgnoreCase(value.u.s, family) == 0) return true;
    }
    return false;
}

}  // namespace

FontFamilies FontFamilies::system() { return FontFamilies(nullptr); }

FontFamilies FontFamilies::from_config_file(const std::string& path) {
    std::shared_ptr<FcConfig> config(FcConfigCreate(), FcConfigDestroy);
    FontFamilies families(config);
    // If creating the configuration failed, config_ is null, which otherwise means the system's
    // own; loaded_ being false makes drawable return before using it.
    families.loaded_ = config && FcConfigParseAndLoad(config.get(), reinterpret_cast<const FcChar8*>(path.c_str()),
                                                      FcTrue) &&
                       FcConfigBuildFonts(config.get());
    return families;
}

bool FontFamilies::drawable(std::string_view family) const {
    if (!loaded_ || is_generic(family)) return true;
    FcConfig* config = config_.get();
    // A string_view need not end in a NUL, which Fontconfig's strings require.
    const std::string name(family);
    Pattern pattern(FcPatternCreate());
    if (!pattern || !FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str())))
        return true;
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    // Both substitutions must come before FcFontMatch. This one also adds the aliases with their
    // bindings, which strongly_named reads from the same pattern afterwards.
    if (!FcConfigSubstitute(config, pattern.get(), FcMatchPattern)) return true;
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(config, pattern.get(), &result));
    if (!match) return false;
    FcChar8* found = nullptr;
    // A font can carry several family names, for instance in different languages; one strongly
    // bound name is enough.
    for (int i = 0; FcPatternGetString(match.get(), FC_FAMILY, i, &found) == FcResultMatch; ++i)
        if (strongly_named(pattern.get(), found)) return true;
    return false;
}

}  // namespace quorvane::platform
