// Text bound for a terminal, with every control character shown as a
// visible stand-in, so that no byte of a plan, a file name or a JSON key
// can move the cursor, retitle the window or reprogram the terminal.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

// UTF-8 text as it may safely be shown: line ends kept (unless a text that
// must stay on one line says otherwise); the other C0 control characters
// and DEL as their pictures (U+2400 + code, U+2421: ESC is "␛"); C1
// control characters and bytes that are not UTF-8 as U+FFFD.
std::string visible_text(std::string_view text, bool keep_line_ends = true);

// A key or text of JSON as its file spells it: the control characters
// (U+0000 to U+001F and DEL) as the escapes \u0000 ... \u001F and \u007F,
// the rest as it is. A refusal naming a field so is never cut short by a
// NUL, and the user finds the field as it stands in the file.
std::string json_escaped_controls(std::string_view text);

// A stream that writes what it is given to the descriptor `fd` through
// visible_text (a character split between two writes is put together
// first). Closing it leaves `fd` open. nullptr when none can be made.
std::FILE *visible_stream(int fd);

// Makes the program's standard error such a stream: every message the
// program writes there shows control characters as visible stand-ins.
void make_stderr_visible();
// The same for standard output when it is a terminal (a command that
// writes a plan's text there); a file or a pipe gets the bytes as they are.
// Never for the interactive program, whose terminal output is the
// terminal's own control sequences.
void make_stdout_visible_on_terminal();
