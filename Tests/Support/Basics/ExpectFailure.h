#pragma once

#include <gmock/gmock.h>

// Expects the statement to throw the exception type with exactly this message.
#define EXPECT_FAILURE(statement, Exception, message)                                                                  \
    EXPECT_THAT([&] { statement; }, ::testing::ThrowsMessage<Exception>(::testing::StrEq(message)))
