// Handing a start over to the session that already runs: a windowed
// session listens on a Unix domain socket that only its user can reach,
// one for each display, and a second `orven` on the same display asks it
// to start ORVEN there instead of opening a desktop of its own.
#pragma once

#include "desktop/SessionOptions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

// The display a windowed session shows on, from the video driver that
// opened it and the variables that driver reads: "x11-HOST:N" (the screen
// number left out, since one server owns every screen), "wayland-NAME", or
// the driver's own name for drivers with one display. Only letters,
// digits and ". : _ -" appear; every other byte is written as %XX.
std::string displayIdentity(std::string_view videoDriver, const EnvironmentLookup& environment);

// The socket of the session on `display`: $XDG_RUNTIME_DIR/orven-DISPLAY.socket,
// else the same in /tmp/orven-UID.
std::string handoverSocketPath(const EnvironmentLookup& environment, const std::string& display);

enum class HandoverResult {
    Accepted, // the running session starts the program
    NoSession, // nobody listens: this process is the session
    Untrusted, // the directory or the session there is not this user's alone
    OtherDisplay, // the session there shows on another display
    NoAnswer, // a session listens but did not answer in time
};

struct HandoverOutcome {
    HandoverResult result;
    std::string reason; // for Untrusted and NoAnswer: why, for the user
};

// Asks the session at `socketPath` to start ORVEN on `display`, after
// making sure that the socket's directory belongs to this user with mode
// 0700 and that the process listening there runs as this user.
HandoverOutcome handOverStart(const std::string& socketPath, const std::string& display);

// A request as far as it has come: "start DISPLAY" and a line feed.
enum class RequestState { Incomplete, Complete, Malformed };
struct HandoverRequest {
    RequestState state = RequestState::Incomplete;
    std::string display; // once Complete
};
inline constexpr size_t MaxHandoverRequest = 512;
HandoverRequest readHandoverRequest(std::string_view received);

// Milliseconds of a clock that never goes back.
using MonotonicClock = std::function<int64_t()>;

class HandoverListener {
public:
    // Starts of one second `orven` that take longer than this are dropped.
    static constexpr int64_t RequestDeadlineMs = 2000;
    // Connections waiting for their request at most; more are refused.
    static constexpr size_t MaxPendingConnections = 16;

    // Listens at `socketPath` for starts on `display`, making its directory
    // (0700) where it is missing and refusing one that others could reach.
    // A socket that nobody answers on any more is replaced; anything else
    // found at the path is left alone.
    static std::unique_ptr<HandoverListener> listen(
        const std::string& socketPath, std::string display, std::string& error, MonotonicClock clock = {});
    ~HandoverListener();
    HandoverListener(const HandoverListener&) = delete;
    HandoverListener& operator=(const HandoverListener&) = delete;

    // Takes what has arrived on every connection and answers the requests
    // that are complete, never waiting; returns how many starts were asked
    // for.
    int poll();

    size_t pendingConnections() const { return m_connections.size(); }

private:
    struct Connection {
        int socket = -1;
        std::string received;
        int64_t deadline = 0;
    };
    enum class Progress { Waiting, Ended, StartAsked };

    HandoverListener(int socket, std::string path, std::string display, MonotonicClock clock);
    void acceptWaiting();
    Progress serve(Connection& connection, int64_t now);
    Progress answer(const Connection& connection, const HandoverRequest& request);

    int m_socket = -1;
    std::string m_path;
    std::string m_display;
    MonotonicClock m_clock;
    std::vector<Connection> m_connections;
};

}
