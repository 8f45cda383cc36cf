// Build-time helper for the program's icon set.
//   icon_set ico <out.ico> <in.png>...   writes a Windows icon holding the PNG images as they are
//   icon_set rgba <out.inc> <in.png>     writes the image's RGBA pixels as a C++ initialiser list
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> read_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t big_endian32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

void put16(std::vector<unsigned char>& out, unsigned v) {
    out.push_back(v & 0xff);
    out.push_back((v >> 8) & 0xff);
}

void put32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back((v >> (8 * i)) & 0xff);
}

int write_ico(const char* out_path, int count, char** pngs) {
    std::vector<std::vector<unsigned char>> images;
    for (int i = 0; i < count; ++i) {
        auto bytes = read_file(pngs[i]);
        if (bytes.size() < 24 || bytes[1] != 'P' || bytes[2] != 'N' || bytes[3] != 'G') {
            std::fprintf(stderr, "icon_set: %s is not a PNG file\n", pngs[i]);
            return 1;
        }
        images.push_back(std::move(bytes));
    }
    std::vector<unsigned char> out;
    put16(out, 0);
    put16(out, 1);  // an icon, not a cursor
    put16(out, static_cast<unsigned>(images.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (const auto& png : images) {
        const std::uint32_t width = big_endian32(&png[16]), height = big_endian32(&png[20]);
        out.push_back(width >= 256 ? 0 : static_cast<unsigned char>(width));  // 0 stands for 256
        out.push_back(height >= 256 ? 0 : static_cast<unsigned char>(height));
        out.push_back(0);  // no palette
        out.push_back(0);
        put16(out, 1);   // colour planes
        put16(out, 32);  // bits per pixel
        put32(out, static_cast<std::uint32_t>(png.size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(png.size());
    }
    for (const auto& png : images) out.insert(out.end(), png.begin(), png.end());
    std::ofstream(out_path, std::ios::binary).write(reinterpret_cast<const char*>(out.data()),
                                                    static_cast<std::streamsize>(out.size()));
    return 0;
}

int write_rgba(const char* out_path, const char* png_path) {
    GError* error = nullptr;
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(png_path, &error);
    if (!pixbuf) {
        std::fprintf(stderr, "icon_set: %s: %s\n", png_path, error ? error->message : "cannot be read");
        return 1;
    }
    if (!gdk_pixbuf_get_has_alpha(pixbuf) || gdk_pixbuf_get_n_channels(pixbuf) != 4) {
        GdkPixbuf* with_alpha = gdk_pixbuf_add_alpha(pixbuf, FALSE, 0, 0, 0);
        g_object_unref(pixbuf);
        pixbuf = with_alpha;
    }
    const int width = gdk_pixbuf_get_width(pixbuf), height = gdk_pixbuf_get_height(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    std::string text = "// Generated from the program's icon; do not edit.\n";
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width * 4; ++x) text += std::to_string(pixels[y * stride + x]) + ",";
        text += "\n";
    }
    g_object_unref(pixbuf);
    std::ofstream(out_path) << text;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "ico" && argc >= 4) return write_ico(argv[2], argc - 3, argv + 3);
    if (mode == "rgba" && argc == 4) return write_rgba(argv[2], argv[3]);
    std::fprintf(stderr, "usage: icon_set ico <out.ico> <in.png>... | icon_set rgba <out.inc> <in.png>\n");
    return 2;
}
