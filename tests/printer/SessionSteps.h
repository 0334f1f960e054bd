// Steps played one at a time whenever the session is idle, as a person
// would act while a modal dialog waits: script lines (button, settext,
// choose, key, ...) or checks of the test's own.
#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace printertest {

using Check = std::function<void()>;
using SessionStep = std::variant<std::string, Check>;

// Runs `body`, whose modal loops take the steps; fails the test when a
// line fails, or when the loops end before the last step or outlive it.
void playDuring(const std::function<void()>& body, std::vector<SessionStep> steps);

// The same steps for an idle hook of the caller's: each call takes one
// step; false once every step is done.
std::function<bool()> stepper(std::vector<SessionStep> steps);

}
