/*
 * Wraps the host's PNG code for the tools, turning a PngError into a PictureFileError that starts
 * with the path. Both writers send their output through an OutputFile and commit it as the last
 * step.
 */
#include "tools/png_file.h"

#include "tools/output_file.h"

namespace tangleroo::tools {

PngImage readPng(const std::string& path)
{
    try {
        return host::readPng(path);
    } catch (const host::PngError& error) {
        throw PictureFileError(path + ": " + error.what());
    }
}

void writeIndexedPng(const std::string& path, const uint8_t* indexes, int width, int height,
                     const std::array<Rgb, 256>& palette)
{
    OutputFile output(path);
    try {
        host::writeIndexedPng(output.stream(), width, height, indexes, palette);
    } catch (const host::PngError& error) {
        // Leaving by this throw skips commit, so an unfinished PNG does not take the place of a
        // file already at path.
        throw PictureFileError(path + ": cannot write the PNG: " + error.what());
    }
    output.commit();
}

void writeRgbaPng(const std::string& path, const uint8_t* rgba, int width, int height)
{
    OutputFile output(path);
    try {
        host::writeRgbaPng(output.stream(), width, height, rgba);
    } catch (const host::PngError& error) {
        throw PictureFileError(path + ": cannot write the PNG: " + error.what());
    }
    output.commit();
}

}  // namespace tangleroo::tools
