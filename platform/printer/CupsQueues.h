// The queues of the CUPS server that the environment names (CUPS_SERVER,
// client.conf, else the local scheduler). Only this folder talks to CUPS.
#pragma once

#include <string>
#include <vector>

namespace printer {

// The server's queues by name; none when no server answers within a second.
std::vector<std::string> cupsQueueNames();

// Forgets the server found before, so that the environment is read anew.
void forgetCupsServer();

}
