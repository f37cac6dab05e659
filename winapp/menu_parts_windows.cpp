#include "winapp/menu_part_windows.h"

#include "winapp/history_menu_windows.h"
#include "winapp/named_sets_menu_windows.h"
#include "winapp/report_menu_windows.h"

namespace quorvex::win {

std::vector<std::unique_ptr<MenuPart>> MakeMenuParts(const MenuPartContext& context) {
    std::vector<std::unique_ptr<MenuPart>> parts;
    // Each part adds its entries here, in the order they stand in the menus.
    parts.push_back(std::make_unique<Win32NamedSetsMenu>(context));
    parts.push_back(std::make_unique<Win32HistoryMenu>(context));
    parts.push_back(std::make_unique<Win32ReportMenu>(context));
    return parts;
}

}  // namespace quorvex::win
