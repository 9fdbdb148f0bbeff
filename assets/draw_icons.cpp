// Draws the program's icons: a PNG for each size of the desktop's icon theme, and the
// window's own icon as a C++ source that the window host is built with. The build runs it.
#include <cstdio>
#include <fstream>
#include <string>

#include "icon_art.h"
#include "tools/png_file.h"
#include "tools/tool_error.h"

namespace {

constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 192, 256, 512};
constexpr int kWindowIconSize = 64;

bool writeWindowIconSource(const std::string& path)
{
    const std::vector<uint8_t> rgba = title_art::iconRgba(kWindowIconSize);
    std::ofstream out(path);
    out << "// Drawn by tangleroo-icon-art; not to be edited.\n"
           "#include \"host/sdl/window_icon.h\"\n\n"
           "namespace host::sdl {\n\n"
           "const int kWindowIconSize = "
        << kWindowIconSize << ";\nconst unsigned char kWindowIconRgba[] = {\n";
    for (size_t i = 0; i < rgba.size(); ++i) {
        out << static_cast<int>(rgba[i]) << (i % 16 == 15 ? ",\n" : ",");
    }
    out << "};\n\n}  // namespace host::sdl\n";
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: tangleroo-icon-art ICON_DIRECTORY WINDOW_ICON_SOURCE\n");
        return 2;
    }
    try {
        for (const int size : kIconSizes) {
            const std::vector<uint8_t> rgba = title_art::iconRgba(size);
            tangleroo::tools::writeRgbaPng(std::string(argv[1]) + "/" + std::to_string(size) + ".png", rgba.data(),
                                           size, size);
        }
    } catch (const tangleroo::tools::PictureFileError& error) {
        std::fprintf(stderr, "tangleroo-icon-art: %s\n", error.what());
        return 1;
    }
    if (!writeWindowIconSource(argv[2])) {
        std::fprintf(stderr, "tangleroo-icon-art: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
