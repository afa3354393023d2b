#pragma once
// Running out of memory on purpose: a test executable that uses this gets an
// operator new that fails on request, everywhere in the process, so a reader's
// answer can be checked at every allocation it makes:
//
//     dzt::test::everyAllocationFailing([&] { return read(path); }, [&](const auto& answer, bool failed) {
//         if (failed)
//             EXPECT_THAT(answer, IsErrorAtLine("out of memory", 0));
//     });
//
// Sanitizer builds keep their run-time's operator new: kAllocationFaults is false there.

#include <gtest/gtest.h>

#include <cstddef>

namespace dzt::test {

#ifdef DZT_SANITIZE
constexpr bool kAllocationFaults = false;
#else
constexpr bool kAllocationFaults = true;
#endif

// From now on the n-th allocation (1: the next) throws std::bad_alloc, once; 0 turns it off.
void failAllocation(std::size_t n);
// True when the allocation set by the last failAllocation with n > 0 failed.
bool allocationFailed();
// Blocks taken from operator new and not yet given back.
long liveAllocations();

// Runs job with its n-th allocation failing, and answers what job answers.
template<class Job> auto withAllocationFailing(std::size_t n, Job job)
{
    struct Off {
        ~Off() { failAllocation(0); }
    } off;
    failAllocation(n);
    return job();
}

// Runs read with its 1st, 2nd, ... allocation failing until a run makes fewer allocations, and
// hands each answer to check(answer, failed). Each run must give back all it took (caches that
// read fills must be filled before). Answers the allocations of a run that did not fail.
template<class Read, class Check> std::size_t everyAllocationFailing(Read read, Check check)
{
    for (std::size_t n = 1;; ++n) {
        const long before = liveAllocations();
        bool failed = false;
        {
            auto answer = withAllocationFailing(n, read);
            failed = allocationFailed();
            check(answer, failed);
        }
        const long kept = liveAllocations() - before;
        EXPECT_EQ(kept, 0) << "blocks kept by the run whose allocation " << n << " failed";
        if (!failed)
            return n - 1;
    }
}

} // namespace dzt::test
