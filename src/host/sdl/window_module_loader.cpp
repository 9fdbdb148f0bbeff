#include "host/sdl/window_module_loader.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "host/common/posix/program_places.h"

namespace host::sdl {

namespace {

// "A nor B": every place looked in, in order.
std::string places(const std::vector<std::filesystem::path>& directories)
{
    std::string text;
    for (const std::filesystem::path& directory : directories) {
        text += (text.empty() ? "" : " nor ") + directory.string();
    }
    return text;
}

}  // namespace

LoadedWindowModule loadWindowModule(std::string_view version)
{
    const std::string prefix = "tangleroo: cannot open a window: ";
    const std::vector<std::filesystem::path> directories = programLibraryDirectories();
    const auto found = std::find_if(directories.begin(), directories.end(), [](const std::filesystem::path& directory) {
        std::error_code error;
        return std::filesystem::is_regular_file(directory / kWindowModuleFile, error);
    });
    if (found == directories.end()) {
        if (directories.empty()) {
            return {nullptr, prefix + "the program cannot tell where it is, to find " + kWindowModuleFile};
        }
        return {nullptr, prefix + kWindowModuleFile + " is in neither " + places(directories)};
    }
    const std::string path = (*found / kWindowModuleFile).string();
    // The module binds its own symbols as it loads (it is linked with -z now), so that one that
    // does not fit the program is refused here with the loader's reason rather than partway
    // into the run; the libraries it brings bind lazily, as the program's own do, which
    // keeps the window's start as quick as it was when the program linked them.
    void* module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (module == nullptr) return {nullptr, prefix + dlerror()};
    const auto* built = static_cast<const char*>(dlsym(module, kWindowModuleVersion));
    void* entry = dlsym(module, kWindowModuleEntry);
    if (built == nullptr || entry == nullptr || version != built) {
        const std::string error = prefix + path + " is not the window of tangleroo " + std::string(version) +
                                  (built != nullptr ? std::string(" but of ") + built : std::string());
        dlclose(module);
        return {nullptr, error};
    }
    return {reinterpret_cast<WindowEntry>(entry), {}};
}

}  // namespace host::sdl
