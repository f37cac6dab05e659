#include "winapp/accessible_name_windows.h"

#include <initguid.h>
#include <oleacc.h>

namespace quorvex::win {

bool AnnotateName(HWND control, const std::wstring& name) {
    if (control == nullptr) return false;
    static IAccPropServices* service = [] {
        IAccPropServices* made = nullptr;
        if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                    reinterpret_cast<void**>(&made))))
            return static_cast<IAccPropServices*>(nullptr);
        return made;
    }();
    if (service == nullptr) return false;
    return SUCCEEDED(service->SetHwndPropStr(control, DWORD(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME,
                                             name.c_str()));
}

}  // namespace quorvex::win
