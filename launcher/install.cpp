#include "launcher/install.h"

#include <system_error>

namespace fs = std::filesystem;

namespace launcher {

Install installAround(const fs::path &self) {
    // Both relative to the directory of the installed command; set by the install rules.
    const fs::path dir = self.parent_path();
    return {(dir / ZINTRA_GAME_FROM_COMMAND).lexically_normal(),
            (dir / ZINTRA_DATA_FROM_COMMAND).lexically_normal()};
}

fs::path selfPath() {
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : p;
}

}  // namespace launcher
