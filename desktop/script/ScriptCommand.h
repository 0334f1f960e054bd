// The commands of a session script, checked and ready to run: one struct
// a command, and the parser that turns a line's arguments into one.
#pragma once

#include "desktop/script/KeyNames.h"
#include "platform/user/Session.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace desktop {
class ProgramRegistry;
}

namespace desktop::script {

struct ScreenPoint {
    int x = 0;
    int y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

struct StartCommand {
    std::string program;
    std::vector<std::string> arguments;
};
struct MoveCommand {
    ScreenPoint to;
};
// press and release
struct ButtonCommand {
    user::ButtonAction action = user::ButtonAction::Press;
    user::MouseButton button = user::MouseButton::Left;
    std::optional<ScreenPoint> at;
};
// click (one press and release) and dblclick (two)
struct ClickCommand {
    user::MouseButton button = user::MouseButton::Left;
    ScreenPoint at;
    int clicks = 1;
};
struct DragCommand {
    ScreenPoint from;
    ScreenPoint to;
    int steps = 10;
};
struct KeyCommand {
    KeyChord chord;
};
struct TypeCommand {
    std::vector<uint32_t> codePoints;
};
struct PushButtonCommand {
    std::string text;
};
struct SetTextCommand {
    int id = 0;
    std::vector<uint32_t> codePoints;
};
struct ChooseCommand {
    int id = 0;
    std::string text;
};
enum class WindowAction { Close, Hide, Show, Minimize, Restore, Activate };
struct WindowCommand {
    WindowAction action = WindowAction::Close;
    std::string title;
};
struct PrinterCommand {
    std::string name;
    int width = 0; // page in printer pixels
    int height = 0;
    int dpiX = 0;
    int dpiY = 0;
    int colors = 256;
    int scale = 100;
};
struct WaitCommand {
    DWORD milliseconds = 0;
};
enum class ShotFormat { Png, Bmp };
struct ShotCommand {
    std::string file;
    ShotFormat format = ShotFormat::Png;
};
struct DumpCommand {
    std::optional<std::string> file; // standard output when absent
};
struct QuitCommand { };

using ScriptCommand = std::variant<StartCommand, MoveCommand, ButtonCommand, ClickCommand, DragCommand, KeyCommand,
    TypeCommand, PushButtonCommand, SetTextCommand, ChooseCommand, WindowCommand, PrinterCommand, WaitCommand,
    ShotCommand, DumpCommand, QuitCommand>;

// Turns the arguments of one line (the command name first) into a command,
// or gives nothing with `error` saying what is wrong. `start` asks the
// registry whether the program exists and takes those arguments.
std::optional<ScriptCommand> parseCommand(
    const std::vector<std::string>& arguments, const ProgramRegistry& programs, std::string& error);

}
