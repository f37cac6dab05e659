/*
 * Answers the hidapi calls from one shared state that a test fills with paths. Enumeration turns
 * those paths into a linked list, opening checks access to the path and counts it, and closing
 * lowers the count of open devices. No data passes through: a write on a device reports its full
 * length and a read reports nothing.
 */
#include "tests/hidapi_open/fake_hidapi.h"

#include <hidapi.h>
#include <unistd.h>

#include <cstring>

struct hid_device_ {
    std::string path;
};

namespace quorvex::test {

FakeHidapi& Hidapi() {
    static FakeHidapi state;
    return state;
}

}  // namespace quorvex::test

using quorvex::test::Hidapi;

extern "C" {

int hid_init(void) { return 0; }
int hid_exit(void) { return 0; }

hid_device_info* hid_enumerate(unsigned short vendor_id, unsigned short product_id) {
    if (vendor_id != 0x10C4 || product_id != 0x8468) return nullptr;
    hid_device_info* first = nullptr;
    // Points at the link to fill next, so entries are appended without a special case for the
    // first and keep the order of the paths.
    hid_device_info** next = &first;
    for (const std::string& path : Hidapi().paths) {
        auto* info = new hid_device_info{};
        info->path = new char[path.size() + 1];
        std::memcpy(info->path, path.c_str(), path.size() + 1);
        info->vendor_id = vendor_id;
        info->product_id = product_id;
        *next = info;
        next = &info->next;
    }
    return first;
}

void hid_free_enumeration(hid_device_info* devices) {
    while (devices != nullptr) {
        hid_device_info* next = devices->next;
        delete[] devices->path;
        delete devices;
        devices = next;
    }
}

hid_device* hid_open_path(const char* path) {
    // Checked before the counters, so a refused open changes neither of them.
    if (::access(path, R_OK | W_OK) != 0) return nullptr;
    ++Hidapi().opens;
    ++Hidapi().openDevices;
    return new hid_device{path};
}

void hid_close(hid_device* device) {
    if (device == nullptr) return;
    --Hidapi().openDevices;
    delete device;
}

int hid_write(hid_device* device, const unsigned char*, size_t length) {
    return device != nullptr ? static_cast<int>(length) : -1;
}

int hid_read_timeout(hid_device* device, unsigned char*, size_t, int) {
    return device != nullptr ? 0 : -1;  // nothing ever arrives
}

const wchar_t* hid_error(hid_device*) { return L"fake hidapi"; }

const hid_api_version* hid_version(void) {
    static const hid_api_version version{0, 14, 0};
    return &version;
}

}  // extern "C"
