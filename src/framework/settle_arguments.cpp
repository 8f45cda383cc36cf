/*
 * Packs the outcome of a call into one a{sv} dictionary owned by the caller.
 */
#include "framework/settle_arguments.hpp"

namespace quorvane::framework {

OwnedVariant settle_arguments(std::uint64_t call_id, bool ok, const std::string& text) {
    GVariantBuilder arguments;
    g_variant_builder_init(&arguments, G_VARIANT_TYPE("a{sv}"));
    // A double holds whole numbers exactly up to 2^53, so ids have to stay within that.
    g_variant_builder_add(&arguments, "{sv}", "id", g_variant_new_double(static_cast<double>(call_id)));
    g_variant_builder_add(&arguments, "{sv}", "ok", g_variant_new_double(ok ? 1 : 0));
    g_variant_builder_add(&arguments, "{sv}", "text", g_variant_new_string(text.c_str()));
    // The builder returns a floating reference; taking it makes it the one reference that
    // VariantRelease later drops.
    return OwnedVariant(g_variant_take_ref(g_variant_builder_end(&arguments)));
}

}  // namespace quorvane::framework
