// Help > Save a Report... in the Win32 window: the entry and its command;
// the presenter's ReportWriter keeps the frames and writes the report.
#pragma once

#include "app/presenter/report_writer.h"
#include "protocol/session_events.h"
#include "winapp/menu_part_windows.h"
#include "winapp/win32_prompts_windows.h"

namespace quorvex::win {

class Win32ReportMenu final : public MenuPart, private SessionEvents {
public:
    // Appends its entry to the Help menu (context.view.TopMenu(2)).
    explicit Win32ReportMenu(const MenuPartContext& context);
    ~Win32ReportMenu() override;
    Win32ReportMenu(const Win32ReportMenu&) = delete;
    Win32ReportMenu& operator=(const Win32ReportMenu&) = delete;

    bool OnCommand(int id, int code) override;
    void Refresh(SessionMode) override {}

private:
    void LanguageChanged(std::uint8_t langFlag, const PanelShape& shape) override;

    HMENU menu_;
    Session& session_;
    Win32Prompts prompts_;
    ReportWriter writer_;
};

}  // namespace quorvex::win
