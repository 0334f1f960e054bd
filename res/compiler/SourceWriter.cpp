/*
 * Turns a compiled module into the text of a C++ source file. moduleSource writes the opening
 * comment and the include, then a buildModule function that assigns the strings, pictures, masks
 * and dialogs, and last the public function that returns the result. writeBytes and writeDialog
 * append to the same stream, so the order of the calls is the order of the generated lines. Text
 * taken from the module passes through cppString, which makes it a valid literal.
 */
#include "res/compiler/SourceWriter.h"

#include <cstdio>
#include <sstream>

namespace rc {

namespace {

    std::string hex(uint32_t value)
    {
        char text[16];
        std::snprintf(text, sizeof text, "0x%08X", value);
        return text;
    }

    // A braced list, sixteen bytes to a row. Every byte is followed by a comma, the last one too,
    // which C++ allows in an initializer. An empty vector leaves just the braces.
    void writeBytes(std::ostream& out, const std::vector<uint8_t>& bytes)
    {
        out << "{";
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (i % 16 == 0)
                out << "\n        ";
            char text[8];
            std::snprintf(text, sizeof text, "0x%02X,", bytes[i]);
            // No blank after the sixteenth byte of a row or after the last byte, so the generated
            // rows have no trailing spaces.
            out << text << (i % 16 == 15 || i + 1 == bytes.size() ? "" : " ");
        }
        out << "\n    }";
    }

    // Each dialog gets a block of its own in the generated code, so that the reference named
    // dialog can be declared again for the next one.
    void writeDialog(std::ostream& out, WORD id, const kernel::DialogTemplate& dialog)
    {
        out << "    {\n";
        out << "        kernel::DialogTemplate& dialog = module->dialogs[" << id << "];\n";
        out << "        dialog.style = " << hex(dialog.style) << ";\n";
        out << "        dialog.exStyle = " << hex(dialog.exStyle) << ";\n";
        out << "        dialog.x = " << dialog.x << ";\n";
        out << "        dialog.y = " << dialog.y << ";\n";
        out << "        dialog.cx = " << dialog.cx << ";\n";
        out << "        dialog.cy = " << dialog.cy << ";\n";
        out << "        dialog.caption = " << cppString(dialog.caption) << ";\n";
        out << "        dialog.pointSize = " << dialog.pointSize << ";\n";
        out << "        dialog.faceName = " << cppString(dialog.faceName) << ";\n";
        out << "        dialog.items = {\n";
        for (const kernel::DialogItemTemplate& item : dialog.items) {
            // Designated initializers must stand in the order in which DialogItemTemplate declares
            // its fields. A change of that order shows up only when the generated source is
            // compiled.
            out << "            { .className = " << cppString(item.className) << ", .text = " << cppString(item.text)
                << ", .id = " << item.id << ", .style = " << hex(item.style) << ", .exStyle = " << hex(item.exStyle)
                << ", .x = " << item.x << ", .y = " << item.y << ", .cx = " << item.cx << ", .cy = " << item.cy
                << " },\n";
        }
        out << "        };\n";
        out << "    }\n";
    }

}

std::string cppString(const std::string& text)
{
    std::string result = "\"";
    // The unsigned type keeps bytes from 0x80 up positive, so that the octal form below has three
    // digits: 0xE9 becomes \351.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            result += '\\';
            result += char(c);
        } else if (c == '\n') {
            result += "\\n";
        } else if (c >= 0x20 && c < 0x7f && c != '?') {
            // A question mark takes the octal branch instead and becomes \077, so that two in a
            // row cannot begin a trigraph.
            result += char(c);
        } else {
            // An octal escape ends after three digits, so a tab before the digit 5 is written
            // \0115 and reads back as those two characters. A hex escape would take the 5 as part
            // of itself.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", c);
            result += escape;
        }
    }
    return result + "\"";
}

std::string moduleSource(const kernel::Module& module, const SourceNames& names)
{
    std::ostringstream out;
    out << "// Made by the resource compiler from " << names.script << ": change the script\n"
        << "// and its art, never this file.\n"
        << "#include \"" << names.header << "\"\n\n"
        << "namespace {\n\n"
        << "std::shared_ptr<const kernel::Module> buildModule()\n{\n"
        << "    auto module = std::make_shared<kernel::Module>();\n"
        << "    module->name = " << cppString(module.name) << ";\n";
    for (const auto& [id, text] : module.strings)
        out << "    module->strings[" << id << "] = " << cppString(text) << ";\n";
    for (const auto& [id, dib] : module.bitmaps) {
        out << "    module->bitmaps[" << id << "] = ";
        writeBytes(out, dib);
        out << ";\n";
    }
    for (const auto& [id, icon] : module.icons) {
        out << "    module->icons[" << id << "].colors = ";
        writeBytes(out, icon.colors);
        out << ";\n    module->icons[" << id << "].andMask = ";
        writeBytes(out, icon.andMask);
        out << ";\n";
    }
    for (const auto& [id, cursor] : module.cursors) {
        out << "    module->cursors[" << id << "].hotX = " << cursor.hotX << ";\n";
        out << "    module->cursors[" << id << "].hotY = " << cursor.hotY << ";\n";
        out << "    module->cursors[" << id << "].andMask = ";
        writeBytes(out, cursor.andMask);
        out << ";\n    module->cursors[" << id << "].xorMask = ";
        writeBytes(out, cursor.xorMask);
        out << ";\n";
    }
    for (const auto& [id, dialog] : module.dialogs)
        writeDialog(out, id, dialog);
    // The unnamed namespace is closed first, so that the function has external linkage and matches
    // its declaration in the header. Its local static is initialized on the first call, once even
    // with several threads.
    out << "    return module;\n}\n\n}\n\n"
        << "std::shared_ptr<const kernel::Module> " << names.function << "()\n{\n"
        << "    static const std::shared_ptr<const kernel::Module> module = buildModule();\n"
        << "    return module;\n}\n";
    return out.str();
}

}
