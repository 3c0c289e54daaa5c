// A status is ok, cancelled or failed; merging keeps the weightier one, and a result keeps a cancel.

#include "core/status.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(Status, CancelIsNeitherSuccessNorFailure) {
    const Status cancelled = Status::cancelled();
    EXPECT_FALSE(cancelled.ok());
    EXPECT_FALSE(static_cast<bool>(cancelled));
    EXPECT_TRUE(cancelled.isCancelled());
    EXPECT_FALSE(cancelled.failed());
    EXPECT_TRUE(cancelled.messages().empty());

    struct Case {
        const char* what;
        Status into, other;
        bool ok, cancelled, failed;
    };
    const Case cases[] = {
        {"ok and ok", Status(), Status(), true, false, false},
        {"ok takes a cancel", Status(), Status::cancelled(), false, true, false},
        {"a cancel stays", Status::cancelled(), Status(), false, true, false},
        {"a failure outweighs a cancel", Status::cancelled(), Status::failure("x"), false, false, true},
        {"a cancel does not hide a failure", Status::failure("x"), Status::cancelled(), false, false, true},
        {"an error message fails a cancel", Status::cancelled(), Status().error("x"), false, false, true},
        {"information keeps the cancel", Status::cancelled(), Status().info("x"), false, true, false},
    };
    for (Case c : cases) {
        c.into.merge(c.other);
        EXPECT_EQ(c.into.ok(), c.ok) << c.what;
        EXPECT_EQ(c.into.isCancelled(), c.cancelled) << c.what;
        EXPECT_EQ(c.into.failed(), c.failed) << c.what;
    }
}

TEST(Status, ResultKeepsTheCancel) {
    const Result<int> cancelled = Status::cancelled();
    EXPECT_FALSE(cancelled.ok());
    EXPECT_TRUE(cancelled.status().isCancelled());
    const Result<int> failed = Status();  // a result without a value is never ok
    EXPECT_TRUE(failed.status().failed());
    const Result<int> value = 3;
    EXPECT_TRUE(value.ok());
}

}  // namespace
}  // namespace tav
