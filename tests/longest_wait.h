// The bound of a test's wait for what another process does (a file it
// writes, its end), which no event of the test's own announces: the wait
// asks again and again, and gives up only after so long that nothing but a
// hang reaches it, on however crowded a machine. The test's time-out in
// CTest lies well beyond it and stays the last guard.
#pragma once

#include <chrono>
#include <thread>

inline constexpr std::chrono::seconds kLongestWait = std::chrono::minutes(5);

// Asks every few milliseconds until `done` holds; false when it still does
// not after kLongestWait.
template <typename Done> bool PollUntil(Done done)
{
    const auto until = std::chrono::steady_clock::now() + kLongestWait;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until)
            return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
