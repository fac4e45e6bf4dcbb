#pragma once

// Hidden controls that only hold shared state.
namespace platform {

struct HiddenCheckBox {
    bool Checked = false;
};

}  // namespace platform
