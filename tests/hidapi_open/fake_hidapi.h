// A stand-in for the hidapi library, linked in its place, so that the real
// HidapiLibrary can be opened on plain files as link boxes: the files are
// the device paths, which the box lock and the node probe open as they
// would open hidraw nodes.
#pragma once

#include <string>
#include <vector>

namespace quorvex::test {

struct FakeHidapi {
    std::vector<std::string> paths;  // listed for 10C4:8468, in this order
    int opens = 0;                   // hid_open_path calls that gave a device
    int openDevices = 0;             // given and not yet closed
};

FakeHidapi& Hidapi();

}  // namespace quorvex::test
