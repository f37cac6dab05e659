#include "winapp/menu_part_windows.h"

namespace quorvex::win {

std::vector<std::unique_ptr<MenuPart>> MakeMenuParts(const MenuPartContext& /*context*/) {
    std::vector<std::unique_ptr<MenuPart>> parts;
    // Each part adds its entries here, in the order they stand in the menus.
    return parts;
}

}  // namespace quorvex::win
