// Fresh stores of each kind for the server tests: SQLite in memory, and one redis-server for the run.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "server/Store.h"
#include "tests/support/LocalServers.h"

namespace gridfall::server::testing {

// The redis-server of this test run, started at first use on a free port and stopped at exit.
local::LocalRedis& SharedRedis();

// An empty store of the kind "sqlite" or "redis".
std::unique_ptr<Store> FreshStore(const std::string& kind);

// Names the parameterised cases after their store.
inline std::string StoreName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

}  // namespace gridfall::server::testing
