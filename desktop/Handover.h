// Handing a start over to the session that already runs: a windowed
// session listens on a Unix domain socket that only its user can reach,
// and a second `orven` asks it to start ORVEN there instead of opening a
// desktop of its own.
#pragma once

#include "desktop/SessionOptions.h"

#include <memory>
#include <string>

namespace desktop {

// $XDG_RUNTIME_DIR/orven.socket, else /tmp/orven-UID/orven.socket.
std::string handoverSocketPath(const EnvironmentLookup& environment);

enum class HandoverResult {
    Accepted, // a running session starts the program
    NoSession, // nobody listens: this process is the session
    NoAnswer, // a session listens but did not answer
};

HandoverResult handOverStart(const std::string& socketPath);

class HandoverListener {
public:
    // Listens at `socketPath`, making its directory (0700) where it is
    // missing and refusing one that others could reach. A socket that
    // nobody answers on any more is replaced.
    static std::unique_ptr<HandoverListener> listen(const std::string& socketPath, std::string& error);
    ~HandoverListener();
    HandoverListener(const HandoverListener&) = delete;
    HandoverListener& operator=(const HandoverListener&) = delete;

    // Answers every waiting request without blocking; returns how many
    // starts were asked for.
    int poll();

private:
    HandoverListener(int socket, std::string path)
        : m_socket(socket)
        , m_path(std::move(path))
    {
    }
    bool answer(int connection);

    int m_socket = -1;
    std::string m_path;
};

}
