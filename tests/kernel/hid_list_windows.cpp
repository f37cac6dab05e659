// hid-list.exe: every HID interface the system lists, one line each, as the
// HID class driver describes it.  The kernel check runs it under wine to see
// what wine's HID bus makes of a box on hidraw, apart from quorvex-cli:
//   \\?\hid#...  vid 10c4 pid 8468 usage ff00:0001 in 65 out 65 feature 0
// With --connect, each link box (10c4:8468) also gets the connect report
// through HidD_SetOutputReport and the first input report read after it is
// shown, from an overlapped ReadFile given two seconds; then nine data
// reports of 59 zero bytes go out back to back with overlapped WriteFile
// calls (as a firmware block does), each given two seconds, with the bytes
// the last one counted as written:
//   ...  reply 65 bytes: 02 08 D7 02 00 01 00 05 03 09  writes 9 of 9, 64 bytes counted
// Exit code 0 when it could enumerate, 1 when SetupAPI failed.
#include <windows.h>
#include <setupapi.h>
// mingw-w64's HID headers declare C functions without extern "C".
extern "C" {
#include <hidsdi.h>
#include <hidpi.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Narrow(const wchar_t* text) {
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return {};
    std::string out(static_cast<std::size_t>(n - 1), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    return out;
}

// The connect report, then one input report; the reply's first ten bytes.
void Connect(HANDLE h, const HIDP_CAPS& caps) {
    std::vector<unsigned char> report(caps.OutputReportByteLength, 0);
    const unsigned char head[] = {0xFD, 'C', 'O', 'N', 'N'};
    if (report.size() < sizeof head) return;
    std::copy(head, head + sizeof head, report.begin());
    if (!::HidD_SetOutputReport(h, report.data(), static_cast<ULONG>(report.size()))) {
        std::printf("  connect failed: error %lu", ::GetLastError());
        return;
    }
    std::vector<unsigned char> reply(caps.InputReportByteLength, 0);
    OVERLAPPED read{};
    read.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD got = 0;
    const bool started = ::ReadFile(h, reply.data(), static_cast<DWORD>(reply.size()), nullptr, &read) ||
                         ::GetLastError() == ERROR_IO_PENDING;
    if (!started) {
        std::printf("  read failed: error %lu", ::GetLastError());
    } else if (::WaitForSingleObject(read.hEvent, 2000) != WAIT_OBJECT_0) {
        ::CancelIoEx(h, &read);
        ::GetOverlappedResult(h, &read, &got, TRUE);
        std::printf("  no reply within 2 s");
    } else if (!::GetOverlappedResult(h, &read, &got, FALSE)) {
        std::printf("  read failed: error %lu", ::GetLastError());
    } else {
        std::printf("  reply %lu bytes:", got);
        for (DWORD i = 0; i < got && i < 10; ++i) std::printf(" %02X", reply[i]);
    }
    // Nine reports in a row, each waited for before the next.
    std::vector<unsigned char> data(caps.OutputReportByteLength, 0);
    data[0] = 0x02;
    data[1] = 59;
    int written = 0;
    DWORD counted = 0;
    for (; written < 9; ++written) {
        OVERLAPPED write{};
        write.hEvent = read.hEvent;
        ::ResetEvent(read.hEvent);
        DWORD done = 0;
        if (!::WriteFile(h, data.data(), static_cast<DWORD>(data.size()), nullptr, &write) &&
            ::GetLastError() != ERROR_IO_PENDING) {
            std::printf("  write failed: error %lu", ::GetLastError());
            break;
        }
        if (::WaitForSingleObject(write.hEvent, 2000) != WAIT_OBJECT_0) {
            ::CancelIoEx(h, &write);
            ::GetOverlappedResult(h, &write, &done, TRUE);
            std::printf("  write %d pending after 2 s", written + 1);
            break;
        }
        // Windows counts the report id byte as written; wine 8 does not.
        if (!::GetOverlappedResult(h, &write, &done, FALSE)) {
            std::printf("  write %d: error %lu", written + 1, ::GetLastError());
            break;
        }
        counted = done;
        if (done + 1 < data.size() || done > data.size()) {
            std::printf("  write %d: %lu bytes counted", written + 1, done);
            break;
        }
    }
    std::printf("  writes %d of 9, %lu bytes counted", written, counted);
    ::CloseHandle(read.hEvent);
}

void Describe(const wchar_t* path, bool connect) {
    std::printf("%s", Narrow(path).c_str());
    const HANDLE h = ::CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        std::printf("  cannot open: error %lu\n", ::GetLastError());
        return;
    }
    HIDD_ATTRIBUTES attributes{};
    attributes.Size = sizeof attributes;
    if (::HidD_GetAttributes(h, &attributes))
        std::printf("  vid %04x pid %04x", attributes.VendorID, attributes.ProductID);
    PHIDP_PREPARSED_DATA data = nullptr;
    HIDP_CAPS caps{};
    if (::HidD_GetPreparsedData(h, &data) && ::HidP_GetCaps(data, &caps) == HIDP_STATUS_SUCCESS) {
        std::printf(" usage %04x:%04x in %u out %u feature %u", caps.UsagePage, caps.Usage,
                    caps.InputReportByteLength, caps.OutputReportByteLength, caps.FeatureReportByteLength);
        if (connect && attributes.VendorID == 0x10c4 && attributes.ProductID == 0x8468) Connect(h, caps);
    } else
        std::printf(" no capabilities: error %lu", ::GetLastError());
    if (data != nullptr) ::HidD_FreePreparsedData(data);
    ::CloseHandle(h);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    const bool connect = argc > 1 && std::strcmp(argv[1], "--connect") == 0;
    GUID hid{};
    ::HidD_GetHidGuid(&hid);
    const HDEVINFO set = ::SetupDiGetClassDevsW(&hid, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (set == INVALID_HANDLE_VALUE) {
        std::printf("SetupDiGetClassDevs failed: error %lu\n", ::GetLastError());
        return 1;
    }
    SP_DEVICE_INTERFACE_DATA item{};
    item.cbSize = sizeof item;
    for (DWORD i = 0; ::SetupDiEnumDeviceInterfaces(set, nullptr, &hid, i, &item); ++i) {
        DWORD size = 0;
        ::SetupDiGetDeviceInterfaceDetailW(set, &item, nullptr, 0, &size, nullptr);
        if (size < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) continue;
        std::vector<unsigned char> buffer(size);
        auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buffer.data());
        detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
        if (::SetupDiGetDeviceInterfaceDetailW(set, &item, detail, size, nullptr, nullptr))
            Describe(detail->DevicePath, connect);
    }
    ::SetupDiDestroyDeviceInfoList(set);
    std::fflush(stdout);
    return 0;
}
