#pragma once

#include "commands/LoginThrottle.h"
#include "commands/Sessions.h"
#include "store/HashingPool.h"

namespace brxserver {

// What all worker threads share about logins: the throttle of failed logins, the pool that
// checks login passwords apart from the other requests, and the passwords live logins were
// checked with, so that their later requests need no slow check in any worker.
struct LoginGuard
{
    explicit LoginGuard(LoginThrottle::Policy policy = {},
                        LoginThrottle::Clock clock = {},
                        int hashingThreads = HashingPool::defaultThreads())
        : throttle(policy, std::move(clock))
        , hashing(hashingThreads)
    {}

    LoginThrottle throttle;
    HashingPool hashing;
    LoginPasswords passwords;
};

} // namespace brxserver
