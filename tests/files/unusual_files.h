// Things a user can name instead of a file: a named pipe, a device, links.
// A read that blocks on a named pipe fails the test instead of hanging it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvex::test {

inline std::string MakeFifo(const std::string& path) {
    if (::mkfifo(path.c_str(), 0666) != 0) ADD_FAILURE() << "mkfifo " << path << " failed";
    return path;
}

inline std::string MakeSymlink(const std::string& target, const std::string& link) {
    if (::symlink(target.c_str(), link.c_str()) != 0) ADD_FAILURE() << "symlink " << link << " failed";
    return link;
}

// read() in a thread of its own.  Should it still be running long after any
// sane read would have ended (it waits for a writer of the pipe at fifoPath),
// a writer end is opened to release it and the test fails.
template <class Read>
auto WithoutHanging(const std::string& fifoPath, Read read) -> std::optional<decltype(read())> {
    constexpr auto kGrace = std::chrono::seconds(30);  // a hang guard, not a speed test
    auto pending = std::async(std::launch::async, read);
    if (pending.wait_for(kGrace) == std::future_status::ready) return pending.get();
    ADD_FAILURE() << "the read blocked on the named pipe " << fifoPath;
    const int writer = ::open(fifoPath.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) ::close(writer);
    if (pending.wait_for(kGrace) != std::future_status::ready) {
        std::fprintf(stderr, "The read on %s could not be released.\n", fifoPath.c_str());
        std::_Exit(EXIT_FAILURE);  // a failed run rather than a hung one
    }
    pending.get();
    return std::nullopt;
}

}  // namespace quorvex::test
