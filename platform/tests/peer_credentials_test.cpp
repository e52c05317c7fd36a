#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include "platform/peer_credentials.h"

TEST(PeerCredentials, PeerOfALocalSocketIsKnown)
{
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    EXPECT_EQ(platform::socket_peer_uid(pair[0]), platform::current_uid());
    close(pair[0]);
    close(pair[1]);

    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    EXPECT_FALSE(platform::socket_peer_uid(pipe_ends[0]).has_value());
    EXPECT_FALSE(platform::socket_peer_uid(-1).has_value());
    close(pipe_ends[0]);
    close(pipe_ends[1]);
}
